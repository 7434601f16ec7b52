#include "helper_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "customer_identity.h"
#include "lan_firewall.h"
#include "lockdown.h"
#include "route_table.h"
#include "run_program.h"

namespace nestiva_helper {

using pcsystem::helper::BodyReader;
using pcsystem::helper::BodyWriter;
using pcsystem::helper::Frame;
using pcsystem::helper::FrameDecoder;
using pcsystem::helper::Verb;

namespace {

constexpr std::size_t kMostConnections = 16;

bool IsDefaultForm(const MIB_IPFORWARDROW& row) {
    return row.dwForwardDest == 0 && (row.dwForwardMask == 0 || row.dwForwardMask == 0xFFFFFFFF);
}

bool SameRoute(const MIB_IPFORWARDROW& a, const MIB_IPFORWARDROW& b) {
    return a.dwForwardDest == b.dwForwardDest && a.dwForwardMask == b.dwForwardMask &&
           a.dwForwardNextHop == b.dwForwardNextHop;
}

bool InKernel(const MIB_IPFORWARDROW& row) {
    std::vector<MIB_IPFORWARDROW> rows;
    if (ReadKernelRoutes(rows) != 0) return false;
    for (const auto& r : rows)
        if (SameRoute(r, row)) return true;
    return false;
}

std::string Address(DWORD value) {
    in_addr address{};
    address.s_addr = value;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

}  // namespace

void Log(const std::string& line) { std::fprintf(stderr, "nestiva-helper: %s\n", line.c_str()); }

HelperServer::HelperServer(pcsystem::HelperConfiguration configuration)
    : configuration_(std::move(configuration)),
      gateways_(configuration_.stateFolder),
      diskGuard_(configuration_.drives, configuration_.stateFolder),
      failRouteAdd_(configuration_.failRouteAdd) {}

HelperServer::~HelperServer() {
    for (auto& connection : connections_) ::close(connection.fd);
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(configuration_.socket.c_str());
    }
}

bool HelperServer::Start() {
    ::mkdir(configuration_.stateFolder.c_str(), 0700);
    if (!gateways_.Load()) {
        Log("cannot read the gateways in " + configuration_.stateFolder);
        return false;
    }
    diskGuard_.Recover();  // what a helper before this one mounted
    if (!gateways_.Parked().empty()) {
        HoldLanOnlyRule();
    } else {
        RemoveLanOnlyRule();  // one a crash may have left behind
    }

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (configuration_.socket.size() >= sizeof address.sun_path) {
        Log("socket path too long: " + configuration_.socket);
        return false;
    }
    std::memcpy(address.sun_path, configuration_.socket.c_str(), configuration_.socket.size() + 1);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0) return false;
    ::unlink(configuration_.socket.c_str());
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0) {
        Log("cannot listen on " + configuration_.socket + ": " + std::strerror(errno));
        return false;
    }
    // Only the service user may connect; the peer check below holds even if this were looser.
    ::chown(configuration_.socket.c_str(), configuration_.serviceUid, 0);
    ::chmod(configuration_.socket.c_str(), 0600);
    Log("listening on " + configuration_.socket);
    return true;
}

void HelperServer::Run(const std::atomic<bool>& stop) {
    while (!stop) {
        std::vector<pollfd> entries;
        entries.push_back({listener_, POLLIN, 0});
        for (auto& connection : connections_) entries.push_back({connection.fd, POLLIN, 0});
        int ready = ::poll(entries.data(), entries.size(), 200);
        if (ready <= 0) continue;
        std::vector<int> closing;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].revents == 0) continue;
            if (!Serve(connections_[i - 1])) closing.push_back(connections_[i - 1].fd);
        }
        for (int fd : closing) {
            ::close(fd);
            std::erase_if(connections_, [fd](const Connection& c) { return c.fd == fd; });
        }
        if (entries[0].revents & POLLIN) Accept();
    }
}

void HelperServer::Accept() {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != configuration_.serviceUid) {
        Log("refused a peer with uid " + std::to_string(peer.uid) + " (process " +
            std::to_string(peer.pid) + ")");
        ::close(fd);
        return;
    }
    if (connections_.size() >= kMostConnections) {
        Log("refused a connection: too many open");
        ::close(fd);
        return;
    }
    // An agent that stops reading cannot hold the helper: an answer gives up after 2 s.
    timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    connections_.push_back({fd, {}});
}

