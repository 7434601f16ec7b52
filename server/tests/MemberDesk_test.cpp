// The member and goods commands of the real frame offscreen, driven through their dialogs: the
// rows each books in the Member, Business and Commodity databases, the refusals, a failing
// money step that books nothing further, and a logged-on member's top-up surviving a restart.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <map>
#include <thread>

#include "CMainFrame.h"
#include "CVerifyPswdDlg.h"
#include "CommodityDlgs.h"
#include "DeskAccounts.h"
#include "FeldspinPtr.h"
#include "HarroletPtr.h"
#include "MemberRsvDlgs.h"
#include "NewMemberDlgs.h"
#include "SettingsRecords.h"
#include "UserListFixture.h"
#include "Workers.h"
#include "clock/clock.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_testing/InstalledFolder.h"
#include "desk/CExtendValidDateDlg.h"
#include "desk/CMemberDrawCashDlg.h"
#include "profile/private_profile.h"
#include "shell/recording_shell.h"
#include "shell/recording_sound_player.h"
#include "shell/shell_runner.h"
#include "shell/sound_player.h"
#include "text/ole_date.h"
#include "ui/date_time_ctrl.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

using Texts = std::vector<std::string>;
using ui_testing::DialogScript;
using Rows = std::map<std::string, long long>;

// Tables are counted under "database/table" keys built from these names, such as
// "Business.mdb/BusTab_CashIncome"; the expected maps in the tests have to spell their keys the
// same way.
constexpr const char* kDatabases[] = {"Member.mdb", "Business.mdb", "Commodity.mdb"};
// What stored value or a package bought at the desk books: its cash income, the member's
// history and the stored-value sale.
const Rows kMoneyPaidIn = {{"Business.mdb/BusTab_CashIncome", 1},
                           {"Member.mdb/MemTab_History", 1},
                           {"Member.mdb/MemTab_RsvSale", 1}};

// Fixture that runs the real frame on a folder of its own. A test calls Start(), seeds its members
// and goods, then Mark(), queues the answers of the dialogs and message boxes, and runs the
// command by its number. Afterwards it compares the recorded dialogs and boxes, the rows Booked()
// finds since Mark() and the balance from Remain(). The answers have to be queued before
// ExecuteCommand, since the dialogs are modal and consume them while the command runs.
class MemberDesk : public ui_testing::UiTest {
protected:
    // Dates expected in the tests count from this moment: 14 March 2026 plus 30 days gives
    // 2026-04-13, plus 90 days 2026-06-12.
    MemberDesk() : clock(LocalTime(2026, 3, 14, 9, 30)) {
        shell::SetSoundPlayer(sounds);
        ui::SetProgramTitle("Nestiva4 服务版");
    }
    ~MemberDesk() override {
        // A test that stopped early on a failed assertion still gets its frame closed here, and
        // closed before the recording player is taken away.
        Stop();
        shell::SetSoundPlayer(nullptr);
    }
    // Can be called again after Stop(): the folder belongs to the fixture and not to the frame, so
    // a second frame finds the databases and settings the first one left. Answers must be queued
    // after this call, because it ends by clearing the driver.
    void Start() {
        frame = std::make_unique<CMainFrame>(folder.Path());
        ASSERT_EQ(frame->OnCreate(), 0);
        // A running duty: the duty check posted at the start reminds of nothing.
        Context().CurDuty.PutDutyName("早班");
        Context().CurDuty.PutPrincipal("张三");
        // Lets whatever the start posted run now, so that the following Clear() drops its traces
        // and a test's dialog list begins with its own command.
        QApplication::processEvents();
        driver.Clear();
        // Makes the desk commands ask for a password; tests answer it with Password("att").
        Context().ServerSetting.AttendantPswd = "att";
    }
    // Does nothing without a frame, so the destructor may call it after a test has already stopped
    // the frame itself. The close message goes out while the frame still exists, and the frame is
    // destroyed after it.
    void Stop() {
        if (!frame) return;
        frame->SendMessage(WM_CLOSESERVER);
        frame.reset();
    }
    // Usable only between Start() and Stop(), as it reaches through the frame pointer.
    CServerContext& Context() { return frame->Context(); }

