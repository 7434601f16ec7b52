// Screenshots of the main window with a few accounts, on an X server of the test's own with
// the Chinese font, kept in the test's build folder: the user view with the user menu open
// (main_frame.png) and the machine view (main_frame_machines.png).
#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <array>
#include <cstring>
#include <filesystem>

#include "CMainFrame.h"
#include "CNetworkService.h"
#include "CommodityDlgs.h"
#include "DeskAccounts.h"
#include "FeldspinPtr.h"
#include "UserListFixture.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_testing/InstalledFolder.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "profile/private_profile.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

TEST(MainFrameScreenshot, TheDeskWithAFewAccounts) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock(LocalTime(2026, 3, 14, 9, 30));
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
    // Three machines; nothing is sent to them.
    const std::string cfg = folder.CfgPath();
    WritePrivateProfileString("IPAddr", "Num", "3", cfg.c_str());
    for (int i = 0; i < 3; ++i) {
        std::array<unsigned char, 42> machine{};
        const std::string id = "0" + std::to_string(i + 1);
        const std::string ip = "127.0.9." + std::to_string(i + 10);
        std::memcpy(machine.data(), id.data(), id.size());
        std::memcpy(machine.data() + 17, ip.data(), ip.size());
        WritePrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), machine.data(),
                                  machine.size(), cfg.c_str());
    }
    ui::SetProgramTitle("Nestiva4 服务版");
    CNetworkService network;
    FrameServices services = network.Services();
    services.CreateListener = nullptr;
    services.CreateReceiver = nullptr;
    CMainFrame frame(folder.Path(), services);
    network.Attach(frame);
    ASSERT_EQ(frame.OnCreate(), 0);
    CServerContext& context = frame.Context();
    context.CurDuty.PutDutyName("早班");
    context.CurDuty.PutPrincipal("张三");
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
    const std::string folderPath = std::filesystem::current_path().string();
    // The user menu open over the window: the popup is a window of its own, drawn in.
    QMenuBar* bar = frame.MainWindow()->menuBar();
    bar->setActiveAction(bar->actions().front());
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QMenu* menu = bar->actions().front()->menu();
    ASSERT_TRUE(menu->isVisible());
    QPixmap shot = frame.MainWindow()->grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(menu->pos() - frame.MainWindow()->mapToGlobal(QPoint(0, 0)),
                           menu->grab());
    }
    const std::string path = folderPath + "/main_frame.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    menu->close();
    bar->setActiveAction(nullptr);

    ASSERT_TRUE(frame.ExecuteCommand(32787));
    EXPECT_EQ(frame.UserList()->GetItemCount(), 3);
    // As the event loop does when it falls idle.
    frame.UpdateCommandUI();
    const std::string machines = folderPath + "/main_frame_machines.png";
    ASSERT_TRUE(ui::SaveWindowPng(frame.MainWindow(), machines));
    EXPECT_GT(std::filesystem::file_size(machines), 1000u);
    frame.SendMessage(WM_CLOSESERVER);
}

// The status bar with the longest texts its panes show (a count of four digits, a duty name
// and a principal as long as their fields take, in Chinese and in wide Latin letters), none cut,
// and a selected row of the list: main_frame_long_names.png, status_bar_latin_names.png.
TEST(MainFrameScreenshot, TheLongestNamesFitTheirPanesAndASelectedRowReads) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock(LocalTime(2026, 3, 14, 9, 30));
    ui::SetProgramTitle("Nestiva4 服务版");
    FrameServices services;
    CMainFrame frame(folder.Path(), services);
    ASSERT_EQ(frame.OnCreate(), 0);
    CServerContext& context = frame.Context();
    context.CurDuty.PutDutyName("早班");
    context.CurDuty.PutPrincipal("张三");
    for (int i = 0; i < 3; ++i)
        OpenNormal(context, "00" + std::to_string(i + 1), timekeeping::NowDate() - 0.02, 0, 2, 10);
    frame.UserListModel().InitUserCharges();
    frame.UserListModel().ShowUserView();
    frame.UserList()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    frame.MainWindow()->resize(1280, 800);
    frame.MainWindow()->show();
    CStatusBar* bar = frame.StatusBar();
    const std::string folderPath = std::filesystem::current_path().string();
    const struct {
        std::string duty, principal, shot;
    } cases[] = {
        {"早班早班早班早班", "张三丰张三丰张三丰张三丰张三丰", "main_frame_long_names.png"},
        {std::string(16, 'W'), std::string(30, 'W'), "status_bar_latin_names.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // The duty check at the start shows the duty's own names: these, by then.
        context.CurDuty.PutDutyName(c.duty);
        context.CurDuty.PutPrincipal(c.principal);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        bar->SetPaneText(1, "顾客人数：9999");
        bar->SetPaneText(2, "当前班次：" + c.duty);
        bar->SetPaneText(3, "负责人：" + c.principal);
        bar->SetPaneText(4, "新消息：9999");
        frame.UpdateCommandUI();
        ASSERT_TRUE(ui::SaveWindowPng(frame.MainWindow(), folderPath + "/" + c.shot));
        for (int pane = 1; pane < bar->GetCount(); ++pane)
            EXPECT_TRUE(bar->PaneTextFits(pane)) << pane << " " << bar->GetPaneText(pane);
    }
    frame.SendMessage(WM_CLOSESERVER);
}

// The goods-sale dialog at its own size with a shop of twelve goods, three of them bought:
// each list shows several rows and its headings whole (goods_sale.png).
TEST(MainFrameScreenshot, TheGoodsSaleListsShowSeveralRowsAndTheirHeadings) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock(LocalTime(2026, 3, 14, 9, 30));
    CServerContext context(folder.Path());
    context.Load();
    ASSERT_EQ(context.DatabasesOpen, 1);
    auto goods = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO);
    const char* const names[] = {"可乐", "雪碧", "矿泉水", "冰红茶",   "方便面", "火腿肠",
                                 "面包", "薯片", "口香糖", "巧克力棒", "香烟",   "打火机"};
    for (int i = 0; i < 12; ++i)
        goods.Add("0" + std::to_string(10 + i), names[i], "个", Yuan(1.5 + i), VARIANT_FALSE,
                  context.ConnCommodity.get());
    ui_testing::ScriptedModalDriver driver;
    const std::string shot = std::filesystem::current_path().string() + "/goods_sale.png";
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        auto* candidates = static_cast<CListCtrl*>(script.Control(IDC_BUY_CANDIDATES));
        for (int row : {0, 4, 10}) {
            candidates->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            script.Click(IDC_BUY_ADD);
        }
        EXPECT_TRUE(ui::SaveWindowPng(script.Dialog().Widget(), shot));
        for (int id : {IDC_BUY_CANDIDATES, IDC_BUY_BOUGHT}) {
            auto* list = static_cast<CListCtrl*>(script.Control(id));
            const int rowHeight = list->visualItemRect(list->topLevelItem(0)).height();
            EXPECT_GE(list->viewport()->height(), 5 * rowHeight) << id;
            const QFontMetrics metrics(list->header()->font());
            for (int c = 0; c < list->GetColumnCount(); ++c) {
                const QString heading = list->headerItem()->text(c);
                EXPECT_GE(list->header()->sectionSize(c), metrics.horizontalAdvance(heading) + 8)
                    << heading.toStdString();
            }
        }
        script.Click(IDCANCEL);
    });
    CBuyCommodityDlg dialog(context, "", 1, "", CY{});
    dialog.DoModal();
}

}  // namespace
