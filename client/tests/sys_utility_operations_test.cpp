// The system utility's operations on the PC, against the recording facades.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>

#include "ClientFolder.h"
#include "FakePc.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "utility/SysUtility.h"

namespace {

DWORD Ip(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

class SysUtilityOperations : public testing::Test {
protected:
    ClientFolder folder;
    FakePc pc;
    CSysUtility utility;
    std::vector<std::pair<std::string, std::string>> warnings;

    void SetUp() override {
        utility.SetProgramFolder(folder.folder);
        ASSERT_TRUE(utility.LoadSettings());
        utility.SetWarningHandler([this](const std::string& text, const std::string& caption) {
            warnings.emplace_back(text, caption);
        });
    }

    // Two default routes (two gateways) among thirty host and network routes.
    void CafeRoutes() {
        pc.routes->rows.push_back(FakeRoutes::DefaultRoute(Ip("192.168.0.1"), 10));
        for (int i = 0; i < 30; ++i) {
            MIB_IPFORWARDROW row = FakeRoutes::HostRoute(Ip("192.168.0.0") + htonl(i << 8));
            row.dwForwardMask = Ip("255.255.255.0");
            pc.routes->rows.push_back(row);
        }
        pc.routes->rows.push_back(FakeRoutes::DefaultRoute(Ip("192.168.1.1"), 20));
    }

    std::vector<MIB_IPFORWARDROW> Gateways() const {
        std::vector<MIB_IPFORWARDROW> rows;
        for (const auto& row : pc.routes->rows)
            if (row.dwForwardDest == 0) rows.push_back(row);
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.dwForwardNextHop < b.dwForwardNextHop;
        });
        return rows;
    }
};

TEST_F(SysUtilityOperations, RouteSwitchWithManyRoutesTurnsDefaultRoutesIntoHostRoutesAndBack) {
    CafeRoutes();
    const auto original = Gateways();
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(utility.SetInternetRoute(FALSE), 0);
        auto lanOnly = Gateways();
        ASSERT_EQ(lanOnly.size(), 2u);
        for (std::size_t i = 0; i < lanOnly.size(); ++i) {
            EXPECT_EQ(lanOnly[i].dwForwardMask, 0xFFFFFFFFu);
            MIB_IPFORWARDROW expected = original[i];
            expected.dwForwardMask = 0xFFFFFFFFu;
            EXPECT_TRUE(FakeRoutes::Same(lanOnly[i], expected));
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(utility.SetInternetRoute(TRUE), 0);
        auto internet = Gateways();
        ASSERT_EQ(internet.size(), 2u);
        for (std::size_t i = 0; i < internet.size(); ++i)
            EXPECT_TRUE(FakeRoutes::Same(internet[i], original[i]));
    }
    EXPECT_EQ(pc.routes->rows.size(), 32u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SysUtilityOperations, AFailedReAddPutsTheDeletedRowBackAsItWas) {
    CafeRoutes();
    const auto original = Gateways();
    pc.routes->failSetAt = 0;
    nestiva::ClockGuard clock(1798597445);  // 2026-12-30 10:24:05 in Shanghai
    EXPECT_EQ(utility.SetInternetRoute(FALSE), -4);
    const auto after = Gateways();
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(FakeRoutes::Same(after[i], original[i]));
    EXPECT_EQ(folder.Take("nestout.txt"),
              "10:24:05 12/30/26\tIPHLPAPI: error exec func SetIpForwardEntry error\n");
}

TEST_F(SysUtilityOperations, ATableThatGrowsIsReadAgainAndOneThatKeepsGrowingChangesNothing) {
    CafeRoutes();
    pc.routes->growOnReads = 2;
    EXPECT_EQ(utility.SetInternetRoute(FALSE), 0);
    EXPECT_EQ(Gateways()[0].dwForwardMask, 0xFFFFFFFFu);
    EXPECT_TRUE(warnings.empty());

    pc.routes->growOnReads = 100;
    EXPECT_EQ(utility.SetInternetRoute(TRUE), -2);
    EXPECT_EQ(Gateways()[0].dwForwardMask, 0xFFFFFFFFu);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].second, "警告");
    EXPECT_NE(warnings[0].first.find("冲突号：122"), std::string::npos);
    EXPECT_NE(
        folder.Take("nestout.txt").find("\tIPHLPAPI: error exec func GetIpForwardTableProc\n"),
        std::string::npos);
}

TEST_F(SysUtilityOperations, ANoRouteToDeleteIsLoggedAndStops) {
    // A row that vanished between the read and the delete.
    struct Vanishing : FakeRoutes {
        DWORD DeleteIpForwardEntry(const MIB_IPFORWARDROW&) override { return ERROR_NOT_FOUND; }
    };
    auto routes = std::make_shared<Vanishing>();
    routes->rows.push_back(FakeRoutes::DefaultRoute(Ip("192.168.0.1"), 10));
    system_facade::SetRouteBackEnd(routes);
    EXPECT_EQ(utility.SetInternetRoute(FALSE), -3);
    EXPECT_EQ(utility.SetInternetRoute(TRUE), -3);
    const std::string log = folder.Take("nestout.txt");
    EXPECT_NE(log.find("\tIPHLPAPI:error exec func DeleteIpForwardEntry error\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tIPHLPAPI: error exec func DeleteIpForwardEntry\n"), std::string::npos);
}

