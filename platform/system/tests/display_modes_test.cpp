#include "system/display_modes.h"

#include <gtest/gtest.h>

#include "system/recording_system.h"
#include "system_testing/helper_process.h"
#include "system_testing/x_server.h"

namespace {

DEVMODE Mode(DWORD bits, DWORD width, DWORD height, DWORD frequency) {
    return {DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY, bits, width, height,
            frequency};
}

}  // namespace

TEST(DisplayModes, DepthOnlyDifferenceIsNoChangeAndUnknownSizesAreRefused) {
    pcsystem::ScopedRecordingSystem system;  // 1024x768 at 60 Hz, 32 bits
    DEVMODE sixteen = Mode(16, 1024, 768, 60);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &sixteen, nullptr, CDS_UPDATEREGISTRY, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    DEVMODE odd = Mode(32, 1000, 700, 60);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &odd, nullptr, CDS_UPDATEREGISTRY, nullptr),
              DISP_CHANGE_BADMODE);
    DEVMODE test = Mode(32, 800, 600, 60);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &test, nullptr, CDS_TEST, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(system->Requests().empty());
    DEVMODE smaller = Mode(16, 800, 600, 0);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &smaller, nullptr, CDS_UPDATEREGISTRY, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(system->Requests(), (std::vector<std::string>{"SetMode 800x600@0"}));
    EXPECT_EQ(GetScreenDeviceCaps(HORZRES), 800);
    EXPECT_EQ(GetScreenDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(GetScreenDeviceCaps(PLANES), 1);
}

TEST(DisplayModes, ApplyAndRestoreUnderXorgWithTheDummyDriver) {
    system_testing::TestFolder folder;
    system_testing::XServer server(system_testing::XServer::Kind::XorgDummy, folder.Path());
    if (!server.Ok()) GTEST_SKIP() << server.Reason();
    ::setenv("DISPLAY", server.Display().c_str(), 1);

    DEVMODE start{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_REGISTRY_SETTINGS, &start));
    EXPECT_EQ(start.dmPelsWidth, 1024u);
    EXPECT_EQ(start.dmPelsHeight, 768u);
    EXPECT_EQ(start.dmBitsPerPel, 32u);
    bool offers800 = false;
    DEVMODE offered{};
    for (DWORD i = 0; EnumDisplaySettings(nullptr, i, &offered); ++i)
        offers800 = offers800 || (offered.dmPelsWidth == 800 && offered.dmPelsHeight == 600);
    EXPECT_TRUE(offers800);

    DEVMODE smaller = Mode(32, 800, 600, 0);
    ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &smaller, nullptr, CDS_UPDATEREGISTRY, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    DEVMODE now{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &now));
    EXPECT_EQ(now.dmPelsWidth, 800u);
    EXPECT_EQ(now.dmPelsHeight, 600u);
    EXPECT_EQ(GetScreenDeviceCaps(HORZRES), 800);

    DEVMODE depthOnly = Mode(16, 800, 600, now.dmDisplayFrequency);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &depthOnly, nullptr, CDS_UPDATEREGISTRY, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &now));
    EXPECT_EQ(now.dmPelsWidth, 800u);
    EXPECT_EQ(now.dmBitsPerPel, 32u);

    ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &start, nullptr, CDS_UPDATEREGISTRY, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &now));
    EXPECT_EQ(now.dmPelsWidth, 1024u);
    EXPECT_EQ(now.dmPelsHeight, 768u);
    EXPECT_EQ(now.dmDisplayFrequency, start.dmDisplayFrequency);
    ::unsetenv("DISPLAY");
}