bool HelperServer::Serve(Connection& connection) {
    std::uint8_t buffer[16384];
    ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0) return errno == EAGAIN || errno == EINTR;
    if (got == 0) {
        if (connection.decoder.Pending() > 0) Log("a frame ended early; connection closed");
        return false;
    }
    connection.decoder.Feed(buffer, static_cast<std::size_t>(got));
    Frame frame;
    for (;;) {
        FrameDecoder::State state = connection.decoder.Next(frame);
        if (state == FrameDecoder::State::NeedMore) return true;
        if (state == FrameDecoder::State::Oversized) {
            Log("an oversized frame; connection closed");
            return false;
        }
        Outcome outcome = Handle(frame);
        if (!outcome.answer.empty() &&
            ::send(connection.fd, outcome.answer.data(), outcome.answer.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(outcome.answer.size()))
            outcome.close = true;
        if (outcome.after) outcome.after();
        if (outcome.close) return false;
    }
}

HelperServer::Outcome HelperServer::Answer(const Frame& frame, std::int32_t status,
                                           const std::vector<std::uint8_t>& body) {
    BodyWriter writer;
    writer.I32(status);
    std::vector<std::uint8_t> bytes = writer.Take();
    bytes.insert(bytes.end(), body.begin(), body.end());
    Outcome outcome;
    outcome.answer = pcsystem::helper::EncodeFrame(
        static_cast<std::uint16_t>(frame.head.verb | pcsystem::helper::kAnswerBit),
        frame.head.sequence, bytes);
    return outcome;
}

HelperServer::Outcome HelperServer::Handle(const Frame& frame) {
    if (frame.head.version != pcsystem::helper::kVersion) {
        Log("version " + std::to_string(frame.head.version) + " is not spoken; connection closed");
        Outcome outcome = Answer(frame, EPROTONOSUPPORT);
        outcome.close = true;
        return outcome;
    }
    Outcome malformed;
    malformed.close = true;
    BodyReader reader(frame.body);
    switch (static_cast<Verb>(frame.head.verb)) {
        case Verb::NoOp:
            if (!reader.AtEnd()) break;
            return Answer(frame, 0);
        case Verb::ReadRoutes: {
            if (!reader.AtEnd()) break;
            std::vector<MIB_IPFORWARDROW> rows;
            std::int32_t status = ReadRoutes(rows);
            // The status, the count and the rows must fit one answer.
            if (status == 0 &&
                4 + 2 + rows.size() * sizeof(MIB_IPFORWARDROW) > pcsystem::helper::kMaxBody)
                status = EMSGSIZE;
            return Answer(
                frame, status,
                status == 0 ? BodyWriter().Routes(rows).Take() : std::vector<std::uint8_t>{});
        }
        case Verb::DeleteRoute:
        case Verb::AddRoute: {
            MIB_IPFORWARDROW row{};
            if (!reader.Route(row) || !reader.AtEnd()) break;
            bool remove = static_cast<Verb>(frame.head.verb) == Verb::DeleteRoute;
            return Answer(frame, remove ? DeleteRoute(row) : AddRoute(row));
        }
        case Verb::PowerOff:
        case Verb::Reboot: {
            if (!reader.AtEnd()) break;
            bool off = static_cast<Verb>(frame.head.verb) == Verb::PowerOff;
            Outcome outcome = Answer(frame, 0);
            outcome.after = PowerAction(off ? "poweroff" : "reboot");
            return outcome;
        }
        case Verb::SetClock: {
            std::uint32_t low = 0, high = 0;
            if (!reader.U32(low) || !reader.U32(high) || !reader.AtEnd()) break;
            return Answer(frame, SetClock(static_cast<std::int64_t>(
                                     (static_cast<std::uint64_t>(high) << 32) | low)));
        }
        case Verb::TerminateProcess: {
            std::uint32_t process = 0;
            if (!reader.U32(process) || !reader.AtEnd()) break;
            return Answer(frame, TerminateCustomerProcess(static_cast<pid_t>(process)));
        }
        case Verb::EmptyFolder: {
            std::uint16_t kind = 0;
            if (!reader.U16(kind) || !reader.AtEnd()) break;
            if (kind != static_cast<std::uint16_t>(pcsystem::CustomerFolder::Temp) &&
                kind != static_cast<std::uint16_t>(pcsystem::CustomerFolder::BrowserCache))
                return Answer(frame, EINVAL);
            std::string folder =
                configuration_.FolderOf(static_cast<pcsystem::CustomerFolder>(kind));
            if (folder.empty()) return Answer(frame, ENOENT);
            auto result = EmptyFolderAs(
                {configuration_.kioskUid, configuration_.kioskGid, configuration_.kioskHome},
                folder);
            Log("emptied " + folder + ": " + std::to_string(result.removed) + " removed, " +
                std::to_string(result.failed) + " kept");
            return Answer(frame, result.error,
                          BodyWriter().U32(result.removed).U32(result.failed).Take());
        }
        case Verb::Launch: {
            std::vector<std::string> arguments;
            std::string folder;
            if (!reader.Texts(arguments) || !reader.Text(folder) || !reader.AtEnd()) break;
            long process = LaunchAs(
                {configuration_.kioskUid, configuration_.kioskGid, configuration_.kioskHome},
                arguments, folder);
            if (process < 0) return Answer(frame, static_cast<std::int32_t>(-process));
            return Answer(frame, 0, BodyWriter().U32(static_cast<std::uint32_t>(process)).Take());
        }
        case Verb::BrowserPolicy: {
            std::uint32_t options = 0;
            if (!reader.U32(options) || !reader.AtEnd()) break;
            int error = WriteBrowserPolicy(configuration_.browserPolicy, options);
            if (error != 0)
                Log("cannot write the browser policy: " + std::string(std::strerror(error)));
            return Answer(frame, error);
        }
        case Verb::AutoStart: {
            std::uint16_t on = 0;
            if (!reader.U16(on) || !reader.AtEnd() || on > 1) break;
            return Answer(frame, AutoStart(on == 1));
        }
        case Verb::DiskGuard: {
            std::uint32_t code = 0;
            std::uint16_t size = 0;
            if (!reader.U32(code) || !reader.U16(size)) break;
            // The input follows as raw bytes: the code, its size, then exactly that many.
            if (frame.body.size() != 6u + size) break;
            std::vector<std::uint8_t> input(frame.body.begin() + 6, frame.body.end());
            int error = diskGuard_.Control(code, input);
            if (error != 0)
                Log("disk guard code " + std::to_string(code) + ": " + std::strerror(error));
            return Answer(frame, error);
        }
        default:
            return Answer(frame, EOPNOTSUPP);
    }
    Log("a malformed request of verb " + std::to_string(frame.head.verb) + "; connection closed");
    return malformed;
}

