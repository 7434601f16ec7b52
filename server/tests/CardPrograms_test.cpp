// The card programs beside the running desk, each a process of its own speaking window
// messages: the card-reader program "Mifare", the one-card console and the real-name client.
// They send the one-card holder's record (accounts, new members) and the swipe records that
// make members; the desk drives them with the one-card commands, MifareOPFlag and the password
// record, and they answer with the card results.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <future>

#include "CMainFrame.h"
#include "CVerifyPswdDlg.h"
#include "CardConsole.h"
#include "CardEvents.h"
#include "CardHolders.h"
#include "CodeReaderDesk.h"
#include "DeskAccounts.h"
#include "NewMemberDlgs.h"
#include "NormalCheckOutDlgs.h"
#include "card_programs/HexText.h"
#include "clock/clock.h"
#include "common_cards/CardRecord.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_settings/RegistryKeys.h"
#include "common_testing/InstalledFolder.h"
#include "desk/CardReaderDlgs.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"
#include "shell/recording_shell.h"
#include "shell/shell_runner.h"
#include "shell/spawn.h"
#include "ui/date_time_ctrl.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;
using Lines = std::vector<std::string>;

constexpr DATE kNow = 46095.0 + 9.5 / 24;  // 2026-03-14 09:30, the fixed clock

