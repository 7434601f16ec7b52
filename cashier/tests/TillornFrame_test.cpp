// The cashier's frame in this process on a program folder of its own: start-up, the menus, the
// operation log and its commands, the card map, the number dialog with the card-reader double,
// and what the frame leaves behind for the card programs when it ends. No server is needed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

#include <QImage>
#include "AccountDialogs.h"
#include "CMainFrame.h"
#include "CTillornApp.h"
#include "CTillornView.h"
#include "CardMapFile.h"
#include "DeskConfig.h"
#include "FramePump.h"
#include "ScriptedCashierServer.h"
#include "SmallDialogs.h"
#include "base_testing/wait_until.h"
#include "clock/clock.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_controls/LabelControl.h"
#include "common_net/NetCommands.h"
#include "common_settings/RegistryKeys.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "desk/CardReaderDlgs.h"
#include "desk/OneCardConsole.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"
#include "shell/recording_shell.h"
#include "shell/shell_runner.h"
#include "shell/spawn.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;
using Lines = std::vector<std::string>;

// 9.5 / 24 is the part of the day at 09:30, the same moment the fixture's clock is set to.
constexpr DATE kNow = 46095.0 + 9.5 / 24;  // 2026-03-14 09:30

// Builds the 112 bytes a record takes in the log, stamped with kNow. Joined with +, they make the
// contents of a log file.
std::string RecordBytes(const std::string& number, std::int32_t operation, std::int64_t amount,
                        const std::string& remark = "") {
    const auto bytes = DeskEventRecord{number, kNow, operation, amount, remark}.ToBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A test puts its files into the folder and starts the card programs it needs, then calls Open.
// The frame reads its log and settings from that folder, so files meant for start-up have to be
// there first.
class TillornFrame : public ui_testing::UiTest {
protected:
    TillornFrame() { ui::SetProgramTitle(kTillornTitle); }
    ~TillornFrame() override {
        // The frame ends while the card programs still run, since its end sends the reader a
        // message to close. Only then are they killed, and waited for so that none stays behind as
        // a zombie. A program that ended by itself keeps its process number until that wait, so
        // the kill cannot hit a stranger.
        frame.reset();
        for (pid_t program : programs_) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
    }

    // To restart, reset the frame first: assigning over a living one would build the second before
    // the first has ended.
    void Open() {
        frame = std::make_unique<CMainFrame>(folder.Path());
        ASSERT_EQ(frame->OnCreate(), 0);
    }
    CListCtrl& List() { return frame->View().GetListCtrl(); }
    Lines Row(int row) {
        Lines texts;
        for (int column = 0; column < 5; ++column) texts.push_back(List().GetItemText(row, column));
        return texts;
    }
    std::string Pane() { return frame->StatusBar()->GetPaneText(1); }
    std::string Log() { return folder.Take("DeskEvent.dat"); }
    // Gives the items with their shortcut text and "-" for a separator. A title that is not in the
    // menu bar gives an empty list.
    Lines MenuItems(const std::string& title) {
        Lines items;
        for (QAction* menu : frame->MainWindow()->menuBar()->actions()) {
            if (menu->text().toStdString() != title) continue;
            for (QAction* item : menu->menu()->actions())
                items.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        }
        return items;
    }
    static DWORD Value(const char* name) {
        // 99 comes back when the value does not exist, which tells a value never written from a
        // stored 0.
        return registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, name, 99);
    }
    // The card-reader double as a process of its own; its window is up when this returns.
    ipc::WindowHandle Reader(const std::string& answer = "") { return Program("mifare", answer); }
    // A card program double by its role (mifare, console, realname).
    ipc::WindowHandle Program(const std::string& role, const std::string& answer = "") {
        // Starts one executable for all three roles; the role is its first argument and the
        // scripted answer its second.
        const pid_t program = shell::Spawn(CARD_PROGRAM_DOUBLE, {role, answer});
        EXPECT_GT(program, 0);
        // Noted before the wait for its window, so the destructor also ends a program whose window
        // never came up.
        programs_.push_back(program);
        ipc::WindowHandle window = 0;
        EXPECT_TRUE(Pump([&] {
            // The console is looked up by window class, the other two by title. The window appears
            // some time after the start, hence the repeated search.
            window = role == "console"
                         ? ipc::FindWindow("TFormAdmin", nullptr)
                         : ipc::FindWindow(nullptr,
                                           role == "mifare" ? "Mifare" : "任子行实名登记管理系统");
            return window != 0;
        }));
        return window;
    }
    Lines ReaderLog(const std::string& role = "mifare") {
        // The double writes what it receives to a file named after its role. A file that is not
        // there yet reads as an empty list, so callers can poll this.
        std::ifstream file(folder.RuntimePath() + "/" + role + ".log");
        Lines lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    timekeeping::ClockGuard clock{1773451800};  // 2026-03-14 09:30 in Shanghai
    process_testing::InstalledFolder folder;
    std::unique_ptr<CMainFrame> frame;
    std::vector<pid_t> programs_;
};

TEST_F(TillornFrame, StartsWithItsPanesBannerAndMenusAndEndsAsTheCardProgramsExpect) {
    folder.Put("Desk.cfg", "[IPAddr]\r\nIPAddr=127.0.0.1\r\n");
    // Started before the frame, so that there is a reader to be told to close at the end.
    const ipc::WindowHandle reader = Reader();
    ASSERT_NE(reader, 0u);
    Open();
    EXPECT_EQ(frame->GetWindowText(), "Nestiva4收费点");
    // Without a log the pane carries this caption; once records are loaded, added or cleared, it
    // speaks of 结存现金 instead.
    EXPECT_EQ(Pane(), "结帐总金额：￥0.00");
    EXPECT_EQ(frame->Banner()->GetCaption(), "操作历史记录");
    EXPECT_EQ(frame->Banner()->GetForeColor(), 0xffffff);
    EXPECT_EQ(frame->Banner()->GetBackColor(), 0x808080);
    EXPECT_EQ(MenuItems("数据(&D)"),
              (Lines{"备份清空当前数据...\tCtrl+E", "导入历史数据...", "-", "设置服务器IP地址...",
                     "设置公安监控IP地址...", "-", "退出(&X)"}));
    // Without a one-card system: the five items and the submenu.
    EXPECT_EQ(MenuItems("会员(&M)"),
              (Lines{"会员开户\tAlt+1...", "会员增值服务", "更改会员口令\tAlt+5...",
                     "会员提取现金\tAlt+6...", "查询会员资料\tAlt+7..."}));
    EXPECT_EQ(MenuItems("功能(F)"), (Lines{"加预付款..."}));
    // The card programs can find the frame in two ways: by the handle stored in the registry, and
    // by window class and title.
    EXPECT_EQ(Value("MainWnd"), frame->WindowHandle());
    EXPECT_NE(frame->WindowHandle(), 0u);
    EXPECT_EQ(ipc::FindWindow(kTillornWindowClass, kTillornTitle), frame->WindowHandle());
    EXPECT_FALSE(frame->Released());

    // Destroying the frame is the step under test here; the checks below look at what it leaves
    // behind.
    frame.reset();
    // Written as 0, not removed, or Value would give 99.
    EXPECT_EQ(Value("MainWnd"), 0u);
    EXPECT_EQ(Value("MifareOPFlag"), 5u);
    // The reader closes in its own process after the message, so its window is waited for; the
    // test does not kill it at this point.
    ASSERT_TRUE(Pump([&] { return ipc::FindWindow(nullptr, "Mifare") == 0; }))
        << "the card reader was not told to close";
}

TEST_F(TillornFrame, TheOneCardCommandsComeWithAOneCardSystem) {
    folder.UseGCardDouble();
    folder.SetGCardDouble("IsGCard", "1");
    Open();
    const Lines items = MenuItems("会员(&M)");
    // Five ordinary items, a separator and three card commands. ASSERT, because begin() + 5 below
    // is only valid on a list that long.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ((Lines{items.begin() + 5, items.end()}),
              (Lines{"-", "一卡通发行", "一卡通更改口令", "一卡通加为会员"}));
}