    // The rows of every table of the three databases, and what a command added to them.
    Rows Counts() const {
        // The table names come from the database itself, so a row booked in a table that no test
        // names still shows up as a difference. SQLite's internal tables are left out.
        Rows rows;
        for (const char* database : kDatabases)
            for (const auto& table :
                 folder.Query(database,
                              "SELECT name FROM sqlite_master WHERE type='table' AND "
                              "name NOT LIKE 'sqlite%'"))
                rows[std::string(database) + "/" + table[0]] = folder.CountRows(database, table[0]);
        return rows;
    }
    // Rows written before this call, such as the seeded member, do not count as booked. A test
    // with several steps calls it again to start a new count.
    void Mark() { before = Counts(); }
    // Keeps the differences only: a table going from 3 rows to 4 appears as 1, an unchanged one
    // not at all, so an empty map means that no count moved. A changed value inside a row is
    // invisible here, which is why balances are checked through Remain(). Without an earlier
    // Mark() the lookup in the empty map throws.
    Rows Booked() const {
        Rows added;
        for (const auto& [table, count] : Counts())
            if (count != before.at(table)) added[table] = count - before.at(table);
        return added;
    }
    // Flattens a result into one string, cells joined by "|" and rows by a line break, so a test
    // compares columns and row count in a single expectation: two rows where one is expected fail
    // the comparison.
    std::string Query(const std::string& database, const std::string& sql) const {
        std::string text;
        for (const auto& row : folder.Query(database, sql)) {
            if (!text.empty()) text += "\n";
            for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "|" : "") + row[i];
        }
        return text;
    }
    // The stored value as text in ten-thousandths of a yuan: "1250000" is ￥125.00. A member
    // without a record gives an empty string.
    std::string Remain(const std::string& id) const {
        return Query("Member.mdb",
                     "SELECT RemainMoney FROM MemTab_Member WHERE MemberID='" + id + "'");
    }
    // Makes one kind of statement fail inside SQLite, for example "BEFORE INSERT ON
    // BusTab_CashIncome", so that the command meets a real database error at that step. The
    // trigger is stored in the database file and outlives Stop(); a test that goes on with another
    // case has to drop it, as its name is fixed.
    void Refuse(const std::string& database, const std::string& what) {
        ASSERT_TRUE(folder.Execute(database, "CREATE TRIGGER refuse " + what +
                                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }

    // The dialogs' answers, in the order the command opens them: one entry typed, then OK.
    void Enter(int control, const std::string& text) {
        // Captured by value: the script runs when the dialog opens, long after this call has
        // returned.
        driver.OnNextDialog([control, text](DialogScript& script) {
            script.Type(control, text);
            script.Click(IDOK);
        });
    }
    // Serves both the attendant's password and the member's own, which are asked in the same kind
    // of dialog; the position in the queue decides which one is answered.
    void Password(const std::string& password) { Enter(IDC_PSWD, password); }
    void MemberNumber(const std::string& id) { Enter(IDC_MEMBER_ID, id); }
    void Extension(DATE validity, const std::string& charge) {
        driver.OnNextDialog([validity, charge](DialogScript& script) {
            // The date goes straight into the control, while the charge is typed like a user's
            // entry.
            static_cast<CDateTimeCtrl*>(script.Control(IDC_EXTEND_DATE))->SetTime(validity);
            script.Type(IDC_EXTEND_AMOUNT, charge);
            script.Click(IDOK);
        });
    }
    // Goods in the shop, each at its full price.
    void Stock() {
        // In the sale dialog these are candidate rows 0 and 1 in this order: Buy({0}) costs 2.50,
        // Buy({1}) 3.00 and both together 5.50.
        auto goods = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO);
        goods.Add("001", "可乐", "瓶", Yuan(2.5), VARIANT_TRUE, Context().ConnCommodity.get());
        goods.Add("002", "面包", "个", Yuan(3), VARIANT_FALSE, Context().ConnCommodity.get());
    }
    // The sale dialog: these candidate rows bought, and the question answered yes.
    void Buy(std::vector<int> rows) {
        // Each row is selected and added on its own, then the sale is confirmed once.
        driver.OnNextDialog([rows](DialogScript& script) {
            auto* candidates = static_cast<CListCtrl*>(script.Control(IDC_BUY_CANDIDATES));
            for (int row : rows) {
                candidates->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                script.Click(IDC_BUY_ADD);
            }
            script.Click(IDOK);
        });
        // Box answers are used in the order they are queued. An answer for a box that comes before
        // this question must be queued before Buy(), and one for a message after the sale behind
        // it.
        driver.AnswerMessageBox(IDYES);
    }
    // The member types of the settings, the normal users' and "VIP", and the opening pub.
    void MemberTypes() {
        // Needs a started frame, as it writes to the settings path of its context, and has to run
        // before the new-member command.
        Context().ServerSetting.PubTitle = "本网吧";
        const std::string cfg = Context().GetCfgPath();
        const char* names[] = {"普通用户", "VIP"};
        for (int i = 0; i < 2; ++i) {
            const auto item = UserTypeItem{names[i]}.Encode();
            // One encoded entry per type under "UserType0" and "UserType1". The Count written
            // below has to match the number of these entries. The new-member dialog does not list
            // them by the same index: "VIP" is entry 1 here and choice 0 there.
            WritePrivateProfileStruct("UserType", ("UserType" + std::to_string(i)).c_str(),
                                      item.data(), item.size(), cfg.c_str());
        }
        WritePrivateProfileString("UserType", "Count", "2", cfg.c_str());
    }
    // The new member's number, deposit and type (0 "VIP", 1 the time package with this
    // validity), then "确定开户吗？" answered.
    void NewMember(const std::string& id, const std::string& deposit, int type, DATE validity = 0,
                   int answer = IDYES) {
        // Copies all arguments, because the script runs after this method has returned.
        driver.OnNextDialog([=](DialogScript& script) {
            script.Retype(IDC_NEWM_ID, id);
            script.Retype(IDC_NEWM_DEPOSIT, deposit);
            script.SelectIndex(IDC_NEWM_TYPE, type);
            // Zero means that the date control stays as the dialog set it up, which is what the
            // stored-value members use.
            if (validity != 0)
                static_cast<CDateTimeCtrl*>(script.Control(IDC_NEWM_VALID_DATE))->SetTime(validity);
            script.Type(IDC_NEWM_NAME, "王小明");
            script.Click(IDOK);
        });
        // Answers the question alone. After IDYES another box follows, with the completion or the
        // failure, and the caller queues its answer itself; after IDNO there is none.
        driver.AnswerMessageBox(answer);
    }
    // Reads the points through the business object instead of a query, so it needs the open
    // connection of a running frame.
    long Points(const std::string& id) {
        return CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .GetMemberDot(id, Context().ConnMember.get());
    }
    // Texts of the boxes since the driver was last cleared, in the order shown. Captions and
    // styles are read from the driver directly.
    Texts Boxes() const {
        Texts texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // The voice of the amount, played on a thread of its own: waited for by the clock, since
    // the events may all be handled long before that thread has played the last file.
    bool Spoke(std::int32_t cents) {
        const std::vector<int> files = SpeakAmountFiles(cents);
        const QDeadlineTimer deadline(15000);
        // Events are handled in between because the test runs on the thread that owns the frame;
        // the short sleep leaves time to the playing thread.
        while (sounds->Numbers() != files && !deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Compared once more, so a voice that finishes just as the deadline passes still counts.
        return sounds->Numbers() == files;
    }

    // Declared first and therefore destroyed last, so the database files outlast the frame that
    // uses them.
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock;
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    // Built from the recorder declared just above; swapping the two would hand it an unset
    // pointer.
    shell::ScopedShell scopedShell{programs};
    std::shared_ptr<shell::RecordingSoundPlayer> sounds =
        std::make_shared<shell::RecordingSoundPlayer>();
    std::unique_ptr<CMainFrame> frame;
    Rows before;
};

// Opens a stored-value member, then a package member, then declines an opening, all in one frame,
// with a new Mark() for each part.
TEST_F(MemberDesk, NewMembersOfBothKinds) {
    Start();
    MemberTypes();
    // A deposit of 200 earns 50 on top, so the member is credited 250 (2500000) while the cash
    // income stays at 200 (2000000).
    frame->RsvLargressList().Add(RsvLargressItem{Yuan(200), Yuan(50)});
    frame->MemberDotRule().Mode = CMemberDotRule::kModeAtTopUp;
    // One point for every 10 yuan paid: the deposit of 200 gives 20. The bonus earns none, or the
    // check below would find 25.
    frame->MemberDotRule().AmountPerDot = Yuan(10);
    // Both kinds of member book the same five rows, including one in MemTab_LimitTm for the
    // stored-value member, who has no package.
    const Rows opening = {{"Business.mdb/BusTab_CashIncome", 1},
                          {"Member.mdb/MemTab_History", 1},
                          {"Member.mdb/MemTab_LimitTm", 1},
                          {"Member.mdb/MemTab_Member", 1},
                          {"Member.mdb/MemTab_RsvSale", 1}};
    // A stored-value member: the bonus credited, the deposit booked and pointed.
    Mark();
    Password("att");
    NewMember("123", "200", 0);
    // For the completion message; the question before it has its answer from NewMember().
    driver.AnswerMessageBox(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(32813));
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "新建会员帐户"}));
    EXPECT_EQ(Boxes(), (Texts{"确定开户吗？", "会员开户完成！"}));
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "询问");
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "会员开户完成！");
    EXPECT_EQ(Booked(), opening);
    EXPECT_EQ(Query("Member.mdb", "SELECT MemberType, Name, RemainMoney FROM MemTab_Member"),
              "VIP|王小明|2500000");
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserID, UserType, ResultMoney, FactMoney FROM "
                    "BusTab_CashIncome"),
              "4|123|VIP|2000000|2000000");
    EXPECT_EQ(Query("Member.mdb", "SELECT EventMoney, Event FROM MemTab_History"), "2500000|1");
    EXPECT_EQ(Query("Member.mdb", "SELECT AddMoney, Event FROM MemTab_RsvSale"), "2500000|1");
    EXPECT_EQ(Points("123"), 20);
    EXPECT_TRUE(Spoke(20000));

    // A time-package member: the package sold, its validity from now, no points.
    driver.Clear();
    Mark();
    // Thirty days after the fixture's clock, read back below as 2026-04-13.
    const DATE until = timekeeping::NowDate() + 30;
    Password("att");
    NewMember("124", "300", 1, until);
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32813);
    EXPECT_EQ(Boxes(), (Texts{"确定开户吗？", "会员开户完成！"}));
    EXPECT_EQ(Booked(), opening);
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserType, ResultMoney FROM BusTab_CashIncome WHERE "
                    "UserID = '124'"),
              "5|包时间会员|3000000");
    auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    EXPECT_EQ(text::FormatDate(limits.GetValidRange("124", Context().ConnMember.get()), "%Y-%m-%d"),
              "2026-04-13");
    // At 10 yuan a point the 300 paid would have given 30, so this shows that a package earns none
    // although the rule is switched on.
    EXPECT_EQ(Points("124"), 0);

    // Not confirmed: nothing.
    driver.Clear();
    Mark();
    Password("att");
    // No further box answer is queued, since a declined question ends the command without a
    // completion message.
    NewMember("125", "10", 0, 0, IDNO);
    frame->ExecuteCommand(32813);
    EXPECT_EQ(Boxes(), Texts{"确定开户吗？"});
    EXPECT_TRUE(Booked().empty());
}