bool Pump(const std::function<bool()>& condition, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::string Swipe(const std::string& number, std::uint8_t kind, const std::string& identity = "",
                  const std::string& password = "swipe7") {
    CardRecord card;
    card.CardNumber = number;
    card.CardPassword = password;
    card.CardKind = kind;
    card.ReaderStatus = 1;
    card.IdentityNumber = identity;
    return card.ToBytes();
}

class CardPrograms : public ui_testing::UiTest {
protected:
    CardPrograms() {
        ui::SetProgramTitle("Nestiva4 服务版");
        folder.UseGCardDouble();
        folder.SetGCardDouble("IsGCard", "1");
    }
    ~CardPrograms() override {
        frame.reset();  // tells the reader to close
        for (pid_t program : programs_) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
    }

    void Start() {
        frame = std::make_unique<CMainFrame>(folder.Path(), FrameServices{});
        ASSERT_EQ(frame->OnCreate(), 0);
        AttachCardDesk(*frame);
        driver.OnNextDialog([](DialogScript&) {});  // the new duty's reminder
        QCoreApplication::processEvents();
        driver.Clear();
        startRequests_ = shell_->Requests().size();
    }
    // What the desk started after its own start-up.
    std::vector<shell::ShellRequest> Started() const {
        auto requests = shell_->Requests();
        requests.erase(requests.begin(), requests.begin() + startRequests_);
        return requests;
    }
    CServerContext& Context() { return frame->Context(); }

    // A card program as a process of its own; its window is up when this returns.
    ipc::WindowHandle Program(const std::string& role, const std::string& answer = "") {
        const pid_t program = shell::Spawn(CARD_PROGRAM_DOUBLE, {role, answer});
        EXPECT_GT(program, 0);
        programs_.push_back(program);
        ipc::WindowHandle window = 0;
        EXPECT_TRUE(Pump([&] { return (window = Find(role)) != 0; }));
        return window;
    }
    static ipc::WindowHandle Find(const std::string& role) {
        if (role == "console") return ipc::FindWindow("TFormAdmin", nullptr);
        return ipc::FindWindow(nullptr, role == "mifare" ? "Mifare" : "任子行实名登记管理系统");
    }
    Lines Log(const std::string& role) {
        std::ifstream file(folder.RuntimePath() + "/" + role + ".log");
        Lines lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    // The program sends the record to the desk and waits for its answer, while the desk runs.
    std::optional<std::intptr_t> Send(ipc::WindowHandle program, std::uint32_t dwData,
                                      const std::string& bytes, bool withData = true) {
        std::string order(4, '\0');
        std::memcpy(order.data(), &dwData, 4);
        if (withData) order += bytes;
        auto answer = std::async(std::launch::async, [&] {
            return ipc::SendCopyData(program, 0, 1, order.data(), order.size());
        });
        Pump(
            [&] {
                return answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
            },
            60000);
        return answer.get();
    }
    static DWORD Flag() {
        return registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MifareOPFlag", 0);
    }
    Ibus_UserCPtr User(const std::string& id) { return UserOf(Context(), id); }
    std::string Query(const std::string& database, const std::string& sql) {
        std::string text;
        for (const auto& row : folder.Query(database, sql)) {
            if (!text.empty()) text += "\n";
            for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "|" : "") + row[i];
        }
        return text;
    }
    Lines Boxes() {
        Lines texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    void AddExpiredPackage(const std::string& id) {
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .Add(id, Context().LimitTmUserTypeName, "顾客", "11", "", "", "中国", "", "", kNow - 40,
                 CY{0}, "", "", Context().ConnMember.get());
        CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .Add(id, kNow - 40, kNow - 1, 0, Context().ConnMember.get());
    }

    // The member types of the settings: the ordinary users' and "会员".
    void MemberTypes() { WriteUserTypes(folder.CfgPath(), {"普通用户", "会员"}); }
    // The holder types the password, the operator the deposit and perhaps the package's type.
    void ConfirmNewMember(const std::string& password, const std::string& deposit,
                          bool package = false, Lines* shown = nullptr) {
        driver.OnNextDialog([password](DialogScript& script) {
            script.Type(IDC_PSWD, password);
            script.Click(IDOK);
        });
        driver.OnNextDialog([=](DialogScript& script) {
            if (shown)
                for (int id : {IDC_NEWM_ID, IDC_NEWM_NAME, IDC_NEWM_CERT_TYPE, IDC_NEWM_CERT_ID,
                               IDC_NEWM_DETAIL, IDC_NEWM_PSWD, IDC_NEWM_PUB})
                    shown->push_back(script.Text(id));
            if (package) {
                script.SelectIndex(IDC_NEWM_TYPE, 1);
                static_cast<CDateTimeCtrl*>(script.Control(IDC_NEWM_VALID_DATE))
                    ->SetTime(kNow + 90);
            }
            script.Retype(IDC_NEWM_DEPOSIT, deposit);
            script.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);  // "会员开户完成！"
    }

    // One card message with the operator's answers, and what the desk showed and answered.
    struct CardCase {
        const char* name;
        std::uint32_t message;
        std::string card;
        std::vector<std::function<void(DialogScript&)>> dialogs;
        std::vector<int> answers;  // message boxes
        std::intptr_t result;
        Lines dialogsShown;
        Lines boxes;
    };
    void Play(ipc::WindowHandle program, const std::vector<CardCase>& cases) {
        for (const CardCase& c : cases) {
            driver.Clear();
            for (const auto& script : c.dialogs) driver.OnNextDialog(script);
            for (int answer : c.answers) driver.AnswerMessageBox(answer);
            EXPECT_EQ(Send(program, c.message, c.card), c.result) << c.name;
            EXPECT_EQ(driver.Dialogs(), c.dialogsShown) << c.name;
            EXPECT_EQ(Boxes(), c.boxes) << c.name;
        }
    }
    static constexpr std::uint32_t kAccount = CopyDataCardAccount;
    static void Ok(DialogScript& script) { script.Click(IDOK); }
    static void Keep(DialogScript& script) { script.Click(IDCANCEL); }
    // The desk of a cafe with the one-card console (an ordinary opening does not ask the
    // identity) and the reader; members prefix1 and prefix4, a package prefix2 and an expired
    // one prefix3.
    ipc::WindowHandle StartWithMembers(const std::string& prefix) {
        folder.SetGCardDouble("CardConsoleType", "2");
        Start();
        AddMemberRecord(Context(), prefix + "1", "会员", 50, 0);
        AddMemberRecord(Context(), prefix + "2", Context().LimitTmUserTypeName, 0, 0);
        AddExpiredPackage(prefix + "3");
        AddMemberRecord(Context(), prefix + "4", "会员", 50, 0);
        return Program("mifare");
    }

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{std::time_t{1773451800}};  // 2026-03-14 09:30 +08:00
    std::shared_ptr<shell::RecordingShell> shell_ = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{shell_};
    std::unique_ptr<CMainFrame> frame;

private:
    std::vector<pid_t> programs_;
    std::size_t startRequests_ = 0;
};

TEST_F(CardPrograms, HolderCardsByKind) {
    const ipc::WindowHandle mifare = StartWithMembers("600");
    auto card = [](const std::string& number, std::uint8_t type, DATE validUntil = kNow + 30) {
        return Holder(number, type, validUntil).ToBytes();
    };
    Play(
        mifare,
        {
            {"ordinary card", kAccount, card("5001", 1), {Ok}, {}, 0, {"一卡通用户开户"}, {}},
            {"ordinary card again", kAccount, card("5001", 1), {Keep}, {}, 0, {"普通用户结帐"}, {}},
            {"temporary card", kAccount, card("5002", 6), {Ok}, {}, 0, {"普通用户开户"}, {}},
            {"staff card",
             kAccount,
             card("12999", 1),
             {},
             {IDYES},
             0,
             {},
             {"是否建立12999工作人员帐户？"}},
            {"staff card again",
             kAccount,
             card("12999", 1),
             {},
             {IDYES},
             0,
             {},
             {"是否注销12999工作人员帐户？"}},
            {"member", kAccount, card("6001", 1), {Ok}, {}, 0, {"一卡通会员用户开户"}, {}},
            {"member again", kAccount, card("6001", 1), {Keep}, {}, 0, {"会员用户结帐"}, {}},
            {"package member",
             kAccount,
             card("6002", 2),
             {},
             {IDYES},
             0,
             {},
             {"是否建立6002包时间会员帐户？"}},
            {"expired package",
             kAccount,
             card("6003", 1),
             {},
             {IDOK},
             0,
             {},
             {"对不起，包时间会员已经过期！"}},
            {"temporary member",
             kAccount,
             card("6004", 6),
             {},
             {IDOK},
             0,
             {},
             {"对不起，临时卡用户不能作为会员开户！"}},
            {"expired card",
             kAccount,
             card("5009", 1, kNow - 1),
             {},
             {IDOK},
             0,
             {},
             {"卡有效期已过，请重新申请办理！"}},
        });
    EXPECT_EQ(driver.MessageBoxes().back().caption, "登录限制");
    // The card's password is the account's, in the object and in its Control row.
    for (const char* id : {"5001", "6001", "6002"}) {
        ASSERT_TRUE(User(id)) << id;
        EXPECT_EQ(User(id).GetPswd().utf8(), "card88") << id;
        EXPECT_EQ(Query("Control.mdb",
                        std::string("SELECT Pswd FROM CurTab_UserProp WHERE UserID='") + id + "'"),
                  "card88")
            << id;
    }
    ASSERT_TRUE(User("5002"));
    EXPECT_EQ(User("5002").GetCardType(), 6);
    EXPECT_EQ(User("6002").GetCardType(), 2);
    EXPECT_EQ(User("6002").GetUserType().utf8(), Context().LimitTmUserTypeName);
    EXPECT_EQ(Query("Control.mdb", "SELECT Name, Detail FROM CurTab_Registry WHERE UserID='6002'"),
              "王小二|常客");
    EXPECT_FALSE(User("12999"));
    for (const char* id : {"6003", "6004", "5009"}) EXPECT_FALSE(User(id)) << id;

    // Out of the card type's hours: the refusal names the type.
    folder.SetGCardDouble("IsAllowed", "0");
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(mifare, CopyDataCardAccount, Holder("5010", 2).ToBytes()), 0);
    EXPECT_EQ(Boxes(), Lines{"当前时段不允许“学生卡”用户使用"});
    EXPECT_FALSE(User("5010"));
}

TEST_F(CardPrograms, SwipesByKind) {
    const ipc::WindowHandle mifare = StartWithMembers("6000");
    const std::string normal = Swipe("0012340001", 1), member = Swipe("0012360001", 3),
                      package = Swipe("0012360002", 2), expired = Swipe("0012360003", 1),
                      identity = Swipe("0012300009", 2, "60004");
    Play(mifare,
         {
             {"ordinary", CopyDataCardLogon, normal, {Ok}, {}, 1, {"普通用户开户"}, {}},
             {"ordinary on", CopyDataCardLogon, normal, {}, {}, 2, {}, {}},
             {"ordinary out", CopyDataCardCancel, normal, {Keep}, {}, 1, {"普通用户结帐"}, {}},
             {"member", CopyDataCardLogon, member, {Ok}, {}, 1, {"会员用户开户"}, {}},
             {"member out", CopyDataCardCancel, member, {Keep}, {}, 1, {"会员用户结帐"}, {}},
             {"package",
              CopyDataCardLogon,
              package,
              {},
              {IDYES},
              1,
              {},
              {"是否建立60002包时间会员帐户？"}},
             {"package out",
              CopyDataCardCancel,
              package,
              {},
              {IDYES},
              1,
              {},
              {"是否注销60002包时间会员帐户？"}},
             {"nobody out", CopyDataCardCancel, package, {}, {}, 2, {}, {}},
             {"expired package",
              CopyDataCardLogon,
              expired,
              {},
              {IDOK},
              1,
              {},
              {"对不起，此卡已经过期！"}},
             {"expired by identity",
              CopyDataCardCheckOut,
              Swipe("1", 1, "60003"),
              {},
              {IDOK},
              1,
              {},
              {"对不起，此卡已经过期！"}},
             {"member by identity",
              CopyDataCardCheckOut,
              identity,
              {Ok},
              {},
              1,
              {"会员用户开户"},
              {}},
             {"member by identity out",
              CopyDataCardCheckOut,
              identity,
              {Keep},
              {},
              1,
              {"会员用户结帐"},
              {}},
         });
    // The card's kind and identity complete what the dialogs opened.
    EXPECT_EQ(User("40001").GetCardType(), 1);
    EXPECT_EQ(User("40001").GetPswd().utf8(), "swipe7");
    EXPECT_EQ(User("60001").GetCardType(), 3);
    EXPECT_EQ(User("60004").GetCardType(), 2);
    EXPECT_FALSE(User("60002"));
    EXPECT_FALSE(User("60003"));
    EXPECT_EQ(Query("Control.mdb",
                    "SELECT UserID, CertificateType, CertificateID, Detail FROM CurTab_Registry "
                    "ORDER BY UserID"),
              "40001|88|0012340001|\n60001|88|0012360001|\n60002|88|0012360002|\n"
              "60004|||0012300009");
}

TEST_F(CardPrograms, OnlySwipesBringTheDeskForward) {
    Start();
    const ipc::WindowHandle mifare = Program("mifare");
    QMainWindow* window = frame->MainWindow();
    window->showNormal();
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(mifare, CopyDataCardAccount, Holder("5001", 1, kNow - 1).ToBytes()), 0);
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(mifare, CopyDataCardToMember, Holder("5001", 6).ToBytes()), 0);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(Boxes(), (Lines{"卡有效期已过，请重新申请办理！", "临时卡用户不能加为会员！"}));
    EXPECT_EQ(Send(mifare, CopyDataCardCancel, Swipe("0012340001", 1)), 2);
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(CardPrograms, NewMembersFromCards) {
    MemberTypes();
    Start();
    const ipc::WindowHandle mifare = Program("mifare");
    const std::string pub = Context().ServerSetting.PubTitle = "星河网吧";
    // Points at a top-up, one for ten yuan: a new member's deposit earns them.
    frame->MemberDotRule().Mode = CMemberDotRule::kModeAtTopUp;
    frame->MemberDotRule().AmountPerDot = Yuan(10);
    Lines shown;
    ConfirmNewMember("card88", "100", false, &shown);
    EXPECT_EQ(Send(mifare, CopyDataCardToMember, Holder("7001", 1).ToBytes()), 0);
    EXPECT_EQ(shown,
              (Lines{"7001", "王小二", "身份证", "110101199001011234", "常客", "card88", pub}));
    EXPECT_EQ(driver.Dialogs(), (Lines{"验证口令", "新建会员"}));
    EXPECT_EQ(Boxes(), Lines{"会员开户完成！"});

    // A swipe and an identity card: the record the desk builds from them.
    shown.clear();
    ConfirmNewMember("swipe7", "50", true, &shown);
    EXPECT_EQ(Send(mifare, CopyDataMemberCard, Swipe("0012370002", 1)), 1);
    EXPECT_EQ(shown, (Lines{"70002", "", "一卡通卡", "0012370002", "成人卡", "swipe7", pub}));
    // The card's 12-byte password is cut to the member's 10, between two characters.
    shown.clear();
    ConfirmNewMember("一二三四五", "30", false, &shown);
    EXPECT_EQ(
        Send(mifare, CopyDataCardOpenMember, Swipe("0012370003", 2, "440100", "一二三四五六")), 1);
    EXPECT_EQ(shown.at(5), "一二三四五");

    // Money as the databases keep it, in ten-thousandths.
    EXPECT_EQ(Query("Member.mdb",
                    "SELECT MemberID, MemberType, Name, CertificateType, CertificateID, Company, "
                    "Country, Detail, Pswd, RemainMoney FROM MemTab_Member ORDER BY MemberID"),
              "440100|会员||88|0012370003|||学生卡|一二三四五|300000\n"
              "70002|包时间会员||88|0012370002|||成人卡|swipe7|500000\n"
              "7001|会员|王小二|11|110101199001011234|星河公司|中国|常客|card88|1000000");
    EXPECT_EQ(Query("Member.mdb",
                    "SELECT MemberID, Event, EventMoney FROM MemTab_History ORDER BY MemberID"),
              "440100|1|300000\n70002|1|500000\n7001|1|1000000");
    EXPECT_EQ(Query("Member.mdb",
                    "SELECT MemberID, AddMoney, Event FROM MemTab_RsvSale ORDER BY MemberID"),
              "440100|300000|1\n70002|500000|1\n7001|1000000|1");
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT UserID, UserType, IncomeType, ResultMoney, FactMoney "
                    "FROM BusTab_CashIncome ORDER BY UserID"),
              "440100|会员|4|300000|300000\n70002|包时间会员|4|500000|500000\n"
              "7001|会员|4|1000000|1000000");
    EXPECT_EQ(Query("Member.mdb", "SELECT MemberID, Flag FROM MemTab_LimitTm ORDER BY MemberID"),
              "440100|3\n70002|0\n7001|10");
    // The package's validity runs to the chosen date.
    EXPECT_EQ(Query("Member.mdb",
                    "SELECT COUNT(*) FROM MemTab_LimitTm WHERE MemberID='70002' AND "
                    "EndTm > 46185 AND EndTm < 46186"),
              "1");

    // Refusals book nothing: a member already there, a temporary card, a mistyped password.
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(mifare, CopyDataMemberCard, Swipe("0012370002", 1)), 0);
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(mifare, CopyDataCardToMember, Holder("7001", 1).ToBytes()), 0);
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(mifare, CopyDataCardToMember, Holder("7004", 6).ToBytes()), 0);
    EXPECT_EQ(Boxes(),
              (Lines{"70002会员已经存在！", "7001会员已经存在！", "临时卡用户不能加为会员！"}));
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDCANCEL); });
    EXPECT_EQ(Send(mifare, CopyDataCardOpenMember, Swipe("1", 1, "440105")), 0);
    EXPECT_EQ(Query("Member.mdb", "SELECT COUNT(*) FROM MemTab_Member"), "3");
    EXPECT_EQ(Query("Business.mdb", "SELECT COUNT(*) FROM BusTab_CashIncome"), "3");
}

