// The agent's side of the helper protocol: one connection, one request at a time, each
// answer awaited with a time-out. A broken connection is opened again on the next call.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "system/helper_protocol.h"

namespace pcsystem::helper {

struct Answer {
    std::int32_t status = 0;         // 0 or an errno value from the helper
    std::vector<std::uint8_t> body;  // after the status
};

class HelperClient {
public:
    explicit HelperClient(std::string socketPath, int timeoutMs = 5000);
    ~HelperClient();
    HelperClient(const HelperClient&) = delete;
    HelperClient& operator=(const HelperClient&) = delete;

    // None when the helper could not be reached or did not answer in time (LastError says
    // why: ECONNREFUSED, ENOENT, ETIMEDOUT, EPROTO...).
    // timeoutMs: this call's own time-out, for requests that take long (emptying a cache);
    // 0 takes the client's.
    std::optional<Answer> Call(Verb verb, const std::vector<std::uint8_t>& body = {},
                               int timeoutMs = 0);
    // A raw frame as given, for tests of the helper's refusals.
    std::optional<Answer> CallRaw(std::uint16_t verb, std::uint16_t version,
                                  const std::vector<std::uint8_t>& body, int timeoutMs = 0);
    int LastError() const;
    const std::string& SocketPath() const { return path_; }

private:
    bool Connect();
    void Disconnect();

    mutable std::mutex mutex_;
    std::string path_;
    int timeoutMs_;
    int socket_ = -1;
    std::uint32_t sequence_ = 0;
    int lastError_ = 0;
};

// NESTIVA_HELPER_SOCKET, else the configuration's socket, else /run/nestiva/helper.sock.
std::string DefaultHelperSocket();

}  // namespace pcsystem::helper
