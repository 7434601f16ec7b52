// The facilities the privileged helper carries out: route rows, power, the customer's folders
// and programs. The Linux back-end of each, over one connection to the helper.
#pragma once

#include <string>

#include "system/backends.h"
#include "system/helper_client.h"

namespace pcsystem {

class HelperSystem : public RouteBackend,
                     public PowerBackend,
                     public CustomerBackend,
                     public LockdownBackend {
public:
    explicit HelperSystem(std::string socketPath = helper::DefaultHelperSocket(),
                          int timeoutMs = 5000);

    DWORD ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows) override;
    DWORD DeleteRoute(const MIB_IPFORWARDROW& row) override;
    DWORD AddRoute(const MIB_IPFORWARDROW& row) override;
    bool PowerOff() override;
    bool Reboot() override;
    bool SetClock(std::int64_t seconds) override;
    EmptyResult Empty(CustomerFolder kind) override;
    long Launch(const std::vector<std::string>& arguments, const std::string& folder) override;
    int Terminate(DWORD process) override;
    int BrowserPolicy(DWORD browserOptions) override;
    int AutoStart(bool on) override;
    int DiskGuard(DWORD code, const std::vector<std::uint8_t>& filter) override;

    helper::HelperClient& Client() { return client_; }

private:
    helper::HelperClient client_;
};

// Installs a HelperSystem on the given socket for routes, power and the customer's folders
// and programs for the life of a test.
class ScopedHelperSystem {
public:
    explicit ScopedHelperSystem(const std::string& socketPath);
    ~ScopedHelperSystem();
    ScopedHelperSystem(const ScopedHelperSystem&) = delete;
    ScopedHelperSystem& operator=(const ScopedHelperSystem&) = delete;
};

// The Windows error of a helper status (an errno value).
DWORD WindowsErrorOf(int status);

}  // namespace pcsystem