TEST_F(TillornFrame, TheLogIsShownWholeRecordsOnlyAndTheStartWritesNothing) {
    // Three whole records and 50 stray bytes. The third has an operation code without a text,
    // which must not keep it out of the list or out of the total.
    const std::string log =
        RecordBytes("0031", 1, 100000, "普通用户") +
        RecordBytes("0031", 2, -20000, "开始时间：2026/03/14_08:00，应收款：￥-2.00") +
        RecordBytes("8001", 13, 1234500) + std::string(50, 'x');
    folder.Put("DeskEvent.dat", log);
    Open();
    ASSERT_EQ(List().GetItemCount(), 3);
    EXPECT_EQ(Row(0), (Lines{"0031", "2026/03/14 09:30", "开户", "￥10.00", "普通用户"}));
    EXPECT_EQ(Row(1)[3], "￥-2.00");
    EXPECT_EQ(Row(2)[2], "") << "operation 13 has no text";
    EXPECT_EQ(Row(2)[3], "￥123.45");
    // 100000 - 20000 + 1234500 = 1314500 units, which is 131.45 yuan.
    EXPECT_EQ(Pane(), "结存现金：￥131.45");
    EXPECT_EQ(List().GetColumnCount(), 5);
    // The second start reads the same file again. Rows shown from the file must not be appended to
    // it, and the stray bytes at its end stay as they are.
    frame.reset();
    Open();
    EXPECT_EQ(List().GetItemCount(), 3);
    EXPECT_EQ(Log(), log) << "a restart does not grow the log";
}