std::int32_t HelperServer::ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows) {
    if (int error = ReadKernelRoutes(rows)) return error;
    // A parked gateway whose host-route row is gone still shows as that row, so switching
    // the internet on finds it and brings the default route back.
    for (const auto& parked : gateways_.Parked()) {
        bool present = false;
        for (const auto& row : rows)
            if (row.dwForwardDest == 0 && row.dwForwardNextHop == parked.dwForwardNextHop)
                present = true;
        if (present) continue;
        MIB_IPFORWARDROW host = parked;
        host.dwForwardMask = 0xFFFFFFFF;
        rows.push_back(host);
    }
    return 0;
}

std::int32_t HelperServer::DeleteRoute(const MIB_IPFORWARDROW& row) {
    if (!IsDefaultForm(row)) return EPERM;
    if (row.dwForwardMask == 0) {
        bool wasParked = gateways_.IsParked(row.dwForwardNextHop);
        if (int error = gateways_.Park(row)) {
            Log("cannot keep the gateway " + Address(row.dwForwardNextHop) + ": " +
                std::strerror(error));
            return error;
        }
        int error = DeleteKernelRoute(row);
        if (error != 0) {
            if (!wasParked) gateways_.Unpark(row.dwForwardNextHop);
            return error;
        }
        Log("default route through " + Address(row.dwForwardNextHop) + " taken out");
        return 0;
    }
    int error = DeleteKernelRoute(row);
    if ((error == ESRCH || error == ENOENT) && gateways_.IsParked(row.dwForwardNextHop) &&
        !InKernel(row))
        return 0;  // only the state held it
    return error;
}

