// The LAN-only switch through the real helper in a network namespace of the test's own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cerrno>

#include <fstream>
#include <vector>

#include "system/helper_system.h"
#include "system/ip_helper.h"
#include "system_testing/helper_process.h"
#include "system_testing/route_switch.h"

using system_testing::HelperProcess;
using system_testing::NetworkNamespace;
using system_testing::SwitchRoutes;
using system_testing::TestFolder;

namespace {

// A datagram sent from inside the namespace as uid: 0 when it left, else the errno value.
// Nothing leaves the namespace: its only link is the veth pair inside it.
int SendAs(const std::string& space, uid_t uid, const char* address) {
    pid_t child = ::fork();
    if (child == 0) {
        int handle = ::open(("/run/netns/" + space).c_str(), O_RDONLY);
        if (handle < 0 || ::setns(handle, CLONE_NEWNET) != 0) ::_exit(200);
        if (uid != 0 && ::setresuid(uid, uid, uid) != 0) ::_exit(201);
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(9);
        to.sin_addr.s_addr = inet_addr(address);
        char byte = 0;
        ssize_t sent = ::sendto(fd, &byte, 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        ::_exit(sent == 1 ? 0 : (errno & 0x7F));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class RouteSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!system_testing::IsRoot()) GTEST_SKIP() << "needs root for a network namespace";
        namespace_ = std::make_unique<NetworkNamespace>();
        if (!namespace_->Ok()) GTEST_SKIP() << "network namespaces are not available here";
        ASSERT_EQ(namespace_->Ip({"route", "add", "default", "via", "10.77.0.1", "dev", "lan0"}),
                  0);
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(namespace_->Ip({"route", "add", "10.80." + std::to_string(i) + ".0/24", "via",
                                      "10.77.0.1"}),
                      0);
        haveNft_ = system_testing::Run({"nft", "--version"}).find("nftables") != std::string::npos;
    }

    void StartHelper(const std::string& sections = {}) {
        HelperProcess::Options options;
        options.kioskUser = "65534";
        options.prefix = namespace_->Prefix();
        options.sections = sections;
        helper_ = std::make_unique<HelperProcess>(NESTIVA_HELPER_PATH, folder_.Path(), options);
        ASSERT_TRUE(helper_->Start()) << helper_->Log();
        system_ = std::make_unique<pcsystem::ScopedHelperSystem>(helper_->Socket());
    }

    void StopHelper() {
        system_.reset();
        helper_->Stop();
    }

    int Others() const {
        std::string routes = namespace_->Routes();
        int count = 0;
        for (std::size_t at = 0; (at = routes.find("10.80.", at)) != std::string::npos; ++at)
            ++count;
        return count;
    }

    void ExpectLanOnly() {
        std::string routes = namespace_->Routes();
        EXPECT_FALSE(Has(routes, "default")) << routes;
        EXPECT_TRUE(Has(routes, "0.0.0.0 via 10.77.0.1 dev lan0")) << routes;
        EXPECT_EQ(Others(), 30);
        if (haveNft_) {
            std::string rules = system_testing::Run({"ip", "netns", "exec", namespace_->Name(),
                                                     "nft", "list", "table", "inet", "nestiva"});
            EXPECT_TRUE(Has(rules, "skuid 65534")) << rules;
            EXPECT_TRUE(Has(rules, "10.77.0.0/24")) << rules;
        }
    }

    void ExpectInternet() {
        std::string routes = namespace_->Routes();
        EXPECT_TRUE(Has(routes, "default via 10.77.0.1 dev lan0")) << routes;
        EXPECT_FALSE(Has(routes, "0.0.0.0 via")) << routes;
        EXPECT_EQ(Others(), 30);
        if (haveNft_) {
            int status = 0;
            system_testing::Run({"ip", "netns", "exec", namespace_->Name(), "nft", "list", "table",
                                 "inet", "nestiva"},
                                &status);
            EXPECT_NE(status, 0) << "the LAN-only rule outlived the switch";
        }
    }

    TestFolder folder_;
    std::unique_ptr<NetworkNamespace> namespace_;
    std::unique_ptr<HelperProcess> helper_;
    std::unique_ptr<pcsystem::ScopedHelperSystem> system_;
    bool haveNft_ = false;
};

}  // namespace

