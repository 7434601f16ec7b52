// The security policy over the registry stand-in and the recording PC: every option's values,
// the lifted state, the record's bytes and the auto-start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "ClientFolder.h"
#include "policy/SecurityPolicy.h"
#include "registry/winreg.h"
#include "system/recorded_calls.h"
#include "system/recording_system.h"

namespace {

const char* const kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
const char* const kSystem = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

struct Watched {
    HKEY root;
    const char* key;
    const char* name;
};

// Every value the policy may write, short-named by its value name (zone 3 as "1803").
std::vector<Watched> WatchedValues() {
    std::vector<Watched> values;
    for (const char* name :
         {"NoDesktop", "NoTrayContextMenu", "NoSetTaskBar", "NoMovingBands", "NoCloseDragDropBands",
          "NoClose", "NoRun", "NoFind", "NoWindowsUpdate", "NoLogOff", "NoCommonsGroups",
          "NoSetFolders", "NoViewContextMenu", "NoNethood", "NoComputersNearMe", "NoEntireNetwork",
          "NoControlPanel"})
        values.push_back({HKEY_CURRENT_USER, kExplorer, name});
    values.push_back({HKEY_CURRENT_USER,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\WinOldApp",
                      "NoRealMode"});
    values.push_back({HKEY_CURRENT_USER,
                      "Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions",
                      "NoBrowserOptions"});
    for (const char* name :
         {"Security_options_edit", "Security_HKLM_only", "Security_zones_map_edit"})
        values.push_back(
            {HKEY_LOCAL_MACHINE,
             "software\\Policies\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", name});
    values.push_back(
        {HKEY_LOCAL_MACHINE,
         "software\\Policies\\Microsoft\\Internet Explorer\\Infodelivery\\Restrictions",
         "NoJITSetup"});
    values.push_back({HKEY_USERS,
                      "S-1-5-21-7-500\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
                      "Settings\\Zones\\3",
                      "1803"});
    for (const char* name : {"DisableRegistryTools", "DisableChangePassword",
                             "DisableLockWorkstation", "DisableTaskMgr", "DisableCMD"})
        values.push_back({HKEY_CURRENT_USER, kSystem, name});
    values.push_back({HKEY_LOCAL_MACHINE,
                      "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
                      "AutoAdminLogon"});
    values.push_back(
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\run", "Nestiva"});
    values.push_back(
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\run", "Haldwatch"});
    values.push_back({HKEY_LOCAL_MACHINE,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\runservices", "Nestiva"});
    return values;
}

// name -> "1", "0", "sz:..." for every value present; Run values are named "run:NAME".
std::map<std::string, std::string> Present() {
    std::map<std::string, std::string> found;
    for (const auto& value : WatchedValues()) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(value.root, value.key, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        DWORD type = 0, size = 512;
        BYTE data[512] = {};
        if (RegQueryValueEx(key, value.name, nullptr, &type, data, &size) == ERROR_SUCCESS) {
            std::string name = value.name;
            if (std::string(value.key).find("\\run") != std::string::npos)
                name = (std::string(value.key).find("runservices") != std::string::npos
                            ? "runservices:"
                            : "run:") +
                       name;
            std::string text;
            if (type == REG_DWORD) {
                DWORD number = 0;
                std::memcpy(&number, data, sizeof number);
                text = std::to_string(number);
            } else {
                text = "sz:" + std::string(reinterpret_cast<char*>(data));
            }
            found[name] = text;
        }
        RegCloseKey(key);
    }
    return found;
}

class SecurityPolicyTest : public ::testing::Test {
protected:
    SecurityPolicyTest() { policy_.m_strAdminHive = "S-1-5-21-7-500"; }
    ClientFolder folder_;
    pcsystem::ScopedRecordingSystem pc_;
    CSecurityPolicy policy_;
};

TEST_F(SecurityPolicyTest, EachOptionWritesExactlyItsValuesOnNt) {
    // Enforcing with no option set: what stays written as 0.
    const std::map<std::string, std::string> lifted = {{"NoComputersNearMe", "0"},
                                                       {"NoEntireNetwork", "0"},
                                                       {"1803", "0"},
                                                       {"AutoAdminLogon", "sz:0"}};
    const std::map<UINT, std::map<std::string, std::string>> extra = {
        {61212, {{"NoDesktop", "1"}}},
        {61213, {}},  // overruled by 61225
        {61214, {{"NoSetTaskBar", "1"}}},
        {61215, {{"NoMovingBands", "1"}}},
        {61216, {{"NoCloseDragDropBands", "1"}}},
        {61217, {{"NoClose", "1"}}},
        {61218, {{"NoRun", "1"}}},
        {61219, {{"NoFind", "1"}}},
        {61220, {{"NoWindowsUpdate", "1"}}},
        {61221, {{"NoLogOff", "1"}}},
        {61222, {{"NoCommonsGroups", "1"}}},
        {61223, {{"NoSetFolders", "1"}}},
        {61224, {}},  // 9x only
        {61225, {{"NoViewContextMenu", "1"}, {"NoTrayContextMenu", "1"}}},
        {61273, {{"NoComputersNearMe", "1"}, {"NoEntireNetwork", "1"}}},
        {61226, {{"NoBrowserOptions", "1"}}},
        {61227, {{"Security_options_edit", "1"}}},
        {61228, {{"Security_zones_map_edit", "1"}}},
        {61229, {{"Security_HKLM_only", "1"}}},
        {61230, {{"NoJITSetup", "1"}}},
        {61231, {{"1803", "3"}}},
        {61232, {{"DisableRegistryTools", "1"}}},
        {61233, {{"DisableChangePassword", "1"}}},
        {61234, {{"DisableLockWorkstation", "1"}}},
        {61235, {{"DisableTaskMgr", "1"}}},
        {61236, {{"DisableCMD", "1"}}},
        {61237, {{"AutoAdminLogon", "sz:1"}}},
        {61238, {{"NoControlPanel", "1"}}},
        {61239, {}},
        {61240, {}},
        {61241, {}},
        {61242, {}},
    };
    std::size_t count = 0;
    CSecurityPolicy::Options(count);
    ASSERT_EQ(extra.size() + 1, count);  // 61243 below
    for (const auto& [id, values] : extra) {
        policy_.m_ShellOption = ShellOption{{0, 0, 0, 0}};
        policy_.SetOption(id);
        policy_.Apply(true, true);
        auto expected = lifted;
        for (const auto& [name, value] : values) expected[name] = value;
        EXPECT_EQ(Present(), expected) << id;
    }

    // Auto-start: the Run values, only while enforcing; lifting leaves them.
    policy_.m_ShellOption = ShellOption{{0, 0, 0, 0}};
    policy_.SetOption(61243);
    policy_.Apply(true, true);
    auto found = Present();
    ASSERT_TRUE(found.count("run:Nestiva"));
    const std::string self = found["run:Nestiva"].substr(3);
    EXPECT_EQ(found["runservices:Nestiva"], "sz:" + self + " -o");
    EXPECT_EQ(found["run:Haldwatch"], "sz:C:\\System32\\Haldwatch.exe");
    policy_.m_ShellOption = ShellOption{};
    policy_.Apply(true, true);
    policy_.Apply(false, true);
    auto afterExit = lifted;
    afterExit["run:Nestiva"] = "sz:" + self;
    afterExit["run:Haldwatch"] = "sz:C:\\System32\\Haldwatch.exe";
    afterExit["runservices:Nestiva"] = "sz:" + self + " -o";
    EXPECT_EQ(Present(), afterExit);

    // The helper heard each browser word and auto-start.
    auto requests = pc_->Requests();
    EXPECT_EQ(requests.back(), "BrowserPolicy 0x00");
    EXPECT_NE(std::find(requests.begin(), requests.end(), "BrowserPolicy 0x0e"), requests.end());
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "AutoStart 1"), 2);
}

TEST_F(SecurityPolicyTest, RecordBytesDefaultsAndReEnable) {
    const std::string cfg = folder_.Path("nestiva.cfg");
    // A first start: no section, the defaults, and NeedReEnable counts as 1.
    policy_.Load(cfg);
    EXPECT_EQ(policy_.m_ShellOption.Option[0], 0x3856u);
    EXPECT_EQ(policy_.m_ShellOption.Option[1], 0x0Eu);
    EXPECT_EQ(policy_.m_ShellOption.Option[2], 0x7C5Fu);
    EXPECT_TRUE(policy_.NeedReEnable(cfg));
    EXPECT_TRUE(policy_.SystemKeysLocked(cfg));
    policy_.SetNeedReEnable(false, cfg);
    policy_.Save(cfg);
    EXPECT_EQ(folder_.Take("nestiva.cfg"),
              "[Security]\r\nNeedReEnable=0\r\nShellOption=563800000E0000005F7C00000000000077\r\n");
    EXPECT_FALSE(policy_.NeedReEnable(cfg));

    // A damaged record counts as missing.
    folder_.Put("nestiva.cfg", "[Security]\r\nShellOption=563800000E0000005F7C00000000000078\r\n");
    policy_.m_ShellOption = ShellOption{{1, 2, 3, 4}};
    policy_.Load(cfg);
    EXPECT_EQ(policy_.m_ShellOption.Option[2], 0x7C5Fu);
    // Word 3 is written back as read.
    policy_.m_ShellOption = ShellOption{{0, 0, 0, 0x1234}};
    policy_.Save(cfg);
    CSecurityPolicy again;
    again.Load(cfg);
    EXPECT_EQ(again.m_ShellOption.Option[3], 0x1234u);
    EXPECT_FALSE(again.SystemKeysLocked(cfg));
}

TEST_F(SecurityPolicyTest, KeysAutoRunAndKeyboardDriver) {
    pcsystem::ClearRecordedCalls();
    policy_.LockSystemKeys(true);
    EXPECT_TRUE(pc_->Grabbed());
    policy_.LockSystemKeys(false);  // on NT the grab stays with the desktop hook
    auto calls = pcsystem::RecordedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SystemParametersInfo 97 1"), calls.end());
    EXPECT_EQ(calls.back(), "SystemParametersInfo 97 0");

    policy_.RegisterAutoRun(true);
    EXPECT_EQ(Present().count("runservices:Nestiva"), 1u);
    policy_.RegisterAutoRun(false);
    EXPECT_EQ(Present().count("run:Nestiva") + Present().count("run:Haldwatch") +
                  Present().count("runservices:Nestiva"),
              0u);
    auto requests = pc_->Requests();
    EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
              (std::vector<std::string>{"AutoStart 1", "AutoStart 0"}));

    const char* sysProtect = "System\\CurrentControlSet\\Services\\VxD\\SysProtect";
    policy_.RegisterKeyboardVxD(true);
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, sysProtect, "StaticVxD"), "cvxdkeyb.vxd");
    policy_.RegisterKeyboardVxD(false);
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, sysProtect, "StaticVxD", "gone"), "gone");
}

TEST(SecurityPolicyBootKeys, LineRewrites) {
    struct Case {
        const char* before;
        int value;
        const char* after;
    } cases[] = {
        {"[Options]\nBootKeys=1 ; keys\nLogo=0\n", 0, "[Options]\nBOOTKEYS=0;      \nLogo=0\n"},
        {"[Options]\nbootkeys=1\n", 0, "[Options]\nBOOTKEYS=0\n"},
        {"[Options]\n", 1, "[Options]\nBOOTKEYS=1\n"},
        {"[Options]\nbootkeys=1;abc", 0, "[Options]\nBOOTKEYS=0;ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSecurityPolicy::RewriteBootKeys(c.before, c.value), c.after) << c.before;
}

}  // namespace
