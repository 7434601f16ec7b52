// The helper's service loop: one listening socket, a few connections, one request at a time
// on each, handled in the order they come.
//
// (1) A peer whose uid is not the service user's is closed at accept, before it can send.
// (2) A frame of another version is answered EPROTONOSUPPORT and the connection closed; an
//     unknown verb is answered EOPNOTSUPP and the connection kept; an oversized frame, a body
//     that does not read as its verb says, or a stream that ends inside a frame closes it.
// (3) Power is answered before it is carried out.
// (4) The gateway of each default route taken out is in the state folder before the delete
//     is answered. The LAN-only rule is applied when its host-route row is added (and at start
//     while a gateway is kept) and removed when the last kept gateway has its default route
//     back.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "disk_guard.h"
#include "gateway_state.h"
#include "system/helper_configuration.h"
#include "system/helper_protocol.h"

namespace nestiva_helper {

class HelperServer {
public:
    explicit HelperServer(pcsystem::HelperConfiguration configuration);
    ~HelperServer();

    // Binds the socket; false with the reason logged.
    bool Start();
    // Serves until stop is set (checked at least every 200 ms).
    void Run(const std::atomic<bool>& stop);

private:
    struct Connection {
        int fd;
        pcsystem::helper::FrameDecoder decoder;
    };
    struct Outcome {
        std::vector<std::uint8_t> answer;  // the whole answer frame
        bool close = false;
        std::function<void()> after;  // carried out once the answer is sent
    };

    void Accept();
    // False when the connection must close.
    bool Serve(Connection& connection);
    Outcome Handle(const pcsystem::helper::Frame& frame);
    Outcome Answer(const pcsystem::helper::Frame& frame, std::int32_t status,
                   const std::vector<std::uint8_t>& body = {});

    std::int32_t ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows);
    std::int32_t DeleteRoute(const MIB_IPFORWARDROW& row);
    std::int32_t AddRoute(const MIB_IPFORWARDROW& row);
    void HoldLanOnlyRule();
    std::function<void()> PowerAction(const char* what);
    std::int32_t SetClock(std::int64_t seconds);
    std::int32_t TerminateCustomerProcess(pid_t process);
    std::int32_t AutoStart(bool on);

    pcsystem::HelperConfiguration configuration_;
    GatewayState gateways_;
    DiskGuard diskGuard_;
    unsigned failRouteAdd_;
    bool ruleHeld_ = false;
    int listener_ = -1;
    std::vector<Connection> connections_;
};

void Log(const std::string& line);

}  // namespace nestiva_helper
