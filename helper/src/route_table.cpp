#include "route_table.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

namespace nestiva_helper {
namespace {

constexpr DWORD kUnusedMetric = 0xFFFFFFFF;

class NetlinkSocket {
public:
    NetlinkSocket() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~NetlinkSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

struct RouteRequest {
    nlmsghdr header;
    rtmsg route;
    char attributes[128];
};

void AddAttribute(RouteRequest& request, unsigned short type, const void* data, std::size_t size) {
    auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&request) +
                                                NLMSG_ALIGN(request.header.nlmsg_len));
    attribute->rta_type = type;
    attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
    std::memcpy(RTA_DATA(attribute), data, size);
    request.header.nlmsg_len =
        NLMSG_ALIGN(request.header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);
}

int PrefixOf(DWORD mask) { return std::popcount(ntohl(mask)); }

DWORD MaskOf(int prefix) { return prefix == 0 ? 0 : htonl(0xFFFFFFFFu << (32 - prefix)); }

// Sends one request and reads answers until the end of a dump or the acknowledgement.
// onRoute is called for each route message of a dump.
template <class OnRoute>
int Exchange(RouteRequest& request, OnRoute onRoute) {
    NetlinkSocket socket;
    if (socket.fd() < 0) return errno;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    request.header.nlmsg_seq = 1;
    if (::sendto(socket.fd(), &request, request.header.nlmsg_len, 0,
                 reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
        return errno;
    alignas(nlmsghdr) char buffer[32768];
    for (;;) {
        ssize_t size = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (size < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        int length = static_cast<int>(size);
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, length);
             message = NLMSG_NEXT(message, length)) {
            if (message->nlmsg_type == NLMSG_DONE) return 0;
            if (message->nlmsg_type == NLMSG_ERROR) {
                auto* error = static_cast<nlmsgerr*>(NLMSG_DATA(message));
                return -error->error;  // 0 is the acknowledgement
            }
            if (message->nlmsg_type == RTM_NEWROUTE) onRoute(message);
        }
    }
}

MIB_IPFORWARDROW RowOf(nlmsghdr* message) {
    auto* route = static_cast<rtmsg*>(NLMSG_DATA(message));
    MIB_IPFORWARDROW row{};
    row.dwForwardMask = MaskOf(route->rtm_dst_len);
    row.dwForwardProto = route->rtm_protocol == RTPROT_KERNEL ? 2 : MIB_IPPROTO_NETMGMT;
    row.dwForwardType = MIB_IPROUTE_TYPE_DIRECT;
    row.dwForwardMetric2 = row.dwForwardMetric3 = row.dwForwardMetric4 = row.dwForwardMetric5 =
        kUnusedMetric;
    DWORD source = 0;
    int length = static_cast<int>(RTM_PAYLOAD(message));
    for (auto* attribute = RTM_RTA(route); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        auto value = [&] {
            DWORD v = 0;
            std::memcpy(&v, RTA_DATA(attribute), sizeof v);
            return v;
        };
        switch (attribute->rta_type) {
            case RTA_DST:
                row.dwForwardDest = value();
                break;
            case RTA_GATEWAY:
                row.dwForwardNextHop = value();
                row.dwForwardType = MIB_IPROUTE_TYPE_INDIRECT;
                break;
            case RTA_OIF:
                row.dwForwardIfIndex = value();
                break;
            case RTA_PRIORITY:
                row.dwForwardMetric1 = value();
                break;
            case RTA_PREFSRC:
                source = value();
                break;
            default:
                break;
        }
    }
    if (row.dwForwardType == MIB_IPROUTE_TYPE_DIRECT) row.dwForwardNextHop = source;
    return row;
}

RouteRequest Request(unsigned short type, unsigned short flags) {
    RouteRequest request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = static_cast<unsigned short>(NLM_F_REQUEST | flags);
    request.route.rtm_family = AF_INET;
    request.route.rtm_table = RT_TABLE_MAIN;
    return request;
}

RouteRequest Change(unsigned short type, unsigned short flags, const MIB_IPFORWARDROW& row) {
    RouteRequest request = Request(type, static_cast<unsigned short>(NLM_F_ACK | flags));
    request.route.rtm_dst_len = static_cast<unsigned char>(PrefixOf(row.dwForwardMask));
    request.route.rtm_protocol = RTPROT_STATIC;
    request.route.rtm_scope = RT_SCOPE_UNIVERSE;
    request.route.rtm_type = RTN_UNICAST;
    if (row.dwForwardMask != 0) AddAttribute(request, RTA_DST, &row.dwForwardDest, 4);
    if (row.dwForwardNextHop != 0) AddAttribute(request, RTA_GATEWAY, &row.dwForwardNextHop, 4);
    if (row.dwForwardIfIndex != 0) AddAttribute(request, RTA_OIF, &row.dwForwardIfIndex, 4);
    if (row.dwForwardMetric1 != 0 && row.dwForwardMetric1 != kUnusedMetric)
        AddAttribute(request, RTA_PRIORITY, &row.dwForwardMetric1, 4);
    return request;
}

}  // namespace

int ReadKernelRoutes(std::vector<MIB_IPFORWARDROW>& rows) {
    rows.clear();
    RouteRequest request = Request(RTM_GETROUTE, NLM_F_DUMP);
    return Exchange(request, [&](nlmsghdr* message) {
        auto* route = static_cast<rtmsg*>(NLMSG_DATA(message));
        if (route->rtm_family == AF_INET && route->rtm_table == RT_TABLE_MAIN &&
            route->rtm_type == RTN_UNICAST)
            rows.push_back(RowOf(message));
    });
}

int DeleteKernelRoute(const MIB_IPFORWARDROW& row) {
    RouteRequest request = Change(RTM_DELROUTE, 0, row);
    request.route.rtm_protocol = 0;  // whoever added it
    return Exchange(request, [](nlmsghdr*) {});
}

int AddKernelRoute(const MIB_IPFORWARDROW& row) {
    RouteRequest request = Change(RTM_NEWROUTE, NLM_F_CREATE | NLM_F_EXCL, row);
    return Exchange(request, [](nlmsghdr*) {});
}

std::vector<std::string> LanNetworks(const std::vector<MIB_IPFORWARDROW>& rows) {
    std::vector<std::string> networks;
    for (const auto& row : rows) {
        if (row.dwForwardDest == 0) continue;
        in_addr address{};
        address.s_addr = row.dwForwardDest & row.dwForwardMask;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address, text, sizeof text);
        std::string network = std::string(text) + "/" + std::to_string(PrefixOf(row.dwForwardMask));
        if (std::find(networks.begin(), networks.end(), network) == networks.end())
            networks.push_back(network);
    }
    return networks;
}

}  // namespace nestiva_helper