TEST_F(TillornFrame, AnAppendedRecordIsTheGoldenBytesAndARecordNotWrittenIsSaid) {
    // There is no log yet; the first appended record creates it.
    Open();
    frame->View().AppendDeskEvent({"0031", kNow, DeskOpenAccount, 100000, "普通用户"});
    EXPECT_EQ(Log(), RecordBytes("0031", 1, 100000, "普通用户"));
    EXPECT_EQ(Pane(), "结存现金：￥10.00");
    // Searching from -1 gives the first selected row, which is the new one.
    EXPECT_EQ(List().GetNextItem(-1, LVNI_SELECTED), 0);

    // A log that cannot be written: said; the row and the total as the operation went.
    std::filesystem::remove(folder.PathOf("DeskEvent.dat"));
    // A folder under the log's name makes the file impossible to open for writing, whatever rights
    // the test runs with.
    std::filesystem::create_directory(folder.PathOf("DeskEvent.dat"));
    driver.AnswerMessageBox(IDOK);
    frame->View().AppendDeskEvent({"0032", kNow, DeskCheckOut, 5000, ""});
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "操作记录保存失败！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(List().GetItemCount(), 2);
    // 100000 + 5000 units: the record that could not be saved still counts in the total.
    EXPECT_EQ(Pane(), "结存现金：￥10.50");
}

TEST_F(TillornFrame, BackUpAndClearCopiesFirstAndRefusesTargetsThatWouldLoseTheLog) {
    const std::string log = RecordBytes("0031", 1, 100000) + RecordBytes("0032", 1, 50000);
    folder.Put("DeskEvent.dat", log);
    Open();
    const std::string readOnly = folder.PathOf("readonly.dat");
    folder.Put("readonly.dat", "old");
    ::chmod(readOnly.c_str(), 0444);
    struct Case {
        const char* what;
        std::string target;
    };
    // Targets at which the copy fails or would hit the log itself. The third spells the log's path
    // differently, so comparing the two paths as text would not recognise it.
    const Case refused[] = {
        {"a read-only file", readOnly},
        {"the log itself", folder.PathOf("DeskEvent.dat")},
        {"the log by another path", folder.Path() + "/./Database/../DeskEvent.dat"},
        {"a folder that does not exist", folder.PathOf("missing/backup.dat")},
    };
    for (const auto& c : refused) {
        // Drops the boxes of the case before, so that the count of one below belongs to this
        // target alone.
        driver.Clear();
        driver.AnswerChooser(c.target);
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(ID_BACKUP_LOG);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.what;
        EXPECT_EQ(driver.MessageBoxes()[0].text, "备份操作记录失败！") << c.what;
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误") << c.what;
        // After a refusal the file, the rows and the total are all as before: clearing may only
        // follow a copy that succeeded.
        EXPECT_EQ(Log(), log) << c.what;
        EXPECT_EQ(List().GetItemCount(), 2) << c.what;
        EXPECT_EQ(Pane(), "结存现金：￥15.00") << c.what;
    }
    EXPECT_EQ(folder.Take("readonly.dat"), "old");

    driver.Clear();
    driver.AnswerChooser(folder.PathOf("backup.dat"));
    frame->ExecuteCommand(ID_BACKUP_LOG);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    const auto& chooser = driver.FileChoices().back();
    EXPECT_FALSE(chooser.open);
    // The proposed name is made from the fixed clock, 09:30 on 14 March.
    EXPECT_EQ(chooser.fileName, "2026年03月14日_09时30分_DeskEvent.dat");
    EXPECT_EQ(chooser.filter, "收费点操作记录文件(*.dat)|*.dat|");
    EXPECT_EQ(chooser.defaultExtension, "dat");
    EXPECT_EQ(chooser.initialFolder, folder.Path());
    EXPECT_TRUE(chooser.promptOverwrite);
    EXPECT_EQ(folder.Take("backup.dat"), log);
    // Clearing removes the log file altogether; it is not left behind empty.
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("DeskEvent.dat")));
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(Pane(), "结存现金：￥0.00");
}

