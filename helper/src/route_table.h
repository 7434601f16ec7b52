// The kernel's IPv4 routes of the main table over rtnetlink, as Windows route rows.
#pragma once

#include <string>
#include <vector>

#include "system/ip_helper.h"

namespace nestiva_helper {

// Each call returns 0 or an errno value.
int ReadKernelRoutes(std::vector<MIB_IPFORWARDROW>& rows);
int DeleteKernelRoute(const MIB_IPFORWARDROW& row);
int AddKernelRoute(const MIB_IPFORWARDROW& row);

// The networks the routes other than the default ones reach, as "10.0.0.0/24" texts: what
// stays reachable while the PC is LAN only.
std::vector<std::string> LanNetworks(const std::vector<MIB_IPFORWARDROW>& rows);

}  // namespace nestiva_helper
