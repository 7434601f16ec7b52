// Test support: a real nestiva-helper started with a configuration of the test's own, and a
// network namespace with a veth pair for the route switch. Header-only.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base_testing/scratch_folder.h"

namespace system_testing {

inline bool IsRoot() { return ::geteuid() == 0; }

// Runs a program with its arguments (no shell); its output, and the exit status in *status.
inline std::string Run(const std::vector<std::string>& arguments, int* status = nullptr) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
    ::close(pipeEnds[0]);
    int result = 0;
    ::waitpid(child, &result, 0);
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

// A fresh folder under /tmp, removed with the object. Short, so socket paths fit.
class TestFolder : public base_testing::ScratchFolder {
public:
    TestFolder() : ScratchFolder("nh") {}
};

// A network namespace of the test's own: veth "lan0" (10.77.0.2/24) whose peer "lan1" stays
// in it too, so nothing leaves the namespace.
class NetworkNamespace {
public:
    NetworkNamespace() : name_("nh" + std::to_string(::getpid())) {
        int status = 0;
        Run({"ip", "netns", "add", name_}, &status);
        ok_ = status == 0;
        if (!ok_) return;
        for (const auto& command : std::vector<std::vector<std::string>>{
                 {"link", "set", "lo", "up"},
                 {"link", "add", "lan0", "type", "veth", "peer", "name", "lan1"},
                 {"link", "set", "lan0", "up"},
                 {"link", "set", "lan1", "up"},
                 {"addr", "add", "10.77.0.2/24", "dev", "lan0"},
                 {"addr", "add", "10.77.0.1/24", "dev", "lan1"}}) {
            ok_ = ok_ && Ip(command) == 0;
        }
    }
    ~NetworkNamespace() {
        if (ok_ || !name_.empty()) Run({"ip", "netns", "del", name_});
    }
    bool Ok() const { return ok_; }
    const std::string& Name() const { return name_; }

    // "ip -n NAME ..." ; its exit status.
    int Ip(std::vector<std::string> arguments, std::string* output = nullptr) const {
        arguments.insert(arguments.begin(), {"ip", "-n", name_});
        int status = 0;
        std::string text = Run(arguments, &status);
        if (output != nullptr) *output = text;
        return status;
    }
    std::string Routes() const {
        std::string text;
        Ip({"-4", "route", "show", "table", "main"}, &text);
        return text;
    }
    std::vector<std::string> Prefix() const { return {"ip", "netns", "exec", name_}; }

private:
    std::string name_;
    bool ok_ = false;
};

// The calling thread inside a network namespace until the guard ends: the sockets it makes, and
// the processes it starts, belong there.
class ThreadInNamespace {
public:
    explicit ThreadInNamespace(const std::string& name) {
        home_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int inside = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        ok_ = home_ >= 0 && inside >= 0 && ::setns(inside, CLONE_NEWNET) == 0;
        if (inside >= 0) ::close(inside);
    }
    ~ThreadInNamespace() {
        if (ok_) ::setns(home_, CLONE_NEWNET);
        if (home_ >= 0) ::close(home_);
    }
    ThreadInNamespace(const ThreadInNamespace&) = delete;
    ThreadInNamespace& operator=(const ThreadInNamespace&) = delete;
    bool Ok() const { return ok_; }

private:
    int home_ = -1;
    bool ok_ = false;
};

// A helper process with a configuration file in folder. Extra lines go at the end of the main
// part; sections follow.
class HelperProcess {
public:
    struct Options {
        std::string kioskUser = std::to_string(::getuid());
        std::string serviceUser = std::to_string(::getuid());
        std::string mainExtra;
        std::string sections;
        std::vector<std::string> prefix;  // e.g. "ip netns exec NAME"
    };

    HelperProcess(std::string program, std::string folder, Options options)
        : program_(std::move(program)), folder_(std::move(folder)), options_(std::move(options)) {
        socket_ = folder_ + "/helper.sock";
        config_ = folder_ + "/helper.conf";
        log_ = folder_ + "/helper.log";
        std::ofstream(config_) << "socket = " << socket_ << "\n"
                               << "service_user = " << options_.serviceUser << "\n"
                               << "kiosk_user = " << options_.kioskUser << "\n"
                               << "state_folder = " << folder_ << "/state\n"
                               << options_.mainExtra << "\n"
                               << options_.sections;
    }
    ~HelperProcess() { Stop(); }
    pid_t Pid() const { return pid_; }

    bool Start() {
        std::vector<std::string> arguments = options_.prefix;
        arguments.insert(arguments.end(), {program_, "--config", config_});
        std::size_t from = Log().size();
        pid_ = ::fork();
        if (pid_ == 0) {
            int log = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(log, 2);
            std::vector<char*> argv;
            for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        // Generous: a loaded machine may take long to start it; a hang still ends.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            if (Log().find("listening on", from) != std::string::npos) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    const std::string& Socket() const { return socket_; }
    const std::string& Folder() const { return folder_; }
    std::string Log() const {
        std::ifstream file(log_);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::string program_;
    std::string folder_;
    Options options_;
    std::string socket_;
    std::string config_;
    std::string log_;
    pid_t pid_ = -1;
};

}  // namespace system_testing