TEST_F(TillornFrame, AnImportAppendsToTheLogAndShowsTheImportOnly) {
    const std::string log = RecordBytes("0031", 1, 100000);
    // Two records and two stray bytes, 226 in all. Only the first 2 * 112 = 224 may reach the log.
    const std::string old = RecordBytes("0040", 2, 30000) + RecordBytes("0041", 12, 20000) + "xy";
    folder.Put("DeskEvent.dat", log);
    folder.Put("old.dat", old);
    Open();
    driver.AnswerChooser(folder.PathOf("old.dat"));
    frame->ExecuteCommand(ID_IMPORT_LOG);
    EXPECT_TRUE(driver.FileChoices().back().open);
    // The list is replaced by the two imported rows, and the total becomes 30000 + 20000 units
    // without the 100000 already in the log.
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(Row(1)[0], "0041");
    EXPECT_EQ(Pane(), "结存现金：￥5.00");
    EXPECT_EQ(Log(), log + old.substr(0, 224));

    // The log itself is only shown, never appended to itself.
    driver.AnswerChooser(folder.Path() + "/Database/../DeskEvent.dat");
    // The path leads through a folder and back to the log. By now it holds one record of its own
    // and two imported ones, so three rows and 10.00 + 5.00 yuan are shown. Had it been appended
    // to itself, the file would have doubled.
    frame->ExecuteCommand(ID_IMPORT_LOG);
    EXPECT_EQ(List().GetItemCount(), 3);
    EXPECT_EQ(Pane(), "结存现金：￥15.00");
    EXPECT_EQ(Log(), log + old.substr(0, 224));
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(TillornFrame, TheCardMapLoadsOnceAtTheFirstTick) {
    struct Case {
        const char* what;
        std::string file;
        bool usable;
    };
    // The same card appears twice, and the lookup below expects 0031: the first entry counts, not
    // the last.
    const std::string good = CardMapFile({{"1234567890", "0031"}, {"1234567890", "0099"}});
    const Case cases[] = {
        {"a good map", good, true},
        {"a map cut short", good.substr(0, good.size() - 5), false},
        {"a header cut short", good.substr(0, 10), false},
    };
    for (const auto& c : cases) {
        folder.Put("ProxIDMap.dat", c.file);
        Open();
        // Opening the frame only sets the timer; the map is read when it fires.
        EXPECT_TRUE(frame->HasTimer(kCardMapTimer));
        // The timer is gone after one tick for a broken map as well, so a failed load is not tried
        // again and again.
        ASSERT_TRUE(Pump([&] { return !frame->HasTimer(kCardMapTimer); })) << c.what;
        EXPECT_EQ(frame->Cards().Usable(), c.usable) << c.what;
        if (c.usable) {
            EXPECT_EQ(frame->Cards().UserOf("1234567890"), "0031");
        }
        // Ended here so that the next case starts a frame on its own map file.
        frame.reset();
    }
}

TEST_F(TillornFrame, TheNumberDialogMapsCardsAndTakesASwipe) {
    folder.Put("ProxIDMap.dat", CardMapFile({{"1234567890", "0031"}}));
    const ipc::WindowHandle reader = Reader();
    Open();
    // The map comes with the first timer tick. A card number typed before that would not be
    // recognised.
    ASSERT_TRUE(Pump([&] { return frame->Cards().Usable(); }));
    // Each case runs the dialog by its script and then compares the return value, the number
    // handed back and the message boxes.
    struct Case {
        const char* what;
        std::function<void(DialogScript&)> script;
        bool ok;
        std::string number;
        Lines boxes;
    };
    const Case cases[] = {
        {"a known card",
         [](DialogScript& s) {
             s.Type(IDC_USER_ID, "1234567890");
             // The typed card number is replaced by the member's number before any button is
             // clicked.
             EXPECT_EQ(s.Text(IDC_USER_ID), "0031");
             s.Click(IDOK);
         },
         true,
         "0031",
         {}},
        {"an unknown card",
         [](DialogScript& s) {
             s.Type(IDC_USER_ID, "5555555555");
             // Ten digits that are not in the map empty the field, ready for the next card;
             // shorter input is left alone and is taken as a number itself.
             EXPECT_EQ(s.Text(IDC_USER_ID), "");
             s.Type(IDC_USER_ID, "abc");
             s.Click(IDOK);
         },
         true,
         "abc",
         {}},
        {"two characters",
         [](DialogScript& s) {
             s.Type(IDC_USER_ID, "ab");
             s.Click(IDOK);
             // The refusal leaves the dialog open, so the script has to cancel it, and the caller
             // gets false and an empty number.
             EXPECT_TRUE(s.IsOpen());
             s.Click(IDCANCEL);
         },
         false,
         "",
         {"会员编号无效，请重新输入会员编号！"}},
        {"one Chinese character, two bytes",
         [](DialogScript& s) {
             // The length is counted in GBK bytes, where this character has two and falls short
             // like "ab". Its three bytes of UTF-8 would be as long as the accepted "abc".
             s.Type(IDC_USER_ID, "王");
             s.Click(IDOK);
             EXPECT_TRUE(s.IsOpen());
             s.Click(IDCANCEL);
         },
         false,
         "",
         {"会员编号无效，请重新输入会员编号！"}},
        {"a swipe",
         [&](DialogScript& s) {
             // 7 is the state of the reader flag while this dialog waits for a number or a card.
             EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MifareOPFlag"), 7u);
             // The order has 28 bytes: the code 5158 in four, the number 0077 in four, then 20
             // zeros.
             std::string order(4, '\0');
             const std::uint32_t code = 5158;
             std::memcpy(order.data(), &code, 4);
             order += std::string("0077") + std::string(20, '\0');
             // Sent from another thread because the call waits for its answer, while this thread
             // has to go on handling events in WaitUntil for the swipe to arrive.
             auto answer = std::async(std::launch::async, [&] {
                 return ipc::SendCopyData(reader, 0, 1, order.data(), order.size());
             });
             // The swipe closes the dialog by itself and counts as OK; nothing is clicked.
             EXPECT_TRUE(s.WaitUntil([&] { return !s.IsOpen(); }));
             // The other thread refers to the local variables of this script, so it has to be
             // finished before they go.
             answer.wait();
         },
         true,
         "0077",
         {}},
    };
    for (const auto& c : cases) {
        driver.Clear();
        // An answer is queued only where a box is expected, so none is left over for the next
        // case.
        if (!c.boxes.empty()) driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog(c.script);
        std::string number;
        EXPECT_EQ(frame->AskUserID(&number), c.ok) << c.what;
        EXPECT_EQ(number, c.number) << c.what;
        Lines boxes;
        for (const auto& box : driver.MessageBoxes()) boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.boxes) << c.what;
    }
}