TEST_F(CardPrograms, AFailingBookingIsShownAndAnswered) {
    MemberTypes();
    Start();
    Context().ServerSetting.PubTitle = "星河网吧";
    const ipc::WindowHandle mifare = Program("mifare");
    // Each case breaks one more table; the member stays, nothing after the failing step is
    // booked.
    const struct {
        const char* number;
        const char* database;
        const char* table;
        const char* shown;  // the beginning of the message
        const char* members;
        const char* histories;  // empty: no history table left
    } cases[] = {
        {"7001", "Business.mdb", "BusTab_CashIncome", "会员已开户，但现金收入没有记入！", "7001",
         "7001"},
        {"7002", "Member.mdb", "MemTab_History", "操作失败：", "7001\n7002", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(folder.Execute(c.database, std::string("DROP TABLE ") + c.table));
        driver.Clear();
        ConfirmNewMember("card88", "100");
        EXPECT_EQ(Send(mifare, CopyDataCardToMember, Holder(c.number, 1).ToBytes()), 0);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text.rfind(c.shown, 0), 0u)
            << driver.MessageBoxes()[0].text;
        EXPECT_EQ(Query("Member.mdb", "SELECT MemberID FROM MemTab_Member ORDER BY MemberID"),
                  c.members);
        if (*c.histories) {  // the table is still there
            EXPECT_EQ(Query("Member.mdb", "SELECT MemberID FROM MemTab_History"), c.histories);
        }
        EXPECT_EQ(Query("Member.mdb", "SELECT COUNT(*) FROM MemTab_RsvSale"), "0");
    }
    // And the desk takes the next card.
    driver.Clear();
    driver.AnswerMessageBox(IDYES);
    EXPECT_EQ(Send(mifare, CopyDataCardAccount, Holder("12999", 1).ToBytes()), 0);
    EXPECT_TRUE(User("12999"));
}