TEST_F(RouteSwitch, LanOnlyAndInternetEachTwiceWithThirtyMoreRoutes) {
    StartHelper();
    ULONG size = 0;
    EXPECT_EQ(GetIpForwardTable(nullptr, &size, TRUE), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_GE(size, IpForwardTableSize(32));  // more than the 20 rows of a first guess

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(SwitchRoutes(false), 0);
        ExpectLanOnly();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(SwitchRoutes(true), 0);
        ExpectInternet();
    }
}

TEST_F(RouteSwitch, FailedReAddPutsTheDeletedRowBack) {
    StartHelper("[Test]\nfail_route_add = 1\n");
    EXPECT_EQ(SwitchRoutes(false), -4);
    ExpectInternet();
    EXPECT_EQ(SwitchRoutes(false), 0);
    ExpectLanOnly();
}

TEST_F(RouteSwitch, InternetComesBackAfterARestartWithTheRowGone) {
    StartHelper();
    ASSERT_EQ(SwitchRoutes(false), 0);
    StopHelper();
    ASSERT_EQ(namespace_->Ip({"route", "del", "0.0.0.0/32", "via", "10.77.0.1"}), 0);
    std::string routes = namespace_->Routes();
    ASSERT_FALSE(Has(routes, "0.0.0.0")) << routes;

    StartHelper();
    EXPECT_EQ(SwitchRoutes(true), 0);
    ExpectInternet();
    std::ifstream state(folder_.Path() + "/state/gateways");
    std::string left((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_EQ(left, "");
}

TEST_F(RouteSwitch, RowsOtherThanTheDefaultOnesAreRefused) {
    StartHelper();
    MIB_IPFORWARDROW row{};
    row.dwForwardDest = inet_addr("10.80.3.0");
    row.dwForwardMask = inet_addr("255.255.255.0");
    row.dwForwardNextHop = inet_addr("10.77.0.1");
    EXPECT_EQ(DeleteIpForwardEntry(&row), ERROR_ACCESS_DENIED);
    row.dwForwardDest = inet_addr("10.90.0.0");
    EXPECT_EQ(SetIpForwardEntry(&row), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Others(), 30);
}

TEST_F(RouteSwitch, LanOnlyHoldsWhenALeaseBringsTheDefaultRouteBack) {
    if (!haveNft_) GTEST_SKIP() << "nft is not installed";
    StartHelper();
    ASSERT_EQ(SwitchRoutes(false), 0);
    EXPECT_EQ(SendAs(namespace_->Name(), 65534, "10.99.0.1"), ENETUNREACH);
    // A DHCP renewal puts the default route back behind the agent's back.
    ASSERT_EQ(namespace_->Ip({"route", "add", "default", "via", "10.77.0.1", "dev", "lan0"}), 0);
    EXPECT_EQ(SendAs(namespace_->Name(), 65534, "10.99.0.1"), EPERM);
    EXPECT_EQ(SendAs(namespace_->Name(), 65534, "10.80.7.9"), 0);  // the LAN still works
    EXPECT_EQ(SendAs(namespace_->Name(), 65534, "10.77.0.20"), 0);
    EXPECT_EQ(SendAs(namespace_->Name(), 0, "10.99.0.1"), 0);  // only the customer's

    // Internet on with both rows there: one default route, no host row, no rule.
    EXPECT_EQ(SwitchRoutes(true), 0);
    ExpectInternet();
    EXPECT_EQ(SendAs(namespace_->Name(), 65534, "10.99.0.1"), 0);
}
