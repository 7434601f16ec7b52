// The IP route rows of the PC, in the shape of the Windows IP helper calls. Addresses are
// 32-bit values in network byte order, as inet_addr gives them.
//
// Only the default routes and their host-route form (destination 0.0.0.0 with mask 0.0.0.0
// or 255.255.255.255) can be deleted and added: that is all the LAN-only switch needs, and
// the privileged helper refuses any other row.
#pragma once

#include <cstddef>

#include "base/win_errors.h"
#include "base/win_types.h"

struct MIB_IPFORWARDROW {
    DWORD dwForwardDest;
    DWORD dwForwardMask;
    DWORD dwForwardPolicy;
    DWORD dwForwardNextHop;
    DWORD dwForwardIfIndex;
    DWORD dwForwardType;  // 3 direct, 4 through a gateway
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

inline constexpr std::size_t ANY_SIZE = 1;

struct MIB_IPFORWARDTABLE {
    DWORD dwNumEntries;
    MIB_IPFORWARDROW table[ANY_SIZE];
};
using PMIB_IPFORWARDTABLE = MIB_IPFORWARDTABLE*;
using PULONG = ULONG*;

// The bytes a table of n rows takes: 20 rows are 1,124 bytes.
constexpr ULONG IpForwardTableSize(std::size_t rows) {
    return static_cast<ULONG>(offsetof(MIB_IPFORWARDTABLE, table) +
                              rows * sizeof(MIB_IPFORWARDROW));
}

inline constexpr DWORD NO_ERROR = 0;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_NO_DATA = 232;
inline constexpr DWORD ERROR_NOT_FOUND = 1168;
inline constexpr DWORD ERROR_OBJECT_ALREADY_EXISTS = 5010;

inline constexpr DWORD MIB_IPROUTE_TYPE_DIRECT = 3;
inline constexpr DWORD MIB_IPROUTE_TYPE_INDIRECT = 4;
inline constexpr DWORD MIB_IPPROTO_NETMGMT = 3;

// Fills the table when *size is large enough, else sets *size to the bytes needed and returns
// ERROR_INSUFFICIENT_BUFFER (a null table asks for the size). The table may grow between the
// two calls: a caller that gets ERROR_INSUFFICIENT_BUFFER again simply asks again.
// order: rows sorted by destination, mask, policy and next hop.
DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, PULONG size, BOOL order);
DWORD DeleteIpForwardEntry(PMIB_IPFORWARDROW row);
// On Windows this replaces a route; the system only uses it to put back a row it has just
// deleted, so here it creates the row as given, and succeeds when the same row (destination,
// mask, next hop) is there already.
DWORD SetIpForwardEntry(PMIB_IPFORWARDROW row);
