#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace nestiva_helper {

int RunProgram(const std::vector<std::string>& arguments, const std::string& input) {
    if (arguments.empty()) return -1;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return -1;
    }
    if (child == 0) {
        ::dup2(pipeEnds[0], 0);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[0]);
    const char* data = input.data();
    std::size_t left = input.size();
    ::signal(SIGPIPE, SIG_IGN);
    while (left > 0) {
        ssize_t sent = ::write(pipeEnds[1], data, left);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) break;
        data += sent;
        left -= static_cast<std::size_t>(sent);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

}  // namespace nestiva_helper