// The member starts with 5 and pays 100, which earns a bonus of 20. Cash income shows the 100
// paid, the sale and the history show 120, and the balance becomes 5 + 120 = 125 (1250000). The
// voice speaks the 100 paid, without the bonus.
TEST_F(MemberDesk, TopUpBooksPaidCashAndBonus) {
    Start();
    AddMemberRecord(Context(), "8001", "会员", 5, 0);
    frame->RsvLargressList().Add(RsvLargressItem{Yuan(100), Yuan(20)});
    Mark();
    Password("att");
    MemberNumber("8001");
    Enter(IDC_ADD_RSV_AMOUNT, "100");
    driver.AnswerMessageBox(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(32793));
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "会员编号", "会员增加储值金"}));
    EXPECT_EQ(Boxes(), Texts{"增加储值金完成！"});
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "增加储值金完成！");
    EXPECT_EQ(Booked(), kMoneyPaidIn);
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserID, UserType, ResultMoney, FactMoney FROM "
                    "BusTab_CashIncome"),
              "4|8001|会员|1000000|1000000");
    EXPECT_EQ(Query("Member.mdb", "SELECT MemberID, AddMoney, Event FROM MemTab_RsvSale"),
              "8001|1200000|2");
    EXPECT_EQ(Query("Member.mdb", "SELECT MemberID, EventMoney, Event FROM MemTab_History"),
              "8001|1200000|2");
    EXPECT_EQ(Remain("8001"), "1250000");
    EXPECT_TRUE(Spoke(10000));
}

