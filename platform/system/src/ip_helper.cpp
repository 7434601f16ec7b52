#include "system/ip_helper.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "system/backends.h"

DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, PULONG size, BOOL order) {
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    std::vector<MIB_IPFORWARDROW> rows;
    if (DWORD error = pcsystem::CurrentRouteBackend().ReadRoutes(rows); error != NO_ERROR)
        return error;
    if (order) {
        // Sorted as numbers in host order, as the Windows table sorts them.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(ntohl(a.dwForwardDest), ntohl(a.dwForwardMask),
                                   a.dwForwardPolicy, ntohl(a.dwForwardNextHop)) <
                   std::make_tuple(ntohl(b.dwForwardDest), ntohl(b.dwForwardMask),
                                   b.dwForwardPolicy, ntohl(b.dwForwardNextHop));
        });
    }
    ULONG needed = IpForwardTableSize(rows.size());
    if (table == nullptr || *size < needed) {
        *size = needed;
        return ERROR_INSUFFICIENT_BUFFER;
    }
    table->dwNumEntries = static_cast<DWORD>(rows.size());
    if (!rows.empty()) std::memcpy(table->table, rows.data(), rows.size() * sizeof rows[0]);
    return rows.empty() ? ERROR_NO_DATA : NO_ERROR;
}

DWORD DeleteIpForwardEntry(PMIB_IPFORWARDROW row) {
    if (row == nullptr) return ERROR_INVALID_PARAMETER;
    return pcsystem::CurrentRouteBackend().DeleteRoute(*row);
}

DWORD SetIpForwardEntry(PMIB_IPFORWARDROW row) {
    if (row == nullptr) return ERROR_INVALID_PARAMETER;
    return pcsystem::CurrentRouteBackend().AddRoute(*row);
}