TEST_F(TillornFrame, TheAddressDialogsShowDeskCfgAndTheMonitorAddressIsStored) {
    Open();
    // No Desk.cfg: 0.0.0.0.
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "设置公安监控系统IP地址");
        EXPECT_EQ(s.Text(IDC_IP_ADDRESS), "0.0.0.0");
        s.Retype(IDC_IP_ADDRESS, "127.0.0.9");
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_MONITOR_ADDRESS);
    // The monitor address has an entry of its own: storing it leaves the server address empty.
    EXPECT_EQ(desk_cfg::ReadMonitorAddress(frame->CfgPath()), "127.0.0.9");
    EXPECT_EQ(desk_cfg::ReadServerAddress(frame->CfgPath()), "");
    // Cancelled: nothing written.
    driver.OnNextDialog([](DialogScript& s) {
        // The dialog opens with the address stored just before, which shows that it reads the file
        // again.
        EXPECT_EQ(s.Text(IDC_IP_ADDRESS), "127.0.0.9");
        s.Retype(IDC_IP_ADDRESS, "127.0.0.8");
        s.Click(IDCANCEL);
    });
    frame->ExecuteCommand(ID_MONITOR_ADDRESS);
    EXPECT_EQ(desk_cfg::ReadMonitorAddress(frame->CfgPath()), "127.0.0.9");
}

TEST_F(TillornFrame, TheMemberPasswordDialogIsMaskedAndWantsTheExpectedPassword) {
    Open();
    // Given a password, the dialog compares the input itself and closes only on a match. Built
    // without one, as further down, it takes whatever is typed and leaves it in m_strPswd.
    CMemberPswdDlg dialog("abc123", frame.get());
    // Queued before DoModal, since the box for the wrong password comes up while the dialog is
    // still running.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(static_cast<QLineEdit*>(s.Control(IDC_PSWD))->echoMode(), QLineEdit::Password);
        s.Type(IDC_PSWD, "abc12");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        s.Retype(IDC_PSWD, "abc123");
        s.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "口令错误，请重新输入！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "失败");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);

    // A member's password is only collected: the server checks it.
    CMemberPswdDlg collecting(frame.get());
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_PSWD, "anything");
        s.Click(IDOK);
    });
    EXPECT_EQ(collecting.DoModal(), IDOK);
    EXPECT_EQ(collecting.m_strPswd, "anything");
    // Still the one box from the first dialog: the collecting one raised none.
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

}  // namespace
namespace {

TEST_F(TillornFrame, TheBannerIsDrawnInItsOwnColoursInItsGreyBand) {
    Open();
    frame->MainWindow()->resize(800, 600);
    frame->MainWindow()->show();
    // Several rounds of events let the window be laid out and painted; a picture taken earlier
    // could have the wrong size.
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    const QImage banner = frame->Banner()->grab().toImage();
    // Five pixels from the right edge, away from the caption, so this is plain background.
    EXPECT_EQ(banner.pixelColor(banner.width() - 5, 10).name().toStdString(), "#808080");
    const QImage band = frame->Banner()->parentWidget()->grab().toImage();
    // The corner of the widget around the banner, to show that the band itself is grey and not
    // only the label in it.
    EXPECT_EQ(band.pixelColor(1, 1).name().toStdString(), "#808080");
    bool white = false;
    // Looks for a single pure white pixel in the left 120 columns. The edges of smoothed letters
    // have mixed colours, so no fixed position can be tested.
    for (int x = 0; x < 120 && !white; ++x)
        for (int y = 0; y < banner.height() && !white; ++y)
            white = banner.pixelColor(x, y).name() == "#ffffff";
    EXPECT_TRUE(white) << "the caption is white";
}

}  // namespace

