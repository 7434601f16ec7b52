// The system utility's operations on the PC, against the recording PC of platform/system.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>

#include "ClientFolder.h"
#include "profile/private_profile.h"
#include "system/desktop_hook.h"
#include "system/disk.h"
#include "system/drive_table.h"
#include "system/recorded_calls.h"
#include "system/recording_system.h"
#include "utility/SysUtility.h"

namespace {

DWORD Ip(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

MIB_IPFORWARDROW Route(const char* destination, const char* mask, const char* gateway,
                       DWORD metric) {
    MIB_IPFORWARDROW row{};
    row.dwForwardDest = Ip(destination);
    row.dwForwardMask = Ip(mask);
    row.dwForwardNextHop = Ip(gateway);
    row.dwForwardIfIndex = 2;
    row.dwForwardType = row.dwForwardNextHop ? MIB_IPROUTE_TYPE_INDIRECT : MIB_IPROUTE_TYPE_DIRECT;
    row.dwForwardProto = MIB_IPPROTO_NETMGMT;
    row.dwForwardMetric1 = metric;
    return row;
}

bool Same(const MIB_IPFORWARDROW& a, const MIB_IPFORWARDROW& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<MIB_IPFORWARDROW> Gateways(const std::vector<MIB_IPFORWARDROW>& rows) {
    std::vector<MIB_IPFORWARDROW> found;
    for (const auto& row : rows)
        if (row.dwForwardDest == 0) found.push_back(row);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.dwForwardNextHop < b.dwForwardNextHop; });
    return found;
}

bool Recorded(const std::string& call) {
    const auto calls = pcsystem::RecordedCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class SysUtilityOperations : public testing::Test {
protected:
    ClientFolder folder;
    pcsystem::ScopedRecordingSystem pc;
    CSysUtility utility;
    std::vector<std::pair<std::string, std::string>> warnings;

    void SetUp() override {
        pcsystem::ClearRecordedCalls();
        utility.SetProgramFolder(folder.folder);
        ASSERT_TRUE(utility.LoadSettings());
        utility.SetWarningHandler([this](const std::string& text, const std::string& caption) {
            warnings.emplace_back(text, caption);
        });
    }

    // Two default routes (two gateways) around thirty network routes: more than the 20 rows
    // of the first read.
    static std::vector<MIB_IPFORWARDROW> CafeRoutes() {
        std::vector<MIB_IPFORWARDROW> rows{Route("0.0.0.0", "0.0.0.0", "192.168.0.1", 10)};
        for (int i = 0; i < 30; ++i) {
            const std::string network = "10.1." + std::to_string(i) + ".0";
            rows.push_back(Route(network.c_str(), "255.255.255.0", "0.0.0.0", 1));
        }
        rows.push_back(Route("0.0.0.0", "0.0.0.0", "192.168.1.1", 20));
        return rows;
    }
};

TEST_F(SysUtilityOperations, RouteSwitchWithManyRoutesTurnsDefaultRoutesIntoHostRoutesAndBack) {
    pc->SetRoutes(CafeRoutes());
    const auto original = Gateways(pc->Routes());
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(utility.SetInternetRoute(FALSE), 0);
        const auto lanOnly = Gateways(pc->Routes());
        ASSERT_EQ(lanOnly.size(), 2u);
        for (std::size_t i = 0; i < lanOnly.size(); ++i) {
            MIB_IPFORWARDROW expected = original[i];
            expected.dwForwardMask = 0xFFFFFFFFu;
            EXPECT_TRUE(Same(lanOnly[i], expected)) << pass << " " << i;
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(utility.SetInternetRoute(TRUE), 0);
        const auto internet = Gateways(pc->Routes());
        ASSERT_EQ(internet.size(), 2u);
        for (std::size_t i = 0; i < internet.size(); ++i)
            EXPECT_TRUE(Same(internet[i], original[i])) << pass << " " << i;
    }
    EXPECT_EQ(pc->Routes().size(), 32u);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("nestout.txt")));
}

TEST_F(SysUtilityOperations, AFailedReAddPutsTheDeletedRowBackAsItWas) {
    pc->SetRoutes(CafeRoutes());
    const auto original = Gateways(pc->Routes());
    pc->FailNextAdd(ERROR_GEN_FAILURE);
    timekeeping::ClockGuard clock(1798597445);  // 2026-12-30 10:24:05 in Shanghai
    EXPECT_EQ(utility.SetInternetRoute(FALSE), -4);
    const auto after = Gateways(pc->Routes());
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(Same(after[i], original[i]));
    EXPECT_EQ(folder.Take("nestout.txt"),
              "10:24:05 12/30/26\tIPHLPAPI: error exec func SetIpForwardEntry error\n");
}

