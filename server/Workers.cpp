#include "Workers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "common_settings/InstallSettings.h"
#include "ftp/ftp_connection.h"
#include "ipc/window_messenger.h"

// --- network time ---

namespace {

class SystemClock final : public ClockSetter {
public:
    bool SetLocalTime(std::time_t time) override {
        // A process whose clock a test fixed never sets the machine's clock.
        if (const char* fixed = std::getenv("NESTIVA_CLOCK"); fixed && *fixed) return false;
        const timespec now{time, 0};
        return ::clock_settime(CLOCK_REALTIME, &now) == 0;
    }
};

bool ParseServer(const std::string& text, sockaddr_in* address) {
    std::string host = text;
    unsigned port = 37;
    if (const auto colon = text.find(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        port = static_cast<unsigned>(std::atoi(text.c_str() + colon + 1));
    }
    *address = sockaddr_in{};
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<std::uint16_t>(port));
    return port > 0 && port < 65536 && ::inet_pton(AF_INET, host.c_str(), &address->sin_addr) == 1;
}

// Failed waits or receives tolerated per server before the next one is asked.
constexpr int kFailuresPerServer = 3;

}  // namespace

ClockSetter& SystemClockSetter() {
    static SystemClock clock;
    return clock;
}

std::vector<std::string> DefaultTimeServers() {
    // Public RFC 868 servers of NIST, in the order of trial.
    return {"129.6.15.28", "129.6.15.29", "132.163.97.1", "132.163.96.1", "128.138.140.44"};
}

std::vector<std::string> ConfiguredTimeServers(const std::string& programFolder) {
    const std::string list = InstallSettings::Read(programFolder).TimeServers;
    if (list.empty()) return DefaultTimeServers();
    std::vector<std::string> servers;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (!item.empty()) servers.push_back(item);
    }
    return servers;
}

std::uint32_t SyncNetworkTime(const std::vector<std::string>& servers, ClockSetter& setter,
                              int waitMs) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::uint32_t result = 0;
    for (std::size_t s = 0; fd >= 0 && s < servers.size() && result == 0; ++s) {
        sockaddr_in address{};
        if (!ParseServer(servers[s], &address)) continue;
        // Connected: the kernel drops datagrams from anyone but this server.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) continue;
        // Whatever an earlier server sent late is not this one's answer.
        unsigned char drain[4];
        while (::recv(fd, drain, sizeof drain, MSG_DONTWAIT) >= 0) {
        }
        if (::send(fd, "    ", 4, 0) != 4) continue;
        int failures = 0;
        while (failures < kFailuresPerServer) {
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, waitMs);
            if (ready == 0) break;  // silent: next server
            if (ready < 0) {
                if (errno != EINTR) ++failures;
                continue;
            }
            unsigned char bytes[4];
            const ssize_t got = ::recv(fd, bytes, sizeof bytes, 0);
            if (got == 0) break;  // an empty answer: next server
            if (got != 4) {       // a refusal (ICMP) or a short answer
                ++failures;
                continue;
            }
            const std::uint32_t since1900 = std::uint32_t(bytes[0]) << 24 |
                                            std::uint32_t(bytes[1]) << 16 |
                                            std::uint32_t(bytes[2]) << 8 | bytes[3];
            result = since1900 + 2085978496u;  // minus 2208988800, modulo 2^32
            break;
        }
    }
    if (fd >= 0) ::close(fd);
    if (result != 0) setter.SetLocalTime(static_cast<std::time_t>(result));
    return result;
}

void StartSyncNetworkTime(std::vector<std::string> servers, std::uintptr_t window,
                          unsigned message) {
    std::thread([servers = std::move(servers), window, message] {
        const std::uint32_t time = SyncNetworkTime(servers, SystemClockSetter());
        if (window != 0)
            ipc::PostWindowMessage(static_cast<ipc::WindowHandle>(window), message, time, 0);
    }).detach();
}

// --- member photos ---

namespace {

struct PhotoServer {
    std::mutex mutex;
    std::string host, user, pswd;
};

PhotoServer& Photos() {
    static PhotoServer server;
    return server;
}

}  // namespace

void SetPhotoServer(const std::string& host, const std::string& user, const std::string& pswd) {
    std::lock_guard<std::mutex> guard(Photos().mutex);
    Photos().host = host;
    Photos().user = user;
    Photos().pswd = pswd;
}

bool DownloadMemberPhoto(const std::string& userNumber, const std::string& programFolder) {
    ftp::FtpSettings settings;
    {
        std::lock_guard<std::mutex> guard(Photos().mutex);
        settings.host = Photos().host;
        settings.user = Photos().user;
        settings.password = Photos().pswd;
    }
    if (settings.host.empty()) return false;
    if (const auto colon = settings.host.find(':'); colon != std::string::npos) {
        settings.port = static_cast<unsigned>(std::atoi(settings.host.c_str() + colon + 1));
        settings.host.resize(colon);
    }
    // The number as the card system names the file: decimal, no leading zeros, 64 bits.
    std::uint64_t number = 0;
    std::size_t i = 0;
    while (i < userNumber.size() && userNumber[i] == ' ') ++i;
    for (; i < userNumber.size() && userNumber[i] >= '0' && userNumber[i] <= '9'; ++i)
        number = number * 10 + static_cast<std::uint64_t>(userNumber[i] - '0');
    const std::string remote = std::to_string(number) + ".jpg";
    // The dialogs look for the photo under the number as they show it.
    if (userNumber.find('/') != std::string::npos || userNumber.empty()) return false;
    const std::string local = programFolder + "/Photos/" + userNumber + ".jpg";
    try {
        ftp::FtpConnection connection(settings);
        return connection.GetFile(remote, local);
    } catch (const ftp::FtpError&) {
        return false;
    }
}

void StartDownloadMemberPhoto(std::string userNumber, std::string programFolder) {
    std::thread([userNumber = std::move(userNumber), folder = std::move(programFolder)] {
        DownloadMemberPhoto(userNumber, folder);
    }).detach();
}
