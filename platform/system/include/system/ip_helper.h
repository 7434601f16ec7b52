// The IP route table as the Windows IP Helper calls give it. Addresses are in network byte
// order, as the calls hold them.
#pragma once

#include <memory>

#include "base/win_types.h"

inline constexpr DWORD NO_ERROR = 0;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_NOT_FOUND = 1168;

struct MIB_IPFORWARDROW {
    DWORD dwForwardDest;
    DWORD dwForwardMask;
    DWORD dwForwardPolicy;
    DWORD dwForwardNextHop;
    DWORD dwForwardIfIndex;
    DWORD dwForwardType;
    DWORD dwForwardProto;
    DWORD dwForwardAge;
    DWORD dwForwardNextHopAS;
    DWORD dwForwardMetric1;
    DWORD dwForwardMetric2;
    DWORD dwForwardMetric3;
    DWORD dwForwardMetric4;
    DWORD dwForwardMetric5;
};
using PMIB_IPFORWARDROW = MIB_IPFORWARDROW*;

struct MIB_IPFORWARDTABLE {
    DWORD dwNumEntries;
    MIB_IPFORWARDROW table[1];
};
using PMIB_IPFORWARDTABLE = MIB_IPFORWARDTABLE*;

// The bytes a table of count rows takes.
constexpr ULONG IpForwardTableSize(ULONG count) {
    return static_cast<ULONG>(sizeof(DWORD) + count * sizeof(MIB_IPFORWARDROW));
}

// NO_ERROR, or ERROR_INSUFFICIENT_BUFFER with *size set to the bytes needed (also for a null
// table); sorted by destination when order is TRUE.
DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, ULONG* size, BOOL order);
DWORD DeleteIpForwardEntry(PMIB_IPFORWARDROW route);
// Adds the row (or replaces the row of the same destination, mask and gateway).
DWORD SetIpForwardEntry(PMIB_IPFORWARDROW route);

namespace system_facade {

// What carries out the calls above: the helper on a customer PC, a recording one in tests.
class RouteBackEnd {
public:
    virtual ~RouteBackEnd() = default;
    virtual DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, ULONG* size, BOOL order) = 0;
    virtual DWORD DeleteIpForwardEntry(const MIB_IPFORWARDROW& route) = 0;
    virtual DWORD SetIpForwardEntry(const MIB_IPFORWARDROW& route) = 0;
};

// Null puts back the default back-end.
void SetRouteBackEnd(std::shared_ptr<RouteBackEnd> backEnd);

}  // namespace system_facade
