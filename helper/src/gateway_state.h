// The default routes the helper took out for LAN-only use, kept in the state folder so that
// "internet on" can bring them back even after the host-route row is gone or the helper
// restarted.
//
// (1) A default route deleted from the kernel is written here before the delete is answered.
// (2) It leaves only when a default route through the same gateway is added again.
// (3) The file is replaced atomically (write, fsync, rename).
#pragma once

#include <string>
#include <vector>

#include "system/ip_helper.h"

namespace nestiva_helper {

class GatewayState {
public:
    explicit GatewayState(std::string folder);

    // False when the file exists and cannot be read.
    bool Load();
    const std::vector<MIB_IPFORWARDROW>& Parked() const { return parked_; }
    bool IsParked(DWORD gateway) const;
    // 0 or an errno value from writing the file.
    int Park(const MIB_IPFORWARDROW& defaultRoute);
    int Unpark(DWORD gateway);

private:
    int Save();

    std::string path_;
    std::vector<MIB_IPFORWARDROW> parked_;
};

}  // namespace nestiva_helper