TEST_F(CardPrograms, BrokenRecordsAnswerZero) {
    Start();
    const ipc::WindowHandle mifare = Program("mifare");
    const std::string holder = Holder("7001", 1).ToBytes();
    std::string unterminated = holder;
    std::memset(unterminated.data() + 232, 'x', 11);  // the password fills its slot
    std::string notGbk = holder;
    notGbk[74] = static_cast<char>(0x81);  // a lead byte with no second byte
    notGbk[75] = '\0';
    for (std::uint32_t code : {CopyDataCardAccount, CopyDataCardToMember}) {
        EXPECT_EQ(Send(mifare, code, "", false), 0) << code;
        for (const std::string& bad : {holder.substr(0, 351), holder + '\0', unterminated, notGbk})
            EXPECT_EQ(Send(mifare, code, bad), 0) << code << " " << bad.size();
    }
    const std::string swipe = Swipe("0012370002", 1, "440100");
    std::string endless = swipe;
    std::memset(endless.data() + 52, '4', 11);  // the identity number fills its slot
    for (std::uint32_t code : {CopyDataMemberCard, CopyDataCardOpenMember}) {
        EXPECT_EQ(Send(mifare, code, "", false), 0) << code;
        for (const std::string& bad : {swipe.substr(0, 177), swipe + '\0', endless})
            EXPECT_EQ(Send(mifare, code, bad), 0) << code << " " << bad.size();
    }
    EXPECT_TRUE(driver.Dialogs().empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(Query("Member.mdb", "SELECT COUNT(*) FROM MemTab_Member"), "0");
    EXPECT_EQ(UsersOf(Context()).GetCount(), 0);
    // The desk still takes the next whole record.
    driver.AnswerMessageBox(IDYES);
    EXPECT_EQ(Send(mifare, CopyDataCardAccount, Holder("12999", 1).ToBytes()), 0);
    EXPECT_TRUE(User("12999"));
}

TEST_F(CardPrograms, ReaderAddsAMember) {
    MemberTypes();
    Start();
    Context().ServerSetting.PubTitle = "星河网吧";
    WriteMifareOPFlag(1);
    driver.AnswerMessageBox(IDOK);
    frame->OnCmdMsg(ID_GCARD_ADD_MEMBER, nullptr);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "没有找到感应卡阅读程序");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::IconOfStyle(MB_ICONSTOP));
    EXPECT_TRUE(driver.Dialogs().empty());

    // The reader lays the card on as soon as the flag asks for a new member.
    folder.Put("card.bin", Holder("7101", 1).ToBytes());
    Program("mifare", folder.PathOf("card.bin"));
    ASSERT_TRUE(Pump([&] { return !Log("mifare").empty(); }));
    driver.Clear();
    std::vector<DWORD> flags;
    driver.OnNextDialog([&](DialogScript& script) {
        flags.push_back(Flag());
        EXPECT_TRUE(script.WaitUntil([&] { return !script.IsOpen(); }, 20000));
    });
    ConfirmNewMember("card88", "20");
    frame->OnCmdMsg(ID_GCARD_ADD_MEMBER, nullptr);
    flags.push_back(Flag());
    EXPECT_EQ(flags, (std::vector<DWORD>{2, 1}));
    EXPECT_EQ(driver.Dialogs(), (Lines{"等待刷卡", "验证口令", "新建会员"}));
    EXPECT_EQ(Boxes(), Lines{"会员开户完成！"});
    // The reader saw the request, answered it and sees the idle flag again.
    EXPECT_TRUE(Pump([&] { return Log("mifare").size() >= 4; }));
    EXPECT_EQ(Log("mifare"), (Lines{"flag 1", "flag 2", "answer 5153 0", "flag 1"}));
    EXPECT_EQ(Query("Member.mdb", "SELECT MemberID, RemainMoney FROM MemTab_Member"),
              "7101|200000");
}

