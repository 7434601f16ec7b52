#include "gateway_state.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace nestiva_helper {

GatewayState::GatewayState(std::string folder) : path_(std::move(folder) + "/gateways") {}

bool GatewayState::Load() {
    parked_.clear();
    std::ifstream file(path_);
    if (!file) return errno == ENOENT;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string gateway;
        DWORD ifIndex = 0;
        DWORD metric = 0;
        if (!(fields >> gateway >> ifIndex >> metric)) continue;
        in_addr address{};
        if (::inet_pton(AF_INET, gateway.c_str(), &address) != 1) continue;
        MIB_IPFORWARDROW row{};
        row.dwForwardNextHop = address.s_addr;
        row.dwForwardIfIndex = ifIndex;
        row.dwForwardMetric1 = metric;
        row.dwForwardType = MIB_IPROUTE_TYPE_INDIRECT;
        row.dwForwardProto = MIB_IPPROTO_NETMGMT;
        row.dwForwardMetric2 = row.dwForwardMetric3 = row.dwForwardMetric4 = row.dwForwardMetric5 =
            0xFFFFFFFF;
        parked_.push_back(row);
    }
    return true;
}

bool GatewayState::IsParked(DWORD gateway) const {
    return std::any_of(parked_.begin(), parked_.end(),
                       [&](const auto& row) { return row.dwForwardNextHop == gateway; });
}

int GatewayState::Park(const MIB_IPFORWARDROW& defaultRoute) {
    if (IsParked(defaultRoute.dwForwardNextHop)) return 0;
    MIB_IPFORWARDROW row = defaultRoute;
    row.dwForwardDest = 0;
    row.dwForwardMask = 0;
    parked_.push_back(row);
    return Save();
}

int GatewayState::Unpark(DWORD gateway) {
    auto end = std::remove_if(parked_.begin(), parked_.end(),
                              [&](const auto& row) { return row.dwForwardNextHop == gateway; });
    if (end == parked_.end()) return 0;
    parked_.erase(end, parked_.end());
    return Save();
}

int GatewayState::Save() {
    std::string text;
    for (const auto& row : parked_) {
        in_addr address{};
        address.s_addr = row.dwForwardNextHop;
        char gateway[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address, gateway, sizeof gateway);
        text += std::string(gateway) + " " + std::to_string(row.dwForwardIfIndex) + " " +
                std::to_string(row.dwForwardMetric1) + "\n";
    }
    std::string temporary = path_ + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(fd) == 0;
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    ::close(fd);
    if (error == 0 && ::rename(temporary.c_str(), path_.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

}  // namespace nestiva_helper
