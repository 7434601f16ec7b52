// The real server Corvala as a process of the test's own: from its installed program folder,
// its request server and datagram receiver on a loopback address of the test, the test's PCs in
// its machine table, its own clock, and no operator unless the test gives it a screen (every
// message box logged to messages.log of the folder and answered with its first button). It is
// ended, killed and started again as a cafe's server is.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common_net/NetPacket.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"

namespace process_testing {

// One request to the request port of the server at `server` from a PC's address, as its agent
// sends it; the reply, if one came within ten seconds.
std::optional<NetPacket> AskServer(const std::string& from, const std::string& server,
                                   const NetPacket& request);

class CorvalaProcess {
public:
    // Writes the server's address and the machine table into the folder's corvala.cfg.
    CorvalaProcess(InstalledFolder& folder, std::string address, std::vector<Machine> machines);
    // The same in a program folder of its own, made at once (this process keeps its registry).
    CorvalaProcess(std::string address, std::vector<Machine> machines);

    InstalledFolder& Folder() { return folder_; }
    const std::string& Address() const { return address_; }
    // The program's clock, screen, message log and environment, set before Start.
    ProgramProcess& Program() { return program_; }
    std::string MessageLog() const { return folder_.Take("messages.log"); }

    // Starts the program and waits until its request server takes connections; false when it
    // ended or did not come up within the limit.
    bool Start(std::chrono::milliseconds limit = std::chrono::seconds(60));
    // Ends it (SIGTERM) and starts it again, its clock then at `clock` when one is given.
    bool Restart(const std::string& clock = {});
    bool Running() { return program_.Running(); }
    // Its exit code, -1 when it did not end within the limit (it is then killed).
    int Stop(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return program_.Stop(limit);
    }
    void Kill() { program_.Kill(); }

    // True once the request port takes a connection (nothing is asked: the server closes it).
    bool Accepts() const;
    // One request from a PC's address, as its agent sends it; the reply, if one came.
    std::optional<NetPacket> Ask(const std::string& from, const NetPacket& request) const {
        return AskServer(from, address_, request);
    }

private:
    std::unique_ptr<InstalledFolder> own_;
    InstalledFolder& folder_;
    std::string address_;
    ProgramProcess program_;
};

}  // namespace process_testing
