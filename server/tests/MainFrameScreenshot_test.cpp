// A screenshot of the main window with a few accounts, on an X server of the test's own with
// the Chinese font; kept in the test's build folder as main_frame.png.
#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>

#include <filesystem>

#include "CMainFrame.h"
#include "CorvalaFolder.h"
#include "DeskAccounts.h"
#include "UserListFixture.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "system_testing/x_server.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"

namespace {

TEST(MainFrameScreenshot, TheDeskWithAFewAccounts) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    CorvalaFolder folder;
    timekeeping::ClockGuard clock(TestLocalTime(2026, 3, 14, 9, 30));
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;
    tariff.CarryAmount = 10;
    const std::pair<const char*, std::int64_t> hourly[] = {{"普通用户", 30000}, {"会员", 20000}};
    for (const auto& [type, price] : hourly) {
        PriceSchemeData scheme;
        scheme.SchemeName = type;
        scheme.UnitPrice = CY{price};
        scheme.MinCharge = CY{10000};
        scheme.MatchItems.push_back(PriceMatchItem{0, type, 2});
        tariff.Schemes.push_back(scheme);
    }
    WritePriceFile(tariff, folder.PathOf("price.cfg"));
    ui::SetProgramTitle("Nestiva4 服务版");
    CMainFrame frame(folder.Path());
    ASSERT_EQ(frame.OnCreate(), 0);
    CServerContext& context = frame.Context();
    OpenNormal(context, "001", timekeeping::NowDate() - 65.0 / 1440, 120, 1, 10);
    OpenNormal(context, "002", timekeeping::NowDate() - 30.0 / 1440, 0, 2, 5);
    OpenMember(context, "M01", "会员", timekeeping::NowDate() - 90.0 / 1440, 0, 2, 0, 20, 100, 0);
    UsersOf(context).AddStafferUser("S01", context.StafferUserTypeName,
                                    timekeeping::NowDate() - 10.0 / 1440,
                                    context.ConnControl.get());
    frame.UserListModel().InitUserCharges();
    frame.UserListModel().ShowUserView();
    frame.MainWindow()->resize(1180, 520);
    frame.MainWindow()->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const std::string path = std::filesystem::current_path().string() + "/main_frame.png";
    ASSERT_TRUE(ui::SaveWindowPng(frame.MainWindow(), path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    frame.SendMessage(WM_CLOSESERVER);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "corvala-xvfb-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    int result = 1;
    {
        system_testing::XServer server(system_testing::XServer::Kind::Xvfb, folder);
        if (!server.Ok()) {
            std::fprintf(stderr, "no X server for the screenshot: %s\n", server.Reason().c_str());
        } else {
            ::setenv("DISPLAY", server.Display().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            QApplication application(argc, argv);
            result = RUN_ALL_TESTS();
        }
    }
    std::filesystem::remove_all(folder);
    return result;
}