TEST_F(CardPrograms, ReaderChangesAPassword) {
    Start();
    auto passwords = [](DialogScript& script) {
        script.Type(IDC_GCARD_OLD_PSWD, "old1");
        script.Type(IDC_GCARD_NEW_PSWD, "new22");
        script.Type(IDC_GCARD_NEW_PSWD2, "new22");
        script.Click(IDOK);
    };
    // No reader: the passwords are asked, then its absence is shown and nothing written.
    WriteMifareOPFlag(3);
    driver.OnNextDialog(passwords);
    driver.AnswerMessageBox(IDOK);
    frame->OnCmdMsg(ID_GCARD_PSWD, nullptr);
    EXPECT_EQ(Boxes(), Lines{"没有找到感应卡阅读程序"});
    EXPECT_EQ(Flag(), 3u);
    const ipc::WindowHandle mifare = Program("mifare", "result:0");
    // Cancelled at the passwords: the flag stays; at the card: the reader is idle again.
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDCANCEL); });
    frame->OnCmdMsg(ID_GCARD_PSWD, nullptr);
    EXPECT_EQ(Flag(), 3u);
    DWORD waiting = 0;
    driver.OnNextDialog(passwords);
    driver.OnNextDialog([&](DialogScript& script) {
        waiting = Flag();
        script.Click(IDCANCEL);
    });
    frame->OnCmdMsg(ID_GCARD_PSWD, nullptr);
    EXPECT_EQ(waiting, 6u);
    EXPECT_EQ(Flag(), 1u);

    // Confirmed: the reader takes the 22 bytes, then reports; the flag stays at 6.
    driver.Clear();
    driver.OnNextDialog(passwords);
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
    driver.AnswerMessageBox(IDOK);
    frame->OnCmdMsg(ID_GCARD_PSWD, nullptr);
    ASSERT_TRUE(Pump([&] { return !driver.MessageBoxes().empty(); }));
    EXPECT_EQ(Boxes(), Lines{"更改口令完成！"});
    EXPECT_EQ(Flag(), 6u);
    const std::string record =
        std::string("old1") + std::string(7, '\0') + "new22" + std::string(6, '\0');
    ASSERT_EQ(record.size(), 22u);
    const Lines log = Log("mifare");
    const std::string sent = "copydata 5155 " + std::to_string(mifare) + " " + HexText(record);
    EXPECT_NE(std::find(log.begin(), log.end(), sent), log.end()) << log.back();

    // The reader's verdicts, posted to the desk's window.
    struct Case {
        UINT message;
        WPARAM code;
        const char* text;
        const char* caption;
    } cases[] = {
        {WM_CARDRESULT, 0, "更改口令完成！", ""},
        {WM_CARDRESULT, 2, "密码错误！,请将卡移出感应区！", "操作卡错误"},
        {WM_CARDERROR, 7, "原口令验证错误！", "操作卡错误"},
        {WM_CARDERROR, 9, "未知错误！", "操作卡错误"},
    };
    for (const Case& c : cases) {
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        ASSERT_TRUE(ipc::PostWindowMessage(frame->WindowHandle(), c.message, c.code, 0));
        ASSERT_TRUE(Pump([&] { return !driver.MessageBoxes().empty(); })) << c.code;
        EXPECT_EQ(Boxes(), Lines{c.text});
        if (*c.caption) {
            EXPECT_EQ(driver.MessageBoxes()[0].caption, c.caption);
        }
    }
    // A verdict closes the card wait still open.
    CWaitCardDlg* open = nullptr;
    driver.OnNextDialog([&](DialogScript& script) {
        open = static_cast<CWaitCardDlg*>(&script.Dialog());
        driver.AnswerMessageBox(IDOK);
        ipc::PostWindowMessage(frame->WindowHandle(), WM_CARDERROR, 1, 0);
        EXPECT_TRUE(script.WaitUntil([&] { return !script.IsOpen(); }));
    });
    WriteMifareOPFlag(2);
    CWaitCardDlg wait;
    EXPECT_EQ(wait.DoModal(), IDCANCEL);
    EXPECT_EQ(Flag(), 1u);
    EXPECT_EQ(Boxes().back(), "没有检测到卡或设备故障！");
}

