// The agent's route switch through the real helper, in a network namespace of the test's own
// with a default route and thirty more; failures land in nestout.txt.
#include <gtest/gtest.h>

#include "ClientFolder.h"
#include "system/helper_system.h"
#include "system_testing/helper_process.h"
#include "utility/SysUtility.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class AgentRouteSwitch : public testing::Test {
protected:
    ClientFolder pc;
    system_testing::TestFolder helperFolder;
    std::unique_ptr<system_testing::NetworkNamespace> net;
    std::unique_ptr<system_testing::HelperProcess> helper;
    std::unique_ptr<pcsystem::ScopedHelperSystem> system;
    CSysUtility utility;

    void SetUp() override {
        if (!system_testing::IsRoot()) GTEST_SKIP() << "needs root for a network namespace";
        net = std::make_unique<system_testing::NetworkNamespace>();
        if (!net->Ok()) GTEST_SKIP() << "network namespaces are not available here";
        ASSERT_EQ(net->Ip({"route", "add", "default", "via", "10.77.0.1", "dev", "lan0"}), 0);
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(net->Ip({"route", "add", "10.81." + std::to_string(i) + ".0/24", "via",
                               "10.77.0.1"}),
                      0);
        utility.SetProgramFolder(pc.folder);
        ASSERT_TRUE(utility.LoadSettings());
    }

    void StartHelper(const std::string& sections = {}) {
        system_testing::HelperProcess::Options options;
        options.kioskUser = "65534";
        options.prefix = net->Prefix();
        options.sections = sections;
        helper = std::make_unique<system_testing::HelperProcess>(NESTIVA_HELPER_PATH,
                                                                 helperFolder.Path(), options);
        ASSERT_TRUE(helper->Start()) << helper->Log();
        system = std::make_unique<pcsystem::ScopedHelperSystem>(helper->Socket());
    }

    bool LanOnly() const {
        const std::string routes = net->Routes();
        return !Has(routes, "default") && Has(routes, "0.0.0.0 via 10.77.0.1 dev lan0");
    }
    bool Internet() const {
        const std::string routes = net->Routes();
        return Has(routes, "default via 10.77.0.1 dev lan0") && !Has(routes, "0.0.0.0 via");
    }
};

TEST_F(AgentRouteSwitch, LanOnlyAndInternetEachTwice) {
    StartHelper();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(utility.SetInternetRoute(FALSE), 0);
        EXPECT_TRUE(LanOnly()) << net->Routes();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(utility.SetInternetRoute(TRUE), 0);
        EXPECT_TRUE(Internet()) << net->Routes();
    }
    EXPECT_FALSE(std::filesystem::exists(pc.Path("nestout.txt")));
}

TEST_F(AgentRouteSwitch, AFailedReAddKeepsTheRouteAndIsLogged) {
    timekeeping::ClockGuard clock(1798597445);  // 2026-12-30 10:24:05 in Shanghai
    StartHelper("[Test]\nfail_route_add = 1\n");
    EXPECT_EQ(utility.SetInternetRoute(FALSE), -4);
    EXPECT_TRUE(Internet()) << net->Routes();
    EXPECT_EQ(pc.Take("nestout.txt"),
              "10:24:05 12/30/26\tIPHLPAPI: error exec func SetIpForwardEntry error\n");
}

TEST_F(AgentRouteSwitch, WithoutTheHelperTheTableCannotBeReadAndNothingChanges) {
    StartHelper();
    system.reset();
    helper->Stop();
    system = std::make_unique<pcsystem::ScopedHelperSystem>(helper->Socket());
    EXPECT_EQ(utility.SetInternetRoute(FALSE), -2);
    EXPECT_TRUE(Internet()) << net->Routes();
    EXPECT_TRUE(Has(pc.Take("nestout.txt"), "\tIPHLPAPI: error exec func GetIpForwardTableProc\n"));
}

}  // namespace
