// nestiva-helper: does for the client agent, and only for it, what needs root.
#include <signal.h>

#include <atomic>
#include <cstring>
#include <string>

#include "helper_server.h"

namespace {

std::atomic<bool> stopping{false};

void Stop(int) { stopping = true; }

}  // namespace

int main(int argc, char** argv) {
    std::string path = pcsystem::DefaultHelperConfigurationPath();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else {
            nestiva_helper::Log("usage: nestiva-helper [--config FILE]");
            return 2;
        }
    }
    std::string error;
    auto configuration = pcsystem::LoadHelperConfiguration(path, error);
    if (!configuration) {
        nestiva_helper::Log(error);
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    nestiva_helper::HelperServer server(std::move(*configuration));
    if (!server.Start()) return 1;
    server.Run(stopping);
    return 0;
}
