#include "system/helper_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "system/helper_configuration.h"

namespace pcsystem::helper {
namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// 0, or the errno value of the failure (ETIMEDOUT when the deadline passed).
int WaitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
        int ready = ::poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) return 0;
        if (ready == 0) return ETIMEDOUT;
        if (errno != EINTR) return errno;
    }
}

int SendAll(int socket, const std::uint8_t* bytes, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        if (int error = WaitFor(socket, POLLOUT, deadline)) return error;
        ssize_t sent = ::send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno;
        }
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return 0;
}

int ReceiveAll(int socket, std::uint8_t* bytes, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        if (int error = WaitFor(socket, POLLIN, deadline)) return error;
        ssize_t got = ::recv(socket, bytes, size, MSG_DONTWAIT);
        if (got == 0) return ECONNRESET;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return 0;
}

}  // namespace

HelperClient::HelperClient(std::string socketPath, int timeoutMs)
    : path_(std::move(socketPath)), timeoutMs_(timeoutMs) {}

HelperClient::~HelperClient() { Disconnect(); }

int HelperClient::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool HelperClient::Connect() {
    if (socket_ >= 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) {
        lastError_ = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lastError_ = errno;
        return false;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        lastError_ = errno;
        ::close(fd);
        return false;
    }
    socket_ = fd;
    return true;
}

void HelperClient::Disconnect() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

std::optional<Answer> HelperClient::Call(Verb verb, const std::vector<std::uint8_t>& body,
                                         int timeoutMs) {
    return CallRaw(static_cast<std::uint16_t>(verb), kVersion, body, timeoutMs);
}

std::optional<Answer> HelperClient::CallRaw(std::uint16_t verb, std::uint16_t version,
                                            const std::vector<std::uint8_t>& body, int timeoutMs) {
    std::lock_guard lock(mutex_);
    if (body.size() > kMaxBody) {
        lastError_ = EMSGSIZE;
        return std::nullopt;
    }
    auto deadline =
        Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : timeoutMs_);
    // A connection the helper closed since the last call fails at once; one more try with a
    // fresh connection tells that apart from a helper that is not there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool fresh = socket_ < 0;
        if (!Connect()) return std::nullopt;
        std::uint32_t sequence = ++sequence_;
        auto frame = EncodeFrame(verb, sequence, body, version);
        int error = SendAll(socket_, frame.data(), frame.size(), deadline);
        std::uint8_t headBytes[kHeadSize];
        if (error == 0) error = ReceiveAll(socket_, headBytes, sizeof headBytes, deadline);
        if (error != 0) {
            Disconnect();
            lastError_ = error;
            if (!fresh && error != ETIMEDOUT) continue;
            return std::nullopt;
        }
        Head head = DecodeHead(headBytes);
        if (head.sequence != sequence || head.verb != (verb | kAnswerBit) || head.length < 4 ||
            head.length > kMaxBody) {
            Disconnect();
            lastError_ = EPROTO;
            return std::nullopt;
        }
        std::vector<std::uint8_t> rest(head.length);
        error = ReceiveAll(socket_, rest.data(), rest.size(), deadline);
        if (error != 0) {
            Disconnect();
            lastError_ = error;
            return std::nullopt;
        }
        Answer answer;
        BodyReader reader(rest);
        reader.I32(answer.status);
        answer.body.assign(rest.begin() + 4, rest.end());
        lastError_ = 0;
        if (head.version != kVersion) Disconnect();
        return answer;
    }
    return std::nullopt;
}

std::string DefaultHelperSocket() {
    if (const char* path = std::getenv("NESTIVA_HELPER_SOCKET"); path != nullptr && *path)
        return path;
    std::string error;
    if (auto configuration = LoadHelperConfiguration(DefaultHelperConfigurationPath(), error))
        return configuration->socket;
    return HelperConfiguration{}.socket;
}

}  // namespace pcsystem::helper
