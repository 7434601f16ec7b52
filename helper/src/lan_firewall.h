// While the PC is LAN only, an nftables table drops the customer's traffic to destinations
// outside the LAN's networks, so a DHCP renewal that brings a default route back gives the
// customer no internet. The table is "inet nestiva"; nothing else of the rule set is touched.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace nestiva_helper {

// 0, or -1 when nft could not apply it (the route switch still holds).
int ApplyLanOnlyRule(uid_t customer, const std::vector<std::string>& lanNetworks);
int RemoveLanOnlyRule();

}  // namespace nestiva_helper