TEST_F(MemberDesk, AttendantPasswordAndCancel) {
    Start();
    MemberTypes();
    AddMemberRecord(Context(), "8002", "会员", 5, 0);
    Mark();
    // Without an attendant password none is asked; the withdrawal still asks the member's.
    Context().ServerSetting.AttendantPswd = "";
    // The last title in each list is the dialog that gets cancelled; the ones before it have to be
    // answered to reach it.
    const std::pair<UINT, Texts> commands[] = {
        {32813, {"新建会员帐户"}},
        {32793, {"会员编号", "会员增加储值金"}},
        {32822, {"会员编号", "验证口令", "会员提取现金"}},
    };
    for (const auto& [id, dialogs] : commands) {
        driver.Clear();
        // Queued in the order in which the command opens its dialogs: number, the member's
        // password, then the dialog to cancel.
        if (id != 32813) MemberNumber("8002");
        if (id == 32822) Password("pw");
        driver.OnNextDialog([](DialogScript& script) { script.Click(IDCANCEL); });
        frame->ExecuteCommand(id);
        EXPECT_EQ(driver.Dialogs(), dialogs) << id;
    }
    // A wrong attendant password keeps its dialog; cancelled, nothing further opens.
    driver.Clear();
    Context().ServerSetting.AttendantPswd = "att";
    driver.AnswerMessageBox(IDOK);
    // The first OK is refused with a message and leaves the dialog open, so the same script can go
    // on to cancel it.
    driver.OnNextDialog([](DialogScript& script) {
        script.Type(IDC_PSWD, "wrong");
        script.Click(IDOK);
        script.Click(IDCANCEL);
    });
    frame->ExecuteCommand(32819);
    EXPECT_EQ(driver.Dialogs(), Texts{"验证口令"});
    EXPECT_EQ(Boxes().size(), 1u);
    // Counted from the single Mark() at the top, so this covers the three cancelled commands as
    // well as the wrong password.
    EXPECT_TRUE(Booked().empty());
    EXPECT_EQ(Remain("8002"), "50000");
}

