// The security policy and the disk guard as the frame runs them: the first start applies the
// defaults, the administrator's exit lifts them.
#include "AgentFixture.h"
#include "agent/MainFrame.h"
#include "agent/PolicyParts.h"
#include "profile/private_profile.h"
#include "registry/registry.h"

namespace {

const char* const kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
const char* const kSysProtect = "System\\CurrentControlSet\\Services\\VxD\\SysProtect";

class PolicyInFrame : public client_testing::AgentTest {
protected:
    PolicyInFrame() {
        runtime = folder.Path("run");
        ::setenv("NESTIVA_RUNTIME", runtime.c_str(), 1);
    }
    ~PolicyInFrame() override { ::unsetenv("NESTIVA_RUNTIME"); }
    std::string NeedReEnable() {
        return GetPrivateProfileString("Security", "NeedReEnable", "missing", 8,
                                       utility.SettingsPath().c_str());
    }
    std::string runtime;
};

TEST_F(PolicyInFrame, TheFirstStartAppliesAndTheAdministratorsExitLifts) {
    PolicyParts policy(utility);
    policy.Load();
    ClientParts policyParts(nullptr, &policy);
    ASSERT_EQ(NeedReEnable(), "missing");
    auto frame = std::make_unique<CMainFrame>(utility, policyParts);
    ASSERT_TRUE(frame->OnCreate());
    utility.m_pParts = &policyParts;
    // The record's defaults are on: 61214 among them.
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, kExplorer, "NoSetTaskBar", 9), 1u);
    EXPECT_EQ(NeedReEnable(), "0");
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kSysProtect, "StaticVxD"), "cvxdkeyb.vxd");
    auto requests = pc->Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "BrowserPolicy 0x0e"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "DiskGuard 0x84000004 0"),
              requests.end());

    utility.m_bExit = 1;
    frame.reset();
    utility.m_pParts = &parts;
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, kExplorer, "NoSetTaskBar", 9), 9u);
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, kExplorer, "NoEntireNetwork", 9), 0u);
    EXPECT_EQ(NeedReEnable(), "1");
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kSysProtect, "StaticVxD", "gone"), "gone");
    requests = pc->Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "BrowserPolicy 0x00"), 1);
    EXPECT_NE(std::find(requests.begin(), requests.end(), "DiskGuard 0x00000000 0"),
              requests.end());

    // The next start applies them again.
    auto again = std::make_unique<CMainFrame>(utility, policyParts);
    ASSERT_TRUE(again->OnCreate());
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, kExplorer, "NoSetTaskBar", 9), 1u);
    again.reset();
    EXPECT_EQ(NeedReEnable(), "1");
}

}  // namespace