namespace {

TEST_F(TillornFrame, BadAddressesAndRepliesGetTheUsualErrorAndChangeNothing) {
    struct Case {
        const char* what;
        std::string deskCfg;
        std::string shownAddress;
    };
    const Case cases[] = {
        {"a name, never looked up", "[IPAddr]\r\nIPAddr=server.cafe\r\n", "0.0.0.0"},
        {"no address at all", "[IPAddr]\r\nIPAddr=1.2.3\r\n", "1.2.3.0"},
    };
    for (const auto& c : cases) {
        folder.Put("Desk.cfg", c.deskCfg);
        Open();
        driver.Clear();
        driver.OnNextDialog([](DialogScript& s) {
            s.Type(IDC_USER_ID, "0031");
            s.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        // Asks for the member number first and only then turns to the server, so one dialog script
        // and one box answer are needed.
        frame->ExecuteCommand(ID_ADD_ADV_PAYMENT);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.what;
        EXPECT_EQ(driver.MessageBoxes()[0].text, "无法连接服务器！") << c.what;
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "通讯错误") << c.what;
        driver.OnNextDialog([&](DialogScript& s) {
            EXPECT_EQ(s.Text(IDC_IP_ADDRESS), c.shownAddress) << c.what;
            s.Click(IDCANCEL);
        });
        frame->ExecuteCommand(ID_SERVER_ADDRESS);
        // Neither the failed command nor the cancelled dialog rewrites the file, even though its
        // address is unusable.
        EXPECT_EQ(folder.Take("Desk.cfg"), c.deskCfg) << c.what;
        EXPECT_EQ(List().GetItemCount(), 0) << c.what;
        frame.reset();
    }

    // A server whose reply holds no GBK text where a number belongs.
    folder.Put("Desk.cfg", "[IPAddr]\r\nIPAddr=" + process_testing::LoopbackAddress(1) + "\r\n");
    ScriptedCashierServer server(process_testing::LoopbackAddress(1), [](const NetPacket& request) {
        NetPacket reply(request.Cmd());
        // 0x81 opens a two-byte GBK character, but 0x20 cannot be its second byte, and 0xFF cannot
        // open one.
        const std::string garbage = "\x81\x20\xFF\xFF";
        reply.SetBytes(0, garbage.data(), garbage.size());
        return std::optional(ScriptedCashierServer::Whole(reply));
    });
    Open();
    driver.Clear();
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_USER_ID, "0031");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_ADD_ADV_PAYMENT);
    // The request did arrive, so the error that follows comes from reading the reply and not from
    // the connection.
    ASSERT_EQ(server.Requests().size(), 1u);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "无法连接服务器！");
    // The one dialog is the question for the number.
    EXPECT_EQ(driver.Dialogs().size(), 1u) << "no dialog shows what could not be read";
    EXPECT_EQ(EscapedErrors(), 0);
}

}  // namespace