// Crosses the kinds: a package member asks for a top-up and a stored-value member for an
// extension. The refusal comes as soon as the number is known, before the amount dialog opens.
TEST_F(MemberDesk, WrongMemberKindRefused) {
    Start();
    AddMemberRecord(Context(), "7001", Context().LimitTmUserTypeName, 0, 0);
    AddMemberRecord(Context(), "8003", "会员", 5, 0);
    Mark();
    for (const auto& [command, id] : {std::pair{32793u, "7001"}, std::pair{32819u, "8003"}}) {
        driver.Clear();
        Password("att");
        MemberNumber(id);
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(command);
        EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "会员编号"})) << command;
        // Fatal, because the next two lines read the first box and there must be one.
        ASSERT_EQ(Boxes(), Texts{"用户类型错误！"}) << command;
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    EXPECT_TRUE(Booked().empty());
}

// The charge of 60 is booked as cash income and is also added to the member's balance, which goes
// from 0 to 600000. The validity is set to the date entered: 90 days from 14 March is 12 June.
TEST_F(MemberDesk, ExtensionBooksPackageSale) {
    Start();
    AddMemberRecord(Context(), "7002", Context().LimitTmUserTypeName, 0, 0);
    Mark();
    const DATE until = timekeeping::NowDate() + 90;
    Password("att");
    MemberNumber("7002");
    Extension(until, "60");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32819);
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "会员编号", "延长有效期"}));
    EXPECT_EQ(Boxes(), Texts{"延长有效期完成！"});
    EXPECT_EQ(Booked(), kMoneyPaidIn);
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserID, UserType, ResultMoney, FactMoney FROM "
                    "BusTab_CashIncome"),
              "5|7002|包时间会员|600000|600000");
    EXPECT_EQ(Query("Member.mdb", "SELECT EventMoney, Event FROM MemTab_History"), "600000|9");
    EXPECT_EQ(Query("Member.mdb", "SELECT AddMoney, Event FROM MemTab_RsvSale"), "600000|2");
    EXPECT_EQ(Remain("7002"), "600000");
    auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    EXPECT_EQ(
        text::FormatDate(limits.GetValidRange("7002", Context().ConnMember.get()), "%Y-%m-%d"),
        "2026-06-12");
    EXPECT_TRUE(Spoke(6000));
}

// A logged-on member's top-up stays with the account, which a restart rebuilds as the same
// kind of account: a card account stays one.
TEST_F(MemberDesk, LoggedOnTopUpSurvivesRestart) {
    Start();
    constexpr short kTempCard = 6;
    // Logged on ten minutes ago, a day having 1440 minutes. The timer word carries the card type
    // in its high byte and the timer type in the low one: 6 * 256 + TimerByTime.
    OpenMember(Context(), "8004", "会员", timekeeping::NowDate() - 10.0 / 1440, 0,
               kTempCard * 256 + TimerByTime, 0, 5, 7, 0);
    ASSERT_EQ(UserOf(Context(), "8004").GetCardType(), kTempCard);
    // Fills the user list, whose row is read after the top-up.
    frame->UserListModel().ShowUserView();
    Mark();
    Password("att");
    MemberNumber("8004");
    driver.OnNextDialog([](DialogScript& script) {
        // The balance shown is the record's and the account's stored value together.
        EXPECT_EQ(script.Text(IDC_ADD_RSV_BALANCE), "￥7.00");
        script.Type(IDC_ADD_RSV_AMOUNT, "30");
        script.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32793);
    EXPECT_EQ(Boxes(), Texts{"增加储值金完成！"});
    Ibus_UserCPtr user = UserOf(Context(), "8004");
    EXPECT_EQ(user.GetAdvPaymentRsv().int64, Yuan(35).int64);
    // The account was opened by time; the top-up turns it into a prepaid one. The card type in the
    // other byte of the timer word must come through that change intact.
    EXPECT_EQ(user.GetTimerType(), TimerByAdvPayment);
    EXPECT_EQ(user.GetCardType(), kTempCard);
    // Its row shows the prepayment with the stored value added.
    ASSERT_EQ(frame->UserList()->GetItemCount(), 1);
    EXPECT_EQ(frame->UserList()->GetItemText(0, 7), "￥35.00");
    // The member record waits for the check-out.
    EXPECT_EQ(Remain("8004"), "20000");
    EXPECT_EQ(Booked(), kMoneyPaidIn);

    // Closes and reopens on the same folder, so what is checked from here on has been read back
    // from the databases.
    Stop();
    Start();
    // Looked up again: the pointer from before belongs to the closed frame's account.
    user = UserOf(Context(), "8004");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetCardType(), kTempCard);
    EXPECT_EQ(user.GetTimerType(), TimerByAdvPayment);
    EXPECT_EQ(user.GetAdvPaymentRsv().int64, Yuan(35).int64);
}