TEST_F(CardPrograms, ConsolesTakeTheCommands) {
    folder.SetGCardDouble("CardConsoleType", "2");
    Start();
    const UINT commands[] = {ID_GCARD_ISSUE, ID_GCARD_PSWD, ID_GCARD_ADD_MEMBER, ID_GCARD_LOST};
    const Lines posted = {"post 3024 1 0", "post 3024 3 0", "post 3024 4 0", "post 3024 2 0"};
    WriteMifareOPFlag(3);
    for (const char* role : {"console", "realname"}) {
        if (std::string(role) == "realname") folder.SetGCardDouble("CardConsoleType", "3");
        driver.Clear();
        for (UINT id : commands) {
            driver.AnswerMessageBox(IDOK);
            frame->OnCmdMsg(id, nullptr);
        }
        EXPECT_EQ(Boxes(), Lines(4, "没有找到一卡通控制台程序！")) << role;
        Program(role);
        for (UINT id : commands) frame->OnCmdMsg(id, nullptr);
        EXPECT_TRUE(Pump([&] { return Log(role).size() >= posted.size(); })) << role;
        EXPECT_EQ(Log(role), posted) << role;
    }
    EXPECT_EQ(Flag(), 3u);
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(driver.Dialogs().empty());
    // The real-name client hears of the desk's end.
    frame.reset();
    EXPECT_TRUE(Pump([&] { return Log("realname").size() == 5; }));
    EXPECT_EQ(Log("realname").back(), "post 3024 5 0");
}