// A table that gains a row at each read, as one may while a lease is renewed.
class GrowingRoutes : public pcsystem::RecordingSystem {
public:
    int grows = 0;
    DWORD ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows) override {
        if (grows > 0) {
            --grows;
            auto now = Routes();
            const std::string network = "10.2." + std::to_string(now.size()) + ".0";
            now.push_back(Route(network.c_str(), "255.255.255.0", "0.0.0.0", 1));
            SetRoutes(now);
        }
        return RecordingSystem::ReadRoutes(rows);
    }
};

TEST_F(SysUtilityOperations, ATableThatGrowsIsReadAgainAndOneThatKeepsGrowingChangesNothing) {
    auto routes = std::make_shared<GrowingRoutes>();
    pcsystem::SetRouteBackend(routes);
    routes->SetRoutes(CafeRoutes());
    routes->grows = 2;
    EXPECT_EQ(utility.SetInternetRoute(FALSE), 0);
    EXPECT_EQ(Gateways(routes->Routes())[0].dwForwardMask, 0xFFFFFFFFu);
    EXPECT_TRUE(warnings.empty());

    routes->grows = 100;
    EXPECT_EQ(utility.SetInternetRoute(TRUE), -2);
    EXPECT_EQ(Gateways(routes->Routes())[0].dwForwardMask, 0xFFFFFFFFu);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].second, "警告");
    EXPECT_EQ(warnings[0].first,
              "由于系统设定参数与本程序可能有冲突。\n冲突号：122\n\n请联系软件提供商以获取相应的解"
              "决方案!");
    EXPECT_NE(
        folder.Take("nestout.txt").find("\tIPHLPAPI: error exec func GetIpForwardTableProc\n"),
        std::string::npos);
    pcsystem::SetRouteBackend(nullptr);
}

TEST_F(SysUtilityOperations, AFailedDeleteIsLoggedWithItsOwnTextAndStops) {
    pc->SetRoutes(CafeRoutes());
    pc->FailNextDelete(ERROR_NOT_FOUND);
    EXPECT_EQ(utility.SetInternetRoute(FALSE), -3);
    pc->FailNextDelete(ERROR_NOT_FOUND);
    EXPECT_EQ(utility.SetInternetRoute(TRUE), -3);
    const std::string log = folder.Take("nestout.txt");
    EXPECT_NE(log.find("\tIPHLPAPI:error exec func DeleteIpForwardEntry error\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tIPHLPAPI: error exec func DeleteIpForwardEntry\n"), std::string::npos);
    EXPECT_EQ(Gateways(pc->Routes()).size(), 2u);
}

TEST_F(SysUtilityOperations, DisplayModeIsRecordedRestoredAndCleared) {
    const std::string cfg = folder.Path("nestiva.cfg");
    std::vector<std::array<int, 4>> placements;
    utility.SetFrameHandlers({}, [&](int x, int y, int w, int h) {
        placements.push_back({x, y, w, h});
    });
    const DWORD fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    const std::vector<DEVMODE> modes{
        {fields, 32, 1024, 768, 60}, {fields, 32, 800, 600, 60}, {fields, 32, 640, 480, 60}};
    pc->SetModes(modes, modes[0]);

    // No saved mode: the mode in use is recorded as [Default] Screen.
    utility.RestoreScreen();
    int saved[4] = {};
    ASSERT_TRUE(GetPrivateProfileStruct("Default", "Screen", saved, sizeof saved, cfg.c_str()));
    EXPECT_EQ((std::array<int, 4>{saved[0], saved[1], saved[2], saved[3]}),
              (std::array<int, 4>{32, 1024, 768, 60}));
    EXPECT_NE(folder.Take("nestiva.cfg").find("Screen=2000000000040000000300003C00000063\r\n"),
              std::string::npos)
        << folder.Take("nestiva.cfg");

    // A program left 800x600 behind: the saved mode comes back and the frame covers it.
    pc->SetModes(modes, modes[1]);
    utility.RestoreScreen();
    DEVMODE now{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &now));
    EXPECT_EQ(now.dmPelsWidth, 1024u);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0], (std::array<int, 4>{-2, -2, 1029, 767}));

    // Only the depth differs: nothing changes, the frame stays.
    DEVMODE deeper = modes[0];
    deeper.dmBitsPerPel = 16;
    pc->SetModes(modes, deeper);
    const auto requests = pc->Requests().size();
    utility.ApplyDisplayMode();
    EXPECT_EQ(pc->Requests().size(), requests);
    EXPECT_EQ(placements.size(), 1u);

    // The switch off keeps whatever a program left.
    utility.m_nScreenProp = 0;
    pc->SetModes(modes, modes[2]);
    utility.ApplyDisplayMode();
    EXPECT_EQ(pc->Requests().size(), requests);

    utility.ClearSavedScreen();
    EXPECT_NE(folder.Take("nestiva.cfg").find("Screen=0000000000000000000000000000000000\r\n"),
              std::string::npos);
    ASSERT_TRUE(GetPrivateProfileStruct("Default", "Screen", saved, sizeof saved, cfg.c_str()));
    EXPECT_EQ(saved[0] | saved[1] | saved[2] | saved[3], 0);
}