// A money step that fails is named, and nothing after it is booked.
TEST_F(MemberDesk, FailedMoneyStepBooksNoMore) {
    // One refused statement per case, with the message it must produce and what may remain booked.
    // The member starts with 5. A balance of "50000" means that the refusal came before the money
    // moved; "250000" is 5 + 20 after a top-up or extension, and "20000" is 5 - 3 after a
    // withdrawal, both with the cash step refused. A top-up has no history row at that point,
    // while the other two commands already have one.
    struct Case {
        UINT command;
        const char* database;
        const char* trigger;
        const char* message;
        Rows booked;
        const char* remain;
    } cases[] = {
        {32793, "Member.mdb", "BEFORE UPDATE ON MemTab_Member", "增加储值金失败！", {}, "50000"},
        {32793,
         "Business.mdb",
         "BEFORE INSERT ON BusTab_CashIncome",
         "储值金已增加，但现金收入没有记入！",
         {},
         "250000"},
        {32819, "Member.mdb", "BEFORE UPDATE ON MemTab_LimitTm", "延长有效期失败！", {}, "50000"},
        {32819, "Member.mdb", "BEFORE UPDATE ON MemTab_Member", "延长有效期失败！", {}, "50000"},
        {32819,
         "Business.mdb",
         "BEFORE INSERT ON BusTab_CashIncome",
         "有效期已延长，但现金收入没有记入！",
         {{"Member.mdb/MemTab_History", 1}},
         "250000"},
        {32822, "Member.mdb", "BEFORE UPDATE ON MemTab_Member", "提取现金失败！", {}, "50000"},
        {32822,
         "Business.mdb",
         "BEFORE INSERT ON BusTab_CashIncome",
         "储值金已扣除，但现金支出没有记入！",
         {{"Member.mdb/MemTab_History", 1}},
         "20000"},
    };
    for (const Case& c : cases) {
        // Every case runs in a new frame on the same folder, so the end of the loop has to undo
        // what the case left in the files.
        Start();
        frame->MemberDotRule().Mode = CMemberDotRule::kModeAtTopUp;
        // At one yuan a point the top-up would add 20 and the withdrawal take 3, so a wrongly
        // changed count cannot be mistaken for the starting 9.
        frame->MemberDotRule().AmountPerDot = Yuan(1);
        const bool package = c.command == 32819;
        AddMemberRecord(Context(), "8005", package ? Context().LimitTmUserTypeName : "会员", 5, 9);
        // Set after the member is seeded, so that the trigger meets the command's statements and
        // not those of the seeding.
        Refuse(c.database, c.trigger);
        Mark();
        Password("att");
        MemberNumber("8005");
        if (package) {
            Extension(timekeeping::NowDate() + 30, "20");
        } else if (c.command == 32822) {
            // The withdrawal asks a second password, the member's own, before the amount.
            Password("pw");
            Enter(IDC_DRAW_AMOUNT, "3");
        } else {
            Enter(IDC_ADD_RSV_AMOUNT, "20");
        }
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(c.command);
        EXPECT_EQ(Boxes(), Texts{c.message}) << c.trigger;
        EXPECT_EQ(Booked(), c.booked) << c.trigger;
        EXPECT_EQ(Remain("8005"), c.remain) << c.trigger;
        // The points of money not booked are neither given nor taken.
        EXPECT_EQ(Points("8005"), 9) << c.trigger;
        EXPECT_TRUE(sounds->Numbers().empty()) << c.trigger;
        Stop();
        // The trigger would otherwise refuse in the next case too, and its name would still be
        // taken there.
        ASSERT_TRUE(folder.Execute(c.database, "DROP TRIGGER refuse"));
        // The next case seeds number 8005 again, possibly as the other kind of member, and expects
        // a balance of 5.
        ASSERT_TRUE(folder.Execute("Member.mdb", "DELETE FROM MemTab_Member"));
        driver.Clear();
    }
}

// Drawing 50 from 80 leaves 30 (300000) and takes back 50 / 10 = 5 of the 12 points. The cash
// income row is negative, while the history carries the amount as a positive number.
TEST_F(MemberDesk, WithdrawalBooksNegativeCash) {
    Start();
    frame->MemberDotRule().Mode = CMemberDotRule::kModeAtTopUp;
    frame->MemberDotRule().AmountPerDot = Yuan(10);
    AddMemberRecord(Context(), "8006", "会员", 80, 12);
    Mark();
    Password("att");
    MemberNumber("8006");
    Password("pw");  // the member's own
    Enter(IDC_DRAW_AMOUNT, "50");
    frame->ExecuteCommand(32822);
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "会员编号", "验证口令", "会员提取现金"}));
    // Neither a completion message nor the voice.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Booked(),
              (Rows{{"Business.mdb/BusTab_CashIncome", 1}, {"Member.mdb/MemTab_History", 1}}));
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserID, UserType, ResultMoney, FactMoney FROM "
                    "BusTab_CashIncome"),
              "8|8006|会员|-500000|-500000");
    EXPECT_EQ(Query("Member.mdb", "SELECT EventMoney, Event FROM MemTab_History"), "500000|10");
    EXPECT_EQ(Remain("8006"), "300000");
    EXPECT_EQ(Points("8006"), 7);
    EXPECT_TRUE(sounds->Numbers().empty());
}

