// An installed program started as a process, as a cafe starts it but with the test's own
// registry, runtime folder and clock: nothing of the test's environment goes with it but what is
// named here, and nothing of its open files and sockets. Whatever still runs when the object
// ends is stopped (SIGTERM, then SIGKILL).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace process_testing {

class InstalledFolder;

struct ProgramEnvironment {
    std::string folder;             // the program folder, also the program's HOME
    std::string registry;           // NESTIVA_REGISTRY
    std::string runtime;            // NESTIVA_RUNTIME
    std::vector<std::string> more;  // "NAME=value" of the folder's own
};

class ProgramProcess {
public:
    // `program` is a file of the folder ("Corvala", "Nestiva").
    ProgramProcess(const InstalledFolder& folder, std::string program);
    ProgramProcess(ProgramEnvironment environment, std::string program);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Set before Start.
    std::string clock = "2026-03-14 09:30:00@1";  // NESTIVA_CLOCK; empty: the system's clock
    std::string platform = "offscreen";           // QT_QPA_PLATFORM ("xcb" with display)
    std::string display;                          // DISPLAY
    // NESTIVA_MESSAGE_LOG: every message box is written there and answered with its first
    // button, as a program without an operator does; empty for real message boxes.
    std::string messageLog;
    // The program's standard output and error, appended to this file; empty: the test's own.
    std::string output;
    std::vector<std::string> arguments;    // the program's own
    std::vector<std::string> prefix;       // run before the program ("ip netns exec NAME")
    std::vector<std::string> environment;  // more "NAME=value", over the ones above

    // Starts one instance; false when it could not be started. The calls below are about the
    // latest instance; one started before and still running is ended with the object.
    bool Start();
    pid_t Pid() const { return pid_; }
    bool Running();
    // Its exit code (128 + the signal when a signal ended it) within the limit, or -1 while it
    // still runs.
    int WaitExit(std::chrono::milliseconds limit);
    // Ends it as the system does at shut-down (SIGTERM); its exit code, or -1 when it did not
    // end within the limit (it is then killed).
    int Stop(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // SIGKILL, as a power cut ends it.
    void Kill();
    // Ends every instance still running (SIGTERM, then SIGKILL), as the end of the object does.
    void StopAll();

    // The same wait for any child process of the test.
    static int WaitExit(pid_t child, std::chrono::milliseconds limit);

private:
    void Forget(pid_t pid);

    ProgramEnvironment place_;
    std::string program_;
    pid_t pid_ = 0;
    std::vector<pid_t> started_;
};

}  // namespace process_testing
