/*
 * Runs the server program from a program folder and talks to it over TCP as a cafe's PCs do. The
 * constructors write the network settings before any start, since the program gets its address and
 * machines from that folder. Start then polls the request port through Accepts, and Restart goes
 * through Stop and Start again. AskServer needs no process object; it works from two addresses
 * alone.
 */
#include "common_testing/CorvalaProcess.h"

#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "base_testing/wait_until.h"
#include "common_net/NetCommands.h"
#include "common_testing/Loopback.h"

namespace process_testing {

CorvalaProcess::CorvalaProcess(InstalledFolder& folder, std::string address,
                               std::vector<Machine> machines)
    : folder_(folder), address_(std::move(address)), program_(folder, "Corvala") {
    folder_.SetCafeNetwork(address_, machines);
    program_.messageLog = folder_.PathOf("messages.log");
}

// own_ is declared before folder_ and program_, so the folder exists when they are bound to it,
// and it is removed after program_ has ended its process.
CorvalaProcess::CorvalaProcess(std::string address, std::vector<Machine> machines)
    : own_(std::make_unique<InstalledFolder>(InstalledFolder::Use::ByProcesses)),
      folder_(*own_),
      address_(std::move(address)),
      program_(folder_, "Corvala") {
    folder_.SetCafeNetwork(address_, machines);
    program_.messageLog = folder_.PathOf("messages.log");
}

bool CorvalaProcess::Start(std::chrono::milliseconds limit) {
    if (!program_.Start()) return false;
    bool ended = false;
    const bool up = base_testing::WaitUntil(
        [&] {
            // A program that has ended also returns true here, which stops the wait at once
            // instead of using up the limit; `ended` then makes Start return false.
            if (Accepts()) return true;
            ended = !program_.Running();
            return ended;
        },
        limit, std::chrono::milliseconds(20));
    return up && !ended;
}

bool CorvalaProcess::Restart(const std::string& clock) {
    // After -1 the old instance had to be killed, so no new one is started and the clock stays as
    // it was.
    if (program_.Stop() == -1) return false;
    if (!clock.empty()) program_.clock = clock;
    return Start();
}

bool CorvalaProcess::Accepts() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in target = Endpoint(address_, netport::Request);
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    ::close(fd);
    return accepted;
}

std::optional<NetPacket> AskServer(const std::string& from, const std::string& server,
                                   const NetPacket& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_in local = Endpoint(from, 0), target = Endpoint(server, netport::Request);
    // The port is chosen at the connect, as an unbound socket's is: a bind to port 0 searches
    // past every connection still closing, which many quick questions leave behind.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    std::optional<NetPacket> reply;
    // Binding to the PC's address first makes the server see that address as the sender. Any
    // failing step skips the rest and leaves the reply empty.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0 &&
        ::send(fd, request.Bytes(), NetPacket::kSize, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(NetPacket::kSize)) {
        unsigned char bytes[NetPacket::kSize];
        // The count read goes along with the buffer, so FromBytes can tell a short reply from a
        // whole packet.
        reply = NetPacket::FromBytes(bytes, ReadWhole(fd, bytes, sizeof bytes, 10000));
    }
    ::close(fd);
    return reply;
}

}  // namespace process_testing
