// Test support: an X server of the test's own (Xvfb, or Xorg with the dummy video driver for
// several display modes), optionally with openbox, on a display number the server picks.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace system_testing {

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

inline pid_t Start(const std::vector<std::string>& arguments, const std::string& log,
                   int keepOpen = -1) {
    pid_t child = ::fork();
    if (child == 0) {
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepOpen) ::close(fd);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

inline void Stop(pid_t& process) {
    if (process <= 0) return;
    ::kill(process, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(process, nullptr, WNOHANG) == process) {
            process = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(process, SIGKILL);
    ::waitpid(process, nullptr, 0);
    process = -1;
}

class XServer {
public:
    enum class Kind { Xvfb, XorgDummy };

    XServer(Kind kind, const std::string& folder) : folder_(folder) {
        std::string program = kind == Kind::Xvfb ? "Xvfb" : "Xorg";
        if (!OnPath(program)) {
            reason_ = program + " is not installed";
            return;
        }
        if (kind == Kind::XorgDummy && ::geteuid() != 0) {
            reason_ = "Xorg with the dummy driver needs root";
            return;
        }
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        std::vector<std::string> arguments = {
            program, "-displayfd", std::to_string(pipeEnds[1]), "-nolisten", "tcp", "-noreset"};
        if (kind == Kind::Xvfb) {
            arguments.insert(arguments.end(), {"-screen", "0", "1024x768x24"});
        } else {
            std::string config = folder + "/xorg.conf";
            std::ofstream(config) << kDummyConfig;
            std::filesystem::create_directories(folder + "/xorg.conf.d");
            arguments.insert(arguments.end(),
                             {"-config", config, "-configdir", folder + "/xorg.conf.d", "-logfile",
                              folder + "/xorg.log", "-novtswitch", "-sharevts"});
        }
        server_ = Start(arguments, folder + "/xserver.log", pipeEnds[1]);
        ::close(pipeEnds[1]);
        std::string number;
        char c;
        // The server writes its display number when it is ready for clients.
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeEnds[0]);
        if (number.empty()) {
            reason_ = program + " did not start";
            Stop(server_);
            return;
        }
        display_ = ":" + number;
    }

    ~XServer() {
        Stop(windowManager_);
        Stop(server_);
    }

    bool Ok() const { return !display_.empty(); }
    const std::string& Reason() const { return reason_; }
    const std::string& Display() const { return display_; }

    // openbox with no key bindings and no menus, as the kiosk session runs it.
    bool StartOpenbox() {
        if (!OnPath("openbox")) return false;
        std::string config = folder_ + "/rc.xml";
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                                 "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                 "  <keyboard></keyboard><mouse></mouse>\n"
                                 "  <desktops><number>1</number></desktops>\n"
                                 "</openbox_config>\n";
        ::setenv("DISPLAY", display_.c_str(), 1);
        // Its start-up command runs once it manages the screen: that is what is waited for.
        const std::string ready = folder_ + "/openbox.ready";
        std::filesystem::remove(ready);
        windowManager_ = Start({"openbox", "--config-file", config, "--startup", "touch " + ready},
                               folder_ + "/openbox.log");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(ready)) {
            if (::waitpid(windowManager_, nullptr, WNOHANG) != 0) {
                windowManager_ = -1;
                return false;
            }
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    static constexpr const char* kDummyConfig = R"(Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1024x768" "800x600" "640x480"
        Virtual 1024 768
    EndSubSection
EndSection
)";

    std::string folder_;
    std::string display_;
    std::string reason_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};

}  // namespace system_testing
