// The real agent as a process in a program folder of the test's own: the program copied in
// (its libraries linked from the build), its settings, registry, runtime folder and clock, on
// a loopback address of the test's own against a simulated server.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClientFolder.h"
#include "SimulatedServer.h"
#include "utility/SysUtility.h"

namespace client_testing {

class AgentProcess {
public:
    AgentProcess(ClientFolder& folder, const std::string& agent, const std::string& server)
        : folder_(folder) {
        namespace fs = std::filesystem;
        const fs::path built(NESTIVA_AGENT_PATH);
        fs::copy_file(built, folder.Path("Nestiva"), fs::copy_options::overwrite_existing);
        std::string line;
        FILE* ldd = ::popen(("ldd " + built.string()).c_str(), "r");
        char buffer[512];
        while (ldd && std::fgets(buffer, sizeof buffer, ldd)) {
            std::string entry = buffer;
            const auto arrow = entry.find("=> ");
            if (arrow == std::string::npos) continue;
            std::string library = entry.substr(arrow + 3, entry.find(" (") - arrow - 3);
            std::error_code present;  // a folder used again keeps its links
            if (fs::path(library).parent_path() == built.parent_path())
                fs::create_symlink(library, folder.Path(fs::path(library).filename().string()),
                                   present);
        }
        if (ldd) ::pclose(ldd);
        folder.Put("install.cfg",
                   "[Install]\r\nClientKeyText=abcdefghi1234xy\r\nAgentAddress=" + agent + "\r\n");
        CSysUtility settings;
        settings.SetProgramFolder(folder.folder);
        settings.LoadSettings();
        settings.m_ClientSetting.Server.ServerIPAddr = server;
        settings.m_ClientSetting.Server.ResponseTimeOut = 1;
        settings.m_nVirtualDesk = 1;
        settings.SaveSettings();
    }
    ~AgentProcess() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(Runtime(), ignored);
    }

    // Beside the program folder, as an installation has it: every folder inside is a page.
    std::string Runtime() const { return folder_.folder + ".run"; }

    // Starts one instance; its id.
    pid_t Start() {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("NESTIVA_REGISTRY", folder_.Path("registry.dat").c_str(), 1);
            ::setenv("NESTIVA_RUNTIME", Runtime().c_str(), 1);
            ::setenv("NESTIVA_CLOCK", "2026-01-01 08:00:00@1", 1);
            ::setenv("NESTIVA_HELPER_SOCKET", folder_.Path("no-helper.sock").c_str(), 1);
            ::setenv("TZ", "Asia/Shanghai", 1);
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<std::string> arguments = prefix;
            arguments.push_back(folder_.Path("Nestiva"));
            arguments.insert(arguments.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (auto& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        if (first_ == 0) first_ = child;
        return child;
    }
    // The exit status within timeoutMs, or -1 while it still runs.
    static int WaitExit(pid_t child, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    // Waits until nestout.txt holds text.
    bool WaitForLog(const std::string& text, int timeoutMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (folder_.Take("nestout.txt").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void Stop() {
        if (first_ <= 0) return;
        // Only a child still running (or not yet collected) is signalled, never a reused id.
        int status = 0;
        if (::waitpid(first_, &status, WNOHANG) != 0) {
            first_ = 0;
            return;
        }
        ::kill(first_, SIGTERM);
        if (WaitExit(first_, 3000) < 0) {
            ::kill(first_, SIGKILL);
            WaitExit(first_, 3000);
        }
        first_ = 0;
    }

    // The program's own arguments ("-o").
    std::vector<std::string> options;
    // Run before the program, e.g. "ip netns exec NAME".
    std::vector<std::string> prefix;
    // Set in the agent's environment over the defaults above.
    std::vector<std::pair<std::string, std::string>> environment;

private:
    ClientFolder& folder_;
    pid_t first_ = 0;
};

}  // namespace client_testing