TEST_F(CardPrograms, BuiltInIssueAndKeyboardMembers) {
    folder.SetGCardDouble("CardConsoleType", "1");
    Start();
    frame->OnCmdMsg(ID_GCARD_ISSUE, nullptr);
    frame->OnCmdMsg(ID_GCARD_ISSUE, nullptr);  // started again, whatever runs
    frame->OnCmdMsg(ID_GCARD_LOST, nullptr);   // no console: nothing at all
    const auto requests = Started();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.operation, "open");
        EXPECT_EQ(request.file, "Orvenby.exe");
        EXPECT_EQ(request.parameters, "");
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());

    // The member openings and password changes by keyboard: on only with open databases whose
    // one-card rules allow them.
    const struct {
        const char* allow;
        std::int16_t databasesOpen;
        bool enabled;
    } keyCases[] = {{"1", 1, true}, {"0", 1, false}, {"1", 0, false}};
    for (const auto& c : keyCases) {
        folder.SetGCardDouble("AllowNewByKey", c.allow);
        Context().DatabasesOpen = c.databasesOpen;
        for (UINT id : {32813u, 32794u}) {
            CCmdUI state;
            frame->OnCmdMsg(id, &state);
            EXPECT_EQ(state.m_bEnabled, c.enabled) << id << " " << c.allow << c.databasesOpen;
        }
    }
    Context().DatabasesOpen = 1;
}