std::int32_t HelperServer::AddRoute(const MIB_IPFORWARDROW& row) {
    if (!IsDefaultForm(row)) return EPERM;
    if (failRouteAdd_ > 0) {
        --failRouteAdd_;
        return EIO;
    }
    if (int error = AddKernelRoute(row)) {
        // The row is there already (a lease brought the default route back): on Windows the
        // call replaces a route, so this is success.
        if (error != EEXIST || !InKernel(row)) return error;
    }
    if (row.dwForwardMask == 0xFFFFFFFF && gateways_.IsParked(row.dwForwardNextHop)) {
        HoldLanOnlyRule();  // the PC is LAN only now
    } else if (row.dwForwardMask == 0) {
        gateways_.Unpark(row.dwForwardNextHop);
        Log("default route through " + Address(row.dwForwardNextHop) + " back");
        if (gateways_.Parked().empty() && ruleHeld_) {
            if (RemoveLanOnlyRule() != 0) Log("cannot remove the LAN-only rule");
            ruleHeld_ = false;
        }
    }
    return 0;
}

void HelperServer::HoldLanOnlyRule() {
    std::vector<MIB_IPFORWARDROW> rows;
    ReadKernelRoutes(rows);
    if (ApplyLanOnlyRule(configuration_.kioskUid, LanNetworks(rows)) != 0)
        Log("cannot apply the LAN-only rule (nft)");
    ruleHeld_ = true;  // tried: removing it later costs nothing when it is not there
}

std::function<void()> HelperServer::PowerAction(const char* what) {
    std::string action = what;
    if (!configuration_.recordPower.empty()) {
        std::string path = configuration_.recordPower;
        return [path, action] { std::ofstream(path, std::ios::app) << action << "\n"; };
    }
    return [action] {
        if (RunProgram({"systemctl", action}) != 0) Log("systemctl " + action + " failed");
    };
}

namespace {

// The real owner of a process, from /proc; -1 when it is gone.
long OwnerOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Uid:", 0) == 0) return std::strtol(line.c_str() + 4, nullptr, 10);
    return -1;
}

}  // namespace

std::int32_t HelperServer::AutoStart(bool on) {
    if (!configuration_.recordAutoStart.empty()) {
        std::ofstream(configuration_.recordAutoStart, std::ios::app)
            << (on ? "enable " : "disable ") << configuration_.agentUnit << "\n";
        return 0;
    }
    if (RunProgram({"systemctl", on ? "enable" : "disable", "--", configuration_.agentUnit}) != 0) {
        Log("systemctl could not change " + configuration_.agentUnit);
        return EIO;
    }
    return 0;
}

std::int32_t HelperServer::SetClock(std::int64_t seconds) {
    if (!configuration_.recordClock.empty()) {
        std::ofstream(configuration_.recordClock, std::ios::app) << seconds << "\n";
        return 0;
    }
    timespec now{};
    now.tv_sec = static_cast<time_t>(seconds);
    if (::clock_settime(CLOCK_REALTIME, &now) != 0) return errno;
    Log("clock set to " + std::to_string(seconds));
    return 0;
}

// Only the customer's processes: never process 1, the helper, or anything of another user;
// a group is ended only when every member of it is the customer's.
std::int32_t HelperServer::TerminateCustomerProcess(pid_t process) {
    if (process <= 1 || process == ::getpid()) return EPERM;
    const long owner = OwnerOf(process);
    if (owner < 0) return ESRCH;
    if (static_cast<uid_t>(owner) != configuration_.kioskUid) {
        Log("refused to end process " + std::to_string(process) + " of uid " +
            std::to_string(owner));
        return EPERM;
    }
    const pid_t group = ::getpgid(process);
    bool wholeGroup = group > 1 && group != ::getpgid(0);
    std::vector<pid_t> members;
    if (wholeGroup) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t member = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
            if (::getpgid(member) != group) continue;
            const long memberOwner = OwnerOf(member);
            if (memberOwner >= 0 && static_cast<uid_t>(memberOwner) != configuration_.kioskUid)
                wholeGroup = false;
            members.push_back(member);
        }
    }
    if (wholeGroup ? ::kill(-group, SIGKILL) != 0 : ::kill(process, SIGKILL) != 0) return errno;
    Log("ended process " + std::to_string(process) +
        (wholeGroup ? " and its group " + std::to_string(group) : std::string()));
    return 0;
}

}  // namespace nestiva_helper