namespace {

TEST_F(TillornFrame, AResultWithoutATextIsShownAsItsNumberAndNothingIsLogged) {
    // A code without a text of its own gives its digits, so the user still has something to
    // report; 3 and 15 have texts.
    EXPECT_EQ(ResultMessage(16), "16");
    EXPECT_EQ(ResultMessage(3), "其他错误！");
    EXPECT_EQ(ResultMessage(15), "超过营业时间，不允许开户！");
    ScriptedCashierServer server(process_testing::LoopbackAddress(1), [](const NetPacket& request) {
        NetPacket reply(request.Cmd());
        // The server refuses every request with result 16, the code that has no text.
        reply.SetNetInt16(0, 16);
        return std::optional(ScriptedCashierServer::Whole(reply));
    });
    folder.Put("Desk.cfg", "[IPAddr]\r\nIPAddr=" + process_testing::LoopbackAddress(1) + "\r\n");
    Open();
    // The dialog is fed a made-up query reply. No query goes out, and the single request counted
    // below is the opening itself.
    requestbody::QueryUserReply reply;
    reply.UserType = kNormalUserType;
    reply.TimerType = 2;
    COpenUserDlg dialog(frame->View(), "0031", 7, reply, frame.get());
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    driver.AnswerMessageBox(IDOK);
    // OK was clicked, yet the dialog ends as cancelled, so the caller does not take the refused
    // account for an opened one.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "16");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(List().GetItemCount(), 0);
    // The log is not even created: a record is due only for an operation the server accepted.
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("DeskEvent.dat")));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].packet.Cmd(), CmdOpenAccount);
}

