#include "system/helper_configuration.h"

#include <gtest/gtest.h>

using pcsystem::ParseHelperConfiguration;

TEST(HelperConfiguration, EveryKeyIsReadAndNamesIgnoreCase) {
    std::string error;
    auto configuration = ParseHelperConfiguration(
        "# the cafe's PC\n"
        "Socket = /run/x/helper.sock\n"
        "service_user = 1234\n"
        "kiosk_user = 0\n"
        "state_folder = /var/lib/x   # kept gateways\n"
        "[DRIVES]\n"
        "c = /home/kiosk, fixed\n"
        "E = /media/cd, cdrom\n"
        "[Folders]\n"
        "temp = /home/kiosk/Temp\n"
        "browser_cache = /home/kiosk/.cache/b\n"
        "[Test]\n"
        "record_power = /tmp/p.txt\n"
        "fail_route_add = 2\n",
        error);
    ASSERT_TRUE(configuration) << error;
    EXPECT_EQ(configuration->socket, "/run/x/helper.sock");
    EXPECT_EQ(configuration->serviceUid, 1234u);
    EXPECT_EQ(configuration->kioskUid, 0u);
    EXPECT_EQ(configuration->kioskHome, "/root");
    EXPECT_EQ(configuration->stateFolder, "/var/lib/x");
    ASSERT_EQ(configuration->drives.Drives().size(), 2u);
    EXPECT_EQ(configuration->drives.Find('c')->folder, "/home/kiosk");
    EXPECT_EQ(configuration->drives.Find('E')->kind, DRIVE_CDROM);
    EXPECT_EQ(configuration->FolderOf(pcsystem::CustomerFolder::Temp), "/home/kiosk/Temp");
    EXPECT_EQ(configuration->FolderOf(pcsystem::CustomerFolder::BrowserCache),
              "/home/kiosk/.cache/b");
    EXPECT_EQ(configuration->recordPower, "/tmp/p.txt");
    EXPECT_EQ(configuration->failRouteAdd, 2u);
}

TEST(HelperConfiguration, MistakesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"socket = /a\nkiosk = 5\n", "line 2: unknown key kiosk"},
        {"service_user = no-such-user-here\n", "line 1: no user no-such-user-here"},
        {"[Drives]\nCD = /media\n", "line 2: a drive is one letter"},
        {"[Drives]\nC = home\n", "line 2: a drive's folder is absolute"},
        {"[Drives]\nC = /home, floppy\n", "line 2: unknown drive kind floppy"},
        {"[Folders]\ntemp = tmp\n", "line 2: a folder is absolute"},
        {"[Folders]\nsystem = /etc\n", "line 2: unknown folder kind system"},
        {"[Other]\n", "line 1: unknown section other"},
        {"[Drives\n", "line 1: a section is written [name]"},
        {"just words\n", "line 1: expected key = value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseHelperConfiguration(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