TEST_F(CardPrograms, IdentityCheckOutTellsTheBridge) {
    folder.SetGCardDouble("CardConsoleType", "2");
    Start();
    const ipc::WindowHandle client = Program("realname");
    // What the bridge handed the real-name client: its WM_COPYDATA of dwData 2034.
    auto bridge = [&] {
        Lines lines;
        for (const auto& line : Log("realname"))
            if (line.rfind("copydata 2034 ", 0) == 0) lines.push_back(line);
        return lines;
    };
    const std::string card = Swipe("0012300001", 1, "440200");
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
    EXPECT_EQ(Send(client, CopyDataCardCheckOut, card), 1);
    ASSERT_TRUE(User("440200"));
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDCANCEL); });
    EXPECT_EQ(Send(client, CopyDataCardCheckOut, card), 1);
    EXPECT_TRUE(bridge().empty());
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
    EXPECT_EQ(Send(client, CopyDataCardCheckOut, card), 1);
    EXPECT_FALSE(User("440200"));
    EXPECT_EQ(bridge(),
              Lines{"copydata 2034 " + std::to_string(client) + " 343430323030000000000000"});
    // A staff member's check-out is not the bridge's business.
    const std::string staff = Swipe("0012300002", 5, "4402");
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDYES);
    EXPECT_EQ(Send(client, CopyDataCardCheckOut, staff), 1);
    EXPECT_EQ(Send(client, CopyDataCardCheckOut, staff), 1);
    EXPECT_EQ(Boxes(), (Lines{"是否建立9994402工作人员帐户？", "是否注销9994402工作人员帐户？"}));
    EXPECT_EQ(bridge(),
              Lines{"copydata 2034 " + std::to_string(client) + " 343430323030000000000000"});
    EXPECT_EQ(driver.Dialogs(), (Lines{"普通用户开户", "普通用户结帐", "普通用户结帐"}));
}

}  // namespace