TEST_F(SysUtilityOperations, DisplayModeIsRecordedRestoredAndCleared) {
    const std::string cfg = folder.Path("nestiva.cfg");
    int saved[4] = {};
    // No saved mode: the mode in use is recorded.
    utility.RestoreScreen();
    ASSERT_TRUE(GetPrivateProfileStruct("Default", "Screen", saved, sizeof saved, cfg.c_str()));
    EXPECT_EQ(saved[0], 32);
    EXPECT_EQ(saved[1], 1024);
    EXPECT_EQ(saved[3], 60);
    EXPECT_TRUE(pc.display->changes.empty());

    // A program left 800x600 behind: locking returns to the saved mode and moves the frame.
    utility.m_hFrameWnd = pc.desktop->Add("NestivaFrame", 100);
    pc.display->mode.dmPelsWidth = 800;
    pc.display->mode.dmPelsHeight = 600;
    utility.RestoreScreen();
    ASSERT_EQ(pc.display->changes.size(), 1u);
    EXPECT_EQ(pc.display->mode.dmPelsWidth, 1024u);
    ASSERT_EQ(pc.desktop->placements.size(), 1u);
    EXPECT_EQ(pc.desktop->placements[0].x, -2);
    EXPECT_EQ(pc.desktop->placements[0].width, 1029);
    EXPECT_EQ(pc.desktop->placements[0].height, 767);

    // Only the depth differs: nothing about the screen changes, the frame stays.
    pc.display->mode.dmBitsPerPel = 16;
    utility.ApplyDisplayMode();
    EXPECT_EQ(pc.desktop->placements.size(), 1u);

    // The switch off keeps whatever a program left.
    utility.m_nScreenProp = 0;
    pc.display->mode.dmPelsWidth = 640;
    const auto changes = pc.display->changes.size();
    utility.ApplyDisplayMode();
    EXPECT_EQ(pc.display->changes.size(), changes);

    utility.ClearSavedScreen();
    ASSERT_TRUE(GetPrivateProfileStruct("Default", "Screen", saved, sizeof saved, cfg.c_str()));
    EXPECT_EQ(saved[0] | saved[1] | saved[2] | saved[3], 0);
}

TEST_F(SysUtilityOperations, PowerCleaningWindowsAndDevicesGoThroughTheirFacades) {
    utility.PowerOff();
    utility.Restart();
    EXPECT_EQ(pc.power->requests, (std::vector<UINT>{12, 6}));

    utility.CleanTemp();
    utility.CleanIECache();
    EXPECT_EQ(pc.storage->emptied,
              (std::vector<system_facade::FolderKind>{system_facade::FolderKind::TemporaryFiles,
                                                      system_facade::FolderKind::BrowserCache}));
    EXPECT_EQ(utility.GetFreeMegabytes(), 11718u);  // 12,288,000,000 bytes
    EXPECT_EQ(utility.GetSpecialFolder(CSIDL_WINDOWS), "C:\\Windows");

    utility.EnableKeyboardDriver();
    ASSERT_EQ(pc.devices->requests.size(), 1u);
    EXPECT_EQ(pc.devices->requests[0].first, "\\\\.\\CVXDKEYB");
    EXPECT_EQ(pc.devices->requests[0].second, 1u);

    utility.m_dwProcessId = 100;
    const HWND frame = pc.desktop->Add("NestivaFrame", 100);
    utility.m_hFrameWnd = frame;
    const HWND atStart = pc.desktop->Add("Notepad", 200);
    utility.StartupWindowList = {atStart};
    pc.desktop->Add("Game", 300);
    const HWND hidden = pc.desktop->Add("Browser", 301);
    pc.desktop->Find(hidden)->visible = false;
    pc.desktop->Add("NoOwner", 0);
    EXPECT_EQ(utility.CountWindows(), 1);

    const HWND taskbar = pc.desktop->Add("Shell_TrayWnd", 1);
    const HWND start = pc.desktop->Add("Button", 1, taskbar);
    const HWND progman = pc.desktop->Add("Progman", 1);
    utility.SetVirtualDesk(TRUE);
    EXPECT_TRUE(pc.desktop->grabbed);
    EXPECT_FALSE(pc.desktop->Find(start)->visible);
    EXPECT_FALSE(pc.desktop->Find(progman)->enabled);
    EXPECT_TRUE(pc.desktop->Find(frame)->visible);
    utility.SetVirtualDesk(FALSE);
    EXPECT_FALSE(pc.desktop->grabbed);
    EXPECT_TRUE(pc.desktop->Find(start)->visible);
    EXPECT_TRUE(pc.desktop->Find(progman)->enabled);
    EXPECT_FALSE(pc.desktop->Find(frame)->visible);
    utility.ShowTaskbar(TRUE);
    EXPECT_FALSE(pc.desktop->Find(taskbar)->visible);
}

TEST_F(SysUtilityOperations, RegistryValuesOfTheAgent) {
    utility.EnableHardwareAcceleration(FALSE);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Direct3D\\Drivers",
                                  "SoftwareOnly", 9),
              1u);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectDraw",
                                  "DisableAGPSupport", 9),
              1u);
    utility.EnableHardwareAcceleration(TRUE);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectDraw",
                                  "EmulationOnly", 9),
              0u);
    utility.WriteExePath();
    const std::string path =
        registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "ExEPath");
    EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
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
    folder.Put("install.cfg",
               "[Install]\r\nClientKeyText=abcdefghi1234jk\r\n"
               "WelcomeSite=http://192.168.0.2/pub/\r\n");
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    ASSERT_TRUE(utility.LoadSettings());
    EXPECT_EQ(utility.WelcomeUrl("welcome"), "http://192.168.0.2/pub/welcome.htm");
    EXPECT_TRUE(CSysUtility::FileExists(folder.Path("install.cfg")));
    EXPECT_TRUE(CSysUtility::FileExists(folder.Path("*.cfg")));
    EXPECT_FALSE(CSysUtility::FileExists(folder.Path("missing.txt")));
}

}  // namespace