TEST_F(MemberDesk, WithdrawalRefusals) {
    Start();
    AddMemberRecord(Context(), "8007", "会员", 80, 0);
    // An open account for 8008, which is what makes its withdrawal refused.
    OpenMember(Context(), "8008", "会员", timekeeping::NowDate() - 10.0 / 1440, 0, TimerByTime, 0,
               5, 5, 0);
    Mark();
    // Logged on: refused before the member's password.
    Password("att");
    MemberNumber("8008");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32822);
    EXPECT_EQ(Boxes(), Texts{"会员必须结帐后才能提取现金!"});
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "会员编号"}));
    // The balance spent elsewhere while the dialog was open: more than is left now.
    driver.Clear();
    Password("att");
    MemberNumber("8007");
    Password("pw");
    // The dialog opens with a balance of 80, enough for 50. The script then lowers the record to
    // 20 (200000) behind it, so the refusal shows that OK compares with the current record and not
    // with the balance from the opening.
    driver.OnNextDialog([this](DialogScript& script) {
        ASSERT_TRUE(folder.Execute("Member.mdb",
                                   "UPDATE MemTab_Member SET RemainMoney = 200000 WHERE "
                                   "MemberID = '8007'"));
        script.Type(IDC_DRAW_AMOUNT, "50");
        script.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32822);
    EXPECT_EQ(Boxes(), Texts{"提取现金不能多于储值金!"});
    // A zero amount pays nothing out.
    driver.Clear();
    Password("att");
    MemberNumber("8007");
    Password("pw");
    Enter(IDC_DRAW_AMOUNT, "0");
    frame->ExecuteCommand(32822);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Booked().empty());
    // This is the 20 written by the script above; neither the refused 50 nor the zero amount
    // changed it.
    EXPECT_EQ(Remain("8007"), "200000");
}

// The cash income is the last row an opening writes. Refusing the member's insert leaves nothing,
// whereas refusing the cash leaves the other four rows in place.
TEST_F(MemberDesk, FailedOpeningBooksNoMore) {
    struct Case {
        const char* database;
        const char* trigger;
        const char* message;
        Rows booked;
    } cases[] = {
        {"Member.mdb", "BEFORE INSERT ON MemTab_Member", "会员开户失败！", {}},
        {"Business.mdb",
         "BEFORE INSERT ON BusTab_CashIncome",
         "会员已开户，但现金收入没有记入！",
         {{"Member.mdb/MemTab_History", 1},
          {"Member.mdb/MemTab_LimitTm", 1},
          {"Member.mdb/MemTab_Member", 1},
          {"Member.mdb/MemTab_RsvSale", 1}}},
    };
    // Unlike the other failure loops this one deletes no member: the first case creates none and
    // the second is the last. A case added after it would meet the existing 126.
    for (const Case& c : cases) {
        Start();
        MemberTypes();
        frame->MemberDotRule().Mode = CMemberDotRule::kModeAtTopUp;
        frame->MemberDotRule().AmountPerDot = Yuan(10);
        Refuse(c.database, c.trigger);
        Mark();
        Password("att");
        // Queues the yes to the question; the OK after it is for the failure message.
        NewMember("126", "200", 0);
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(32813);
        EXPECT_EQ(Boxes(), (Texts{"确定开户吗？", c.message})) << c.trigger;
        EXPECT_EQ(Booked(), c.booked) << c.trigger;
        // No points for a deposit whose cash was not booked.
        if (!c.booked.empty()) {
            // Asked only where the member exists. The deposit of 200 would have given 20 points.
            EXPECT_EQ(Points("126"), 0);
        }
        EXPECT_TRUE(sounds->Numbers().empty());
        Stop();
        ASSERT_TRUE(folder.Execute(c.database, "DROP TRIGGER refuse"));
        driver.Clear();
    }
}

// Two goods for cash make two sale rows but a single income of 2.50 + 3.00 = 5.50 (55000), with
// user and type left empty. Paid from stored value, one item books a sale and a history row and no
// cash, and the balance falls from 20 to 17.50 (175000).
TEST_F(MemberDesk, GoodsForCashAndFromStoredValue) {
    Start();
    Stock();
    AddMemberRecord(Context(), "8009", "会员", 20, 0);
    Mark();
    Buy({0, 1});
    frame->ExecuteCommand(32814);
    EXPECT_EQ(driver.Dialogs(), Texts{"购买小商品\t\t现金现结"});
    EXPECT_EQ(Booked(),
              (Rows{{"Business.mdb/BusTab_CashIncome", 1}, {"Commodity.mdb/ComTab_Sell", 2}}));
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserID, UserType, ResultMoney, FactMoney FROM "
                    "BusTab_CashIncome"),
              "6|||55000|55000");
    EXPECT_TRUE(Spoke(550));

    driver.Clear();
    Mark();
    MemberNumber("8009");
    Password("pw");
    // For the reminder of the balance, which appears before the sale dialog and so has to be
    // queued ahead of the yes inside Buy().
    driver.AnswerMessageBox(IDOK);
    Buy({0});
    frame->ExecuteCommand(32815);
    EXPECT_EQ(driver.Dialogs(),
              (Texts{"会员编号", "验证口令", "购买小商品\t会员8009\t储值卡现结"}));
    ASSERT_FALSE(Boxes().empty());
    // Only the first box is compared, because the sale's own question is recorded too. The amount
    // is the balance before the purchase.
    EXPECT_EQ(Boxes()[0], "储值卡剩余金额为￥20.00。");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提醒");
    EXPECT_EQ(Booked(), (Rows{{"Commodity.mdb/ComTab_Sell", 1}, {"Member.mdb/MemTab_History", 1}}));
    EXPECT_EQ(Query("Member.mdb", "SELECT EventMoney, Event FROM MemTab_History"), "25000|8");
    EXPECT_EQ(Remain("8009"), "175000");
}