TEST_F(SysUtilityOperations, PowerCleaningAndDevicesGoThroughTheirFacades) {
    utility.PowerOff();
    utility.Restart();
    utility.CleanTemp();
    utility.CleanIECache();
    EXPECT_EQ(pc->Requests(),
              (std::vector<std::string>{"PowerOff", "Reboot", "Empty 1", "Empty 2"}));
    utility.EnableKeyboardDriver();
    EXPECT_TRUE(Recorded("DeviceIoControl \\\\.\\CVXDKEYB 1"));

    pcsystem::SetDriveTable(pcsystem::DriveTable({{'C', folder.folder, DRIVE_FIXED}}));
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(folder.folder.c_str(), &disk), 0);
    const auto expected = static_cast<long long>(disk.f_bavail * disk.f_frsize / 1024 / 1024);
    const auto free = static_cast<long long>(utility.GetFreeMegabytes());
    EXPECT_GT(free, 0);
    EXPECT_LE(std::llabs(free - expected), 64);  // other tests write meanwhile
    EXPECT_EQ(utility.GetSpecialFolder(CSIDL_WINDOWS), "C:\\");
    pcsystem::SetDriveTable(std::nullopt);
}

TEST_F(SysUtilityOperations, ProgramsRunAsTheCustomerAndOtherTextsAreOpenedForThem) {
    pcsystem::SetDriveTable(pcsystem::DriveTable({{'C', folder.folder, DRIVE_FIXED}}));
    std::filesystem::create_directory(folder.Path("Games"));
    folder.Put("Games/play", "#!/bin/sh\n");
    std::filesystem::permissions(folder.Path("Games/play"), std::filesystem::perms::owner_all);
    folder.Put("readme.txt", "text");
    utility.RunProgram("c:\\games\\PLAY");
    utility.RunProgram("http://192.168.0.2/notice.htm");
    utility.RunProgram("C:\\readme.txt");
    EXPECT_EQ(pc->Requests(),
              (std::vector<std::string>{
                  "Launch " + folder.Path("Games/play") + " | " + folder.Path("Games"),
                  "Launch xdg-open http://192.168.0.2/notice.htm | ",
                  "Launch xdg-open " + folder.Path("readme.txt") + " | "}));
    EXPECT_TRUE(CSysUtility::FileExists("C:\\Games\\play"));
    EXPECT_TRUE(CSysUtility::FileExists("C:\\*.txt"));
    EXPECT_FALSE(CSysUtility::FileExists("C:\\Games\\missing"));
    pcsystem::SetDriveTable(std::nullopt);
}

TEST_F(SysUtilityOperations, WindowsOfOtherProcessesAreCountedAndTheDesktopIsLocked) {
    utility.m_dwProcessId = 100;
    pc->SetWindows({{1, 100, true}, {2, 200, true}, {3, 300, true}, {4, 301, false}, {5, 0, true}});
    utility.StartupWindowList = {2};
    EXPECT_EQ(utility.CountWindows(), 1);

    std::vector<bool> frameShown;
    utility.SetFrameHandlers([&](bool show) { frameShown.push_back(show); }, {});
    utility.SetVirtualDesk(TRUE);
    EXPECT_TRUE(pc->Grabbed());
    EXPECT_TRUE(Recorded("ShowShellWindow Button 0"));
    EXPECT_TRUE(Recorded("EnableShellWindow Progman 0"));
    utility.SetVirtualDesk(FALSE);
    EXPECT_FALSE(pc->Grabbed());
    EXPECT_TRUE(Recorded("ShowShellWindow Button 1"));
    EXPECT_TRUE(Recorded("EnableShellWindow Progman 1"));
    EXPECT_EQ(frameShown, (std::vector<bool>{true, false}));
    utility.ShowTaskbar(TRUE);
    EXPECT_TRUE(Recorded("ShowShellWindow Shell_TrayWnd 0"));
}

