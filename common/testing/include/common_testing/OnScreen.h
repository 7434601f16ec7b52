// A program's windows on the X server of the test, found by the process and title
// and typed into with xdotool, as an operator types.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace process_testing {

inline std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// The visible windows of the process with that title (xdotool's own name search does not take
// Chinese titles).
inline std::vector<std::string> WindowsTitled(pid_t pid, const std::string& title) {
    std::vector<std::string> found;
    std::istringstream ids(
        Run("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (std::string id; ids >> id;) {
        std::string name = Run("xdotool getwindowname " + id + " 2>/dev/null");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        if (name == title) found.push_back(id);
    }
    return found;
}

// The first such window; "" when none came within tries half seconds.
inline std::string FindWindow(pid_t pid, const std::string& title, int tries = 40) {
    for (int i = 0; i < tries; ++i) {
        const auto found = WindowsTitled(pid, title);
        if (!found.empty()) return found.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return {};
}

// Keys into the window, activated first: "type TEXT" or "key NAME..." as xdotool takes them.
inline void Keys(const std::string& window, const std::string& keys) {
    (void)Run("xdotool windowactivate --sync " + window + " >/dev/null 2>&1; xdotool " + keys +
              " >/dev/null 2>&1");
}

}  // namespace process_testing