// Walks through the card commands for each console type, then without a reader, with one, with a
// cancelled wait, an error code and a refused card. The parts build on each other: the flag, the
// reader process and its log carry over, so their order matters.
TEST_F(TillornFrame, TheOneCardCommandsGoToTheConsoleProgramOrTheBuiltInOnes) {
    folder.UseGCardDouble();
    folder.SetGCardDouble("IsGCard", "1");
    auto shell = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scoped{shell};
    Open();
    const UINT commands[] = {ID_GCARD_ISSUE, ID_GCARD_PSWD, ID_GCARD_ADD_MEMBER};
    // A starting value that shows any later write: both console types and the attempts without a
    // reader must leave it at 3.
    WriteMifareOPFlag(3);
    // Types 2 and 3: the console program told the operation, or its absence said.
    for (const char* role : {"console", "realname"}) {
        // Type 2 is served by the window of the console role, type 3 by that of the realname role.
        folder.SetGCardDouble("CardConsoleType", std::string(role) == "console" ? "2" : "3");
        driver.Clear();
        // The program is not running yet, so each of the three commands ends in a box.
        for (UINT id : commands) {
            driver.AnswerMessageBox(IDOK);
            frame->ExecuteCommand(id);
        }
        EXPECT_EQ(driver.MessageBoxes().size(), 3u) << role;
        for (const auto& box : driver.MessageBoxes())
            EXPECT_EQ(box.text, "没有找到一卡通控制台程序！") << role;
        // Returns once the window is up, so the commands that follow can find it.
        Program(role);
        for (UINT id : commands) frame->ExecuteCommand(id);
        EXPECT_TRUE(Pump([&] { return ReaderLog(role).size() >= 3; })) << role;
        // Issuing, changing the password and adding a member are posted as operations 1, 3 and 4,
        // in the order of the commands.
        EXPECT_EQ(ReaderLog(role), (Lines{"post 3024 1 0", "post 3024 3 0", "post 3024 4 0"}))
            << role;
    }
    // Console types 2 and 3 work by message alone: no program is started through the shell and no
    // dialog is shown.
    EXPECT_TRUE(shell->Requests().empty());
    EXPECT_TRUE(driver.Dialogs().empty());
    EXPECT_EQ(Value("MifareOPFlag"), 3u);

    // Type 0, the built-in programs: the issuing program started; without the reader its
    // absence said after the passwords.
    folder.SetGCardDouble("CardConsoleType", "0");
    driver.Clear();
    frame->ExecuteCommand(ID_GCARD_ISSUE);
    ASSERT_EQ(shell->Requests().size(), 1u);
    EXPECT_EQ(shell->Requests()[0].operation, "open");
    EXPECT_EQ(shell->Requests()[0].file, "Orvenby.exe");
    // The old password once and the new one twice, the same both times, so the dialog accepts it
    // and moves on to the card.
    auto passwords = [](DialogScript& s) {
        s.Type(IDC_GCARD_OLD_PSWD, "old1");
        s.Type(IDC_GCARD_NEW_PSWD, "new22");
        s.Type(IDC_GCARD_NEW_PSWD2, "new22");
        s.Click(IDOK);
    };
    driver.OnNextDialog(passwords);
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_GCARD_PSWD);
    driver.AnswerMessageBox(IDOK);
    // No dialog script is queued for this command: without a reader the box comes straight away.
    frame->ExecuteCommand(ID_GCARD_ADD_MEMBER);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    for (const auto& box : driver.MessageBoxes()) {
        EXPECT_EQ(box.text, "没有找到感应卡阅读程序");
        EXPECT_EQ(box.caption, "错误");
    }
    // No wait for a card began, so the flag was never changed.
    EXPECT_EQ(Value("MifareOPFlag"), 3u);

    // With the reader: 6 while the card is awaited, the 22 bytes sent, the reader's result.
    folder.Put("temporary.bin", [] {
        GCardHolderRecord card;
        card.CardNumber = "T0001";
        // Type 6 is what the last part sees refused as a temporary card. The file is written now
        // and handed to the second reader there.
        card.CardType = 6;
        return card.ToBytes();
    }());
    const ipc::WindowHandle mifare = Reader("result:0");
    driver.Clear();
    DWORD waiting = 0;
    driver.OnNextDialog(passwords);
    // The second dialog is the wait for the card. The flag is read inside it, because it has that
    // value only while the dialog is open.
    driver.OnNextDialog([&](DialogScript& s) {
        waiting = Value("MifareOPFlag");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_GCARD_PSWD);
    EXPECT_EQ(waiting, 6u);
    // The result arrives as a message from the reader's process after the command has returned, so
    // events have to be handled until the box appears.
    ASSERT_TRUE(Pump([&] { return !driver.MessageBoxes().empty(); }));
    EXPECT_EQ(driver.MessageBoxes()[0].text, "更改口令完成,请将卡移出感应区！");
    // Two fields of 11 bytes filled up with zeros: old1 and seven zeros, new22 and six.
    const std::string record =
        std::string("old1") + std::string(7, '\0') + "new22" + std::string(6, '\0');
    std::string hex;
    // Unsigned, or a byte from 0x80 up would be widened with its sign and print as more than two
    // digits.
    for (unsigned char c : record) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    const Lines log = ReaderLog();
    // Searched for instead of compared as a whole, since the reader may have logged other lines as
    // well.
    EXPECT_NE(
        std::find(log.begin(), log.end(), "copydata 5155 " + std::to_string(mifare) + " " + hex),
        log.end());
    // Cancelled at the card: idle again.
    driver.OnNextDialog(passwords);
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDCANCEL); });
    frame->ExecuteCommand(ID_GCARD_PSWD);
    // A cancelled wait puts the flag to 1, not back to the 3 it had at the start.
    EXPECT_EQ(Value("MifareOPFlag"), 1u);

    // An error code of the reader, with its text.
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    // Posted by the test itself in place of the reader: code 2 is the wrong password, and the
    // request to take the card away is added to its text.
    ASSERT_TRUE(ipc::PostWindowMessage(frame->WindowHandle(), WM_CARDRESULT, 2, 0));
    ASSERT_TRUE(Pump([&] { return !driver.MessageBoxes().empty(); }));
    EXPECT_EQ(driver.MessageBoxes()[0].text, "密码错误！,请将卡移出感应区！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "操作卡错误");

    // A card for a new member: 2 while it is awaited; the reader's card closes the wait, and a
    // temporary one is refused and answered 1.
    ::kill(programs_.back(), SIGKILL);
    ::waitpid(programs_.back(), nullptr, 0);
    // Taken off the list once it has been waited for. Its number is free from then on, and the
    // destructor must not send a signal to whatever process gets it next.
    programs_.pop_back();
    // Until the old window is gone, Reader could find it and return its handle in place of the new
    // one.
    ASSERT_TRUE(Pump([&] { return ipc::FindWindow(nullptr, "Mifare") == 0; }));
    // The new reader then starts with an empty log, so the answer looked for at the end can only
    // be its own.
    std::filesystem::remove(folder.RuntimePath() + "/mifare.log");
    Reader(folder.PathOf("temporary.bin"));
    driver.Clear();
    // Set back to 1, so that the 2 read in the dialog must come from this wait.
    WriteMifareOPFlag(1);
    driver.OnNextDialog([&](DialogScript& s) {
        waiting = Value("MifareOPFlag");
        // The script clicks nothing; the card sent by the reader has to close the dialog within 20
        // seconds.
        EXPECT_TRUE(s.WaitUntil([&] { return !s.IsOpen(); }, 20000));
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_GCARD_ADD_MEMBER);
    EXPECT_EQ(waiting, 2u);
    // Only the wait was shown: for a refused card no further dialog opens.
    EXPECT_EQ(driver.Dialogs(), Lines{"等待刷卡"});
    ASSERT_TRUE(Pump([&] { return !driver.MessageBoxes().empty(); }));
    EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起，临时卡不能在收费点使用！");
    // The reader gets its answer too. It is logged in the other process, so the file is read again
    // until the line is there.
    EXPECT_TRUE(Pump([&] {
        const Lines lines = ReaderLog();
        return std::find(lines.begin(), lines.end(), "answer 5153 1") != lines.end();
    }));
}

}  // namespace