// Both members are turned away once the number is entered: no password is asked and no sale dialog
// opens.
TEST_F(MemberDesk, GoodsByStoredValueRefused) {
    Start();
    AddMemberRecord(Context(), "7003", Context().LimitTmUserTypeName, 0, 0);
    AddMemberRecord(Context(), "8010", "会员", 0, 0);
    Mark();
    const std::pair<const char*, const char*> cases[] = {
        {"7003", "对不起，包时间卡不能购买小商品！"},
        {"8010", "对不起，储值卡金额已经用完，无法购买小商品，请选择其他支付方式！"}};
    for (const auto& [id, message] : cases) {
        driver.Clear();
        MemberNumber(id);
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(32815);
        EXPECT_EQ(driver.Dialogs(), Texts{"会员编号"}) << id;
        ASSERT_EQ(Boxes(), Texts{message}) << id;
        EXPECT_EQ(driver.MessageBoxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    }
    EXPECT_TRUE(Booked().empty());
}

// Only the account's service charge grows; the cash comes with the check-out.
TEST_F(MemberDesk, GoodsOnTheBill) {
    Start();
    Stock();
    OpenNormal(Context(), "101", timekeeping::NowDate() - 10.0 / 1440, 0, TimerByAdvPayment, 5);
    frame->UserListModel().ShowUserView();
    Mark();
    Enter(IDC_SELECT_USER_ID, "101");
    Buy({1});
    frame->ExecuteCommand(32816);
    EXPECT_EQ(driver.Dialogs(), (Texts{"选择用户", "购买小商品\t普通用户101\t结帐时支付"}));
    // Not even a ComTab_Sell row is written at this point, although the goods are already on the
    // account.
    EXPECT_TRUE(Booked().empty());
    EXPECT_EQ(UserOf(Context(), "101").GetServiceCharge().int64, Yuan(3).int64);
    EXPECT_TRUE(sounds->Numbers().empty());
}

// The sale is booked before the payment, so its row remains in both cases and the message says
// that the goods are sold but the money is missing.
TEST_F(MemberDesk, FailedGoodsPaymentBooksNoMore) {
    struct Case {
        UINT command;
        const char* database;
        const char* trigger;
        const char* message;
        Rows booked;
    } cases[] = {
        {32814,
         "Business.mdb",
         "BEFORE INSERT ON BusTab_CashIncome",
         "小商品已售出，但现金收入没有记入！",
         {{"Commodity.mdb/ComTab_Sell", 1}}},
        {32815,
         "Member.mdb",
         "BEFORE UPDATE ON MemTab_Member",
         "小商品已售出，但储值金没有扣除！",
         {{"Commodity.mdb/ComTab_Sell", 1}}},
    };
    for (const Case& c : cases) {
        Start();
        if (&c == &cases[0]) Stock();  // the goods stay in the folder
        AddMemberRecord(Context(), "8011", "会员", 20, 0);
        Refuse(c.database, c.trigger);
        Mark();
        // Paying from stored value first asks number and password and shows the balance reminder;
        // the cash sale goes straight to its dialog.
        if (c.command == 32815) {
            MemberNumber("8011");
            Password("pw");
            driver.AnswerMessageBox(IDOK);
        }
        Buy({0});
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(c.command);
        // The last box is the failure; the question, and for stored value the reminder, come
        // before it.
        EXPECT_EQ(Boxes().back(), c.message) << c.command;
        EXPECT_EQ(Booked(), c.booked) << c.command;
        // Still the 20 seeded: the cash sale does not touch it, and in the other case the
        // deduction was refused.
        EXPECT_EQ(Remain("8011"), "200000");
        EXPECT_TRUE(sounds->Numbers().empty());
        Stop();
        ASSERT_TRUE(folder.Execute(c.database, "DROP TRIGGER refuse"));
        ASSERT_TRUE(folder.Execute("Member.mdb", "DELETE FROM MemTab_Member"));
        driver.Clear();
    }
}

}  // namespace