TEST(KeyboardHook, SwallowsTheSystemKeysAndPassesTheRest) {
    constexpr DWORD kControl = 0xA2, kTab = 0x09, kA = 0x41;
    struct Case {
        DWORD key;
        DWORD flags;
        WPARAM message;
        bool controlHeld;
        LRESULT result;
    };
    const Case cases[] = {
        {VK_LWIN, 0, WM_KEYDOWN, false, 1},
        {VK_RWIN, 0, WM_KEYUP, false, 1},
        {VK_ESCAPE, LLKHF_ALTDOWN, WM_SYSKEYDOWN, false, 1},
        {VK_ESCAPE, 0, WM_KEYDOWN, true, 1},
        {VK_ESCAPE, 0, WM_KEYDOWN, false, 0},
        {kTab, LLKHF_ALTDOWN, WM_SYSKEYDOWN, false, 0},
        {kA, 0, WM_KEYDOWN, true, 0},
    };
    for (const auto& c : cases) {
        KBDLLHOOKSTRUCT control{kControl, 0, 0, 0, 0};
        KeyboardHookProc(HC_ACTION, c.controlHeld ? WM_KEYDOWN : WM_KEYUP,
                         reinterpret_cast<LPARAM>(&control));
        KBDLLHOOKSTRUCT key{c.key, 0, c.flags, 0, 0};
        EXPECT_EQ(KeyboardHookProc(HC_ACTION, c.message, reinterpret_cast<LPARAM>(&key)), c.result)
            << c.key;
    }
}

TEST(SysUtilityTexts, AddressesMoneyAndTheWelcomePage) {
    EXPECT_EQ(CSysUtility::ParseIPAddress("192.168.0.1"), 0xC0A80001u);
    EXPECT_EQ(CSysUtility::ParseIPAddress(""), 0u);
    EXPECT_EQ(CSysUtility::ParseIPAddress("not an address"), 0u);
    EXPECT_EQ(CSysUtility::FormatIPAddress(htonl(0xC0A80001u)), "192.168.0.1");
    struct Money {
        long long count;
        const char* text;
    };
    const Money money[] = {{50000, "5.00"},   {55000, "5.50"},  {51234, "5.12"}, {0, "0.00"},
                           {-55000, "-5.50"}, {-5000, "-0.50"}, {19999, "1.99"}, {-1, "0.00"}};
    for (const auto& m : money) EXPECT_EQ(CSysUtility::FormatMoney(CY{m.count}), m.text);

    ClientFolder folder;
    folder.Put(
        "install.cfg",
        "[Install]\r\nClientKeyText=abcdefghi1234jk\r\nWelcomeSite=http://192.168.0.2/pub/\r\n");
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    ASSERT_TRUE(utility.LoadSettings());
    EXPECT_EQ(utility.WelcomeUrl("welcome"), "http://192.168.0.2/pub/welcome.htm");
    // One path segment, whatever the name holds.
    EXPECT_EQ(utility.WelcomeUrl("../a b/欢迎"),
              "http://192.168.0.2/pub/..%2Fa%20b%2F%E6%AC%A2%E8%BF%8E.htm");
    folder.Put("install.cfg", "[Install]\r\nClientKeyText=abcdefghi1234jk\r\n");
    CSysUtility bare;
    bare.SetProgramFolder(folder.folder);
    ASSERT_TRUE(bare.LoadSettings());
    EXPECT_EQ(bare.WelcomeUrl("welcome"), "");
    EXPECT_TRUE(CSysUtility::FileExists(folder.Path("install.cfg")));
    EXPECT_TRUE(CSysUtility::FileExists(folder.Path("*.cfg")));
    EXPECT_FALSE(CSysUtility::FileExists(folder.Path("missing.txt")));
}

}  // namespace
