// Test support: the LAN-only switch over the route-row calls, as the agent runs it, for tests
// and benchmarks of the facades and the helper. Header-only.
#pragma once

#include <vector>

#include "system/ip_helper.h"

namespace system_testing {

// The switch as the agent runs it: the table read with the size it reports (again if it
// grew); every default route (on: every row to 0.0.0.0) deleted and added back in its other
// form; a failed add puts the deleted row back as it was. 0, -2, -3 or -4.
inline int SwitchRoutes(bool on) {
    std::vector<unsigned char> buffer(IpForwardTableSize(20));
    ULONG size = static_cast<ULONG>(buffer.size());
    DWORD error;
    for (;;) {
        error =
            GetIpForwardTable(reinterpret_cast<PMIB_IPFORWARDTABLE>(buffer.data()), &size, TRUE);
        if (error != ERROR_INSUFFICIENT_BUFFER) break;
        buffer.resize(size);
    }
    if (error != NO_ERROR) return -2;
    auto* table = reinterpret_cast<PMIB_IPFORWARDTABLE>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        MIB_IPFORWARDROW row = table->table[i];
        if (row.dwForwardDest != 0 || (!on && row.dwForwardMask != 0)) continue;
        MIB_IPFORWARDROW original = row;
        if (DeleteIpForwardEntry(&row) != NO_ERROR) return -3;
        row.dwForwardMask = on ? 0 : 0xFFFFFFFF;
        if (SetIpForwardEntry(&row) != NO_ERROR) {
            SetIpForwardEntry(&original);
            return -4;
        }
    }
    return 0;
}

}  // namespace system_testing
