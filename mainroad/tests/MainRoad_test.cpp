// The main road of a cafe, end to end, with the real programs: the desk and the customers use
// them through their windows only, and the test checks what a cafe would check afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <thread>

#include "MainRoadCafe.h"
#include "common_net/NetCommands.h"
#include "common_testing/ProgramProcess.h"
#include "common_upload/FileSetting.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"
#include "text/gbk.h"

namespace {

using namespace std::chrono_literals;
using mainroad::MainRoadCafe;
using mainroad::Seat;
using mainroad::WaitUntil;
using Rows = std::vector<std::vector<std::string>>;

// A cafe minute goes by in a second of real time.
constexpr double kRate = 60;

class MainRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = MainRoadCafe::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        cafe = std::make_unique<MainRoadCafe>(kRate);
    }

    Seat& Desk() { return cafe->DeskSeat(); }
    Seat& Pc(int number) { return *cafe->PcAt(number).seat; }
    Rows Control(const std::string& sql) { return cafe->Desk().Query("Control.mdb", sql); }
    Rows Business(const std::string& sql) { return cafe->Desk().Query("Business.mdb", sql); }
    Rows Member(const std::string& sql) { return cafe->Desk().Query("Member.mdb", sql); }

    // The desk comes up and the operator names the shift when asked.
    void OpenTheCafe(const std::vector<int>& pcs) {
        ASSERT_TRUE(cafe->StartDesk()) << cafe->Desk().Take("corvala.out");
        for (int pc : pcs) ASSERT_TRUE(cafe->StartPc(pc)) << "PC " << pc << " shows no lock";
        ASSERT_FALSE(Desk().Focus("^提醒$", 30s).empty()) << "no reminder to name the shift";
        Desk().Keys("alt+n");
        ASSERT_FALSE(Desk().Focus("^更改当前班次", 10s).empty());
        Desk().Keys("Down Tab");
        Desk().Type("Wang");
        Desk().Keys("Return");
        ASSERT_TRUE(Desk().WindowGone("^更改当前班次", 10s));
        ASSERT_TRUE(WaitUntil(
            [&] {
                return !Business("SELECT DutyID FROM BusTab_Duty WHERE Principal='Wang'").empty();
            },
            10s));
    }

    // The number typed at the desk: a new one opens an account, a known one checks it out.
    void TypeNumberAtDesk(const std::string& number) {
        Desk().Focus("^Nestiva4", 5s);
        Desk().Keys("ctrl+n");
        ASSERT_FALSE(Desk().Focus("^开户用户编号$", 10s).empty());
        Desk().Type(number);
        Desk().Keys("Return");
    }

    // A walk-in customer's account with a cash prepayment typed at the desk.
    void OpenWalkIn(const std::string& number, const std::string& yuan, const std::string& shot) {
        TypeNumberAtDesk(number);
        ASSERT_FALSE(Desk().Focus("^普通用户开户$", 10s).empty());
        Desk().Keys("Tab Tab ctrl+a");
        Desk().Type(yuan);
        cafe->Shots(shot);
        Desk().Keys("Return");
        ASSERT_TRUE(Desk().WindowGone("^普通用户开户$", 10s));
    }

    // The customer logs on at the lock bar with number and password.
    void LogOn(int pc, const std::string& number, const std::string& password,
               const std::string& shot) {
        const std::string bar = Pc(pc).WindowOf("^Nestiva$", 10s);
        ASSERT_FALSE(bar.empty()) << "PC " << pc << " is not locked";
        Pc(pc).ClickIn(bar, 78, 182);  // "登录"
        ASSERT_FALSE(Pc(pc).Focus("^Nestiva 用户登录$", 10s).empty());
        Pc(pc).Type(number);
        Pc(pc).Keys("Tab");
        Pc(pc).Type(password);
        cafe->Shots(shot);
        Pc(pc).Keys("Return");
        ASSERT_TRUE(Pc(pc).WindowGone("^Nestiva 用户登录$", 15s));
        ASSERT_TRUE(Pc(pc).WindowGone("^Nestiva$", 10s)) << "PC " << pc << " stayed locked";
    }

    bool Locked(int pc, std::chrono::milliseconds limit) {
        return !Pc(pc).WindowOf("^Nestiva$", limit).empty();
    }

    // The use modes PC `pc` was polled with, each run of the same one once (5: nobody on).
    std::vector<int> PollStates(int pc) {
        std::vector<int> states;
        for (const auto& datagram : cafe->ReceivedBy(pc))
            if (datagram.cmd == CmdPollStatus &&
                (states.empty() || states.back() != datagram.state))
                states.push_back(datagram.state);
        return states;
    }
    std::size_t Polls(int pc, int reminder = -1) {
        std::size_t count = 0;
        for (const auto& datagram : cafe->ReceivedBy(pc))
            if (datagram.cmd == CmdPollStatus && (reminder < 0 || datagram.reminder == reminder))
                ++count;
        return count;
    }

    std::string Field(const Rows& rows, std::size_t column) {
        return rows.empty() || rows[0].size() <= column ? std::string("(none)") : rows[0][column];
    }

    std::unique_ptr<MainRoadCafe> cafe;
};

// The records of CurrentData.dat, the snapshot of the desk's list: number, use time in
// minutes, consumption in fen.
struct ListRow {
    std::string number;
    int minutes = -1;
    long long fen = -1;
};

std::vector<ListRow> Snapshot(const std::string& bytes) {
    std::vector<ListRow> rows;
    for (std::size_t at = 4; at + 169 <= bytes.size(); at += 169) {
        const std::string record = bytes.substr(at, 169);
        ListRow row;
        row.number = record.substr(0, record.find('\0'));
        // "12分钟", or "1小时5分钟" past the hour (小时 is D0 A1 CA B1 in GBK).
        char* after = nullptr;
        row.minutes = static_cast<int>(std::strtol(record.c_str() + 89, &after, 10));
        if (std::strncmp(after, "\xD0\xA1\xCA\xB1", 4) == 0)
            row.minutes = row.minutes * 60 + static_cast<int>(std::strtol(after + 4, nullptr, 10));
        // "￥12.34": the yen sign is two GBK bytes.
        const std::string money = record.substr(124 + 2, 13);
        const auto dot = money.find('.');
        if (dot != std::string::npos)
            row.fen = std::atoll(money.substr(0, dot).c_str()) * 100 +
                      std::atoll(money.substr(dot + 1, 2).c_str());
        rows.push_back(row);
    }
    return rows;
}

TEST_F(MainRoad, AWalkInCustomerFromTheLockedScreenToTheLockedScreen) {
    OpenTheCafe({11, 12, 13});
    cafe->Shots("01-desk");
    OpenWalkIn("1001", "50", "02-opening");
    Rows account = Control(
        "SELECT AdvPaymentCash, UseMode, MachineID FROM CurTab_UserProp "
        "WHERE UserID='1001'");
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0], (std::vector<std::string>{"500000", "1", ""}));

    LogOn(11, "1001", "pw11", "03-lock-bar");
    cafe->Shots("04-unlocked");
    account = Control("SELECT MachineID, Pswd FROM CurTab_UserProp WHERE UserID='1001'");
    EXPECT_EQ(account[0], (std::vector<std::string>{"11", "pw11"}));
    EXPECT_TRUE(Locked(12, 0ms)) << "PC 12 opened with PC 11";

    // A quarter of an hour on the internet... of the LAN, then the desk's list shows it.
    ASSERT_TRUE(cafe->LetMinutesPass(15));
    std::vector<ListRow> list;
    ASSERT_TRUE(WaitUntil(
        [&] {
            list = Snapshot(cafe->Desk().Take("CurrentData.dat"));
            return list.size() == 1 && list[0].minutes >= 12;
        },
        60s))
        << "the list never showed the use time";
    EXPECT_EQ(list[0].number, "1001");
    EXPECT_GT(list[0].fen, 100) << "at 6 yuan an hour a quarter of an hour costs more than 1 yuan";
    cafe->Shots("05-list");

    // The customer changes the use mode at the PC: the customer's menu, third item.
    const std::string frame = Pc(11).WindowOf("^nestiva$", 5s);
    ASSERT_FALSE(frame.empty());
    Pc(11).ClickIn(frame, 168, 17);  // "顾客工具"
    Pc(11).Keys("Down Down Down Return");
    ASSERT_FALSE(Pc(11).Focus("^更改使用方式$", 10s).empty());
    cafe->Shots("06-use-mode");
    Pc(11).Keys("Return");
    ASSERT_TRUE(Pc(11).WindowGone("^更改使用方式$", 10s));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Field(Control("SELECT UseMode FROM CurTab_UserProp WHERE UserID='1001'"), 0) ==
                   "2";
        },
        10s));
    Rows segments = Control(
        "SELECT UseMode, MachineID, CurFlag FROM CurTab_UseHistory WHERE UserID='1001' AND "
        "MachineID='11' ORDER BY BeginTm");
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0], (std::vector<std::string>{"1", "11", "0"}));
    EXPECT_EQ(segments[1], (std::vector<std::string>{"2", "11", "1"}));
    // The desk's next round of polls tells the PC of the internet before the check-out ends it.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<int> states = PollStates(11);
            return !states.empty() && states.back() == 2;
        },
        30s))
        << ::testing::PrintToString(PollStates(11));

    // The desk checks the customer out: the change shows, the cash is booked, the PC locks.
    TypeNumberAtDesk("1001");
    ASSERT_FALSE(Desk().Focus("^普通用户结帐$", 10s).empty()) << "no check-out dialog";
    cafe->Shots("07-check-out");
    Desk().Keys("Return");
    ASSERT_TRUE(Desk().WindowGone("^普通用户结帐$", 10s));
    ASSERT_TRUE(Locked(11, 30s)) << "PC 11 did not lock after the check-out";
    cafe->Shots("08-locked");
    EXPECT_TRUE(Control("SELECT * FROM CurTab_UserProp").empty());
    const Rows income = Business(
        "SELECT ResultMoney, FactMoney, DutyID FROM BusTab_CashIncome WHERE UserID='1001'");
    ASSERT_EQ(income.size(), 1u);
    const long long paid = std::atoll(income[0][0].c_str());
    EXPECT_GT(paid, 10000);
    EXPECT_LT(paid, 500000);
    EXPECT_EQ(income[0][1], income[0][0]);
    // The duty's cash is what the customer paid: the prepayment less the change given.
    EXPECT_EQ(Field(Business("SELECT DutyID FROM BusTab_Duty ORDER BY DutyID DESC LIMIT 1"), 0),
              income[0][2]);
    EXPECT_EQ(
        Field(Business("SELECT sum(FactMoney) FROM BusTab_CashIncome WHERE DutyID=" + income[0][2]),
              0),
        std::to_string(paid));
    EXPECT_EQ(Business("SELECT * FROM BusTab_UseHistory").size(), 3u)
        << "the three segments of the visit are kept";
    const std::string log = cafe->PcAt(11).Log();
    EXPECT_NE(log.find("PC locked", log.find("PC locked") + 1), std::string::npos) << log;
    // What PC 11 was told each minute: nobody, the LAN, the internet, nobody again.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return PollStates(11) == std::vector<int>{5, 1, 2, 5};
        },
        30s))
        << ::testing::PrintToString(PollStates(11));
    EXPECT_EQ(Polls(11, 1) + Polls(11, 2), 0u) << "no reminder for a customer with no timer";
}

TEST_F(MainRoad, TheHandOverAtTheEndOfTheShiftWritesTheReportAndTheShiftData) {
    OpenTheCafe({11});
    OpenWalkIn("1002", "20", "01-opening");
    LogOn(11, "1002", "pw", "02-lock-bar");
    ASSERT_TRUE(cafe->LetMinutesPass(20));
    TypeNumberAtDesk("1002");
    ASSERT_FALSE(Desk().Focus("^普通用户结帐$", 10s).empty());
    Desk().Keys("Return");
    ASSERT_TRUE(Desk().WindowGone("^普通用户结帐$", 10s));
    ASSERT_TRUE(Locked(11, 30s));
    const std::string closing =
        Field(Business("SELECT DutyID FROM BusTab_Duty ORDER BY DutyID DESC LIMIT 1"), 0);
    const Rows taken =
        Business("SELECT sum(FactMoney) FROM BusTab_CashIncome WHERE DutyID=" + closing);
    ASSERT_NE(Field(taken, 0), "");

    Desk().Focus("^Nestiva4", 5s);
    Desk().Keys("ctrl+e");
    ASSERT_FALSE(Desk().Focus("^交接班$", 10s).empty()) << "no hand-over dialog";
    cafe->Shots("03-hand-over");
    // The counted cash stays as offered; the next shift's name and principal are typed.
    Desk().Keys("Tab Tab");
    Desk().Type("Night");
    Desk().Keys("Tab");
    Desk().Type("Li");
    cafe->Shots("04-filled");
    Desk().Keys("alt+e");
    ASSERT_TRUE(Desk().WindowGone("^交接班$", 30s));
    cafe->Shots("05-next-shift");

    // The closed shift keeps its cash; the next one starts at zero.
    const Rows duties = Business(
        "SELECT DutyID, DutyName, Principal, CashOnHand, FactCashOnHand FROM BusTab_Duty ORDER "
        "BY DutyID");
    ASSERT_EQ(duties.size(), 2u);
    EXPECT_EQ(duties[0], (std::vector<std::string>{closing, "中班", "Wang", Field(taken, 0),
                                                   Field(taken, 0)}));
    EXPECT_EQ(duties[1][1], "Night");
    EXPECT_EQ(duties[1][2], "Li");
    EXPECT_EQ(duties[1][3], "0");
    EXPECT_TRUE(Business("SELECT * FROM BusTab_CashIncome WHERE DutyID=" + duties[1][0]).empty());

    // The report and the shift-data file of the closed shift.
    const std::string base = "_2026年03月14日_中班";
    const std::string report = cafe->Desk().Take("BackUp/" + base + ".htm");
    EXPECT_NE(report.find("Wang"), std::string::npos) << "no report of the shift";
    const std::string data = "../" + base + "@" + closing + ".mdb";
    EXPECT_EQ(Field(cafe->Desk().Query(data,
                                       "SELECT count(*), sum(FactMoney) FROM "
                                       "BusTab_CashIncome"),
                    1),
              Field(taken, 0));
    EXPECT_EQ(
        Field(cafe->Desk().Query(data, "SELECT count(*) FROM BusTab_Duty WHERE DutyID=" + closing),
              0),
        "1");
}

TEST_F(MainRoad, AtTheHandOverTheShiftDataGoToTheUploadServerAndIntoTheChainsArchive) {
    // The cafe's upload account, on a server of the test's own.
    FtpServer upload;
    upload.Start(10);
    const std::string install = cafe->Desk().PathOf("install.cfg");
    const std::string host = upload.Address() + ":" + std::to_string(upload.Port());
    WritePrivateProfileString("Install", "UploadHost", host.c_str(), install.c_str());
    WritePrivateProfileString("Install", "UploadUser", upload.User().c_str(), install.c_str());
    WritePrivateProfileString("Install", "UploadSpaceKB", "100000", install.c_str());
    ASSERT_TRUE(WriteUploadPassword(cafe->Desk().CfgPath(), upload.Password()));
    OpenTheCafe({11});
    const std::string closing =
        Field(Business("SELECT DutyID FROM BusTab_Duty ORDER BY DutyID DESC LIMIT 1"), 0);

    Desk().Focus("^Nestiva4", 5s);
    Desk().Keys("ctrl+e");
    ASSERT_FALSE(Desk().Focus("^交接班$", 10s).empty()) << "no hand-over dialog";
    Desk().Keys("Tab Tab");
    Desk().Type("Night");
    Desk().Keys("Tab");
    Desk().Type("Li");
    Desk().Keys("alt+e");
    ASSERT_TRUE(Desk().WindowGone("^交接班$", 30s));

    const std::string name = "_2026年03月14日_中班@" + closing + ".mdb";
    const std::filesystem::path arrived =
        std::filesystem::path(upload.Home()) / text::GbkFromUtf8(name);
    const std::string local = cafe->Desk().PathOf(name);
    ASSERT_TRUE(WaitUntil(
        [&] { return std::filesystem::exists(arrived) && !std::filesystem::exists(local); }, 60s))
        << "arrived " << std::filesystem::exists(arrived) << ", still here "
        << std::filesystem::exists(local);
    // What arrived is the closed shift.
    const std::string fromDatabases =
        std::filesystem::relative(arrived, cafe->Desk().PathOf("Database")).string();
    EXPECT_EQ(Field(cafe->Desk().Query(fromDatabases,
                                       "SELECT count(*) FROM BusTab_Duty WHERE DutyID=" + closing),
                    0),
              "1");

    // Sendril's word that the upload went well, taken.
    ASSERT_FALSE(Desk().Focus("^成功$", 10s).empty()) << "no word from the upload";
    Desk().Keys("Return");
    ASSERT_TRUE(Desk().WindowGone("^成功$", 10s));

    // At the chain's office Ledgrane's online audit lists the shift and imports it.
    process_testing::ProgramProcess ledgrane(cafe->Desk(), "Ledgrane");
    ledgrane.platform = "xcb";
    ledgrane.display = Desk().DisplayName();
    ledgrane.output = cafe->Desk().PathOf("ledgrane.out");
    ASSERT_TRUE(ledgrane.Start());
    ASSERT_FALSE(Desk().Focus("^营业数据管理$", 30s).empty()) << cafe->Desk().Take("ledgrane.out");
    Desk().Keys("alt+l Return");  // 在线查帐 > 交接班数据...
    const std::string sheet = Desk().Focus("^在线查帐$", 10s);
    ASSERT_FALSE(sheet.empty()) << "no online-audit sheet";
    std::this_thread::sleep_for(3s);  // the list comes from the upload server
    cafe->Shots("05-online-audit");
    Desk().ClickIn(sheet, 150, 75);  // the shift's row
    Desk().Keys("space alt+i");      // ticked, "直接导入数据库(&I)"
    ASSERT_FALSE(Desk().Focus("^成功$", 60s).empty()) << "the import did not end";
    cafe->Shots("06-imported");
    Desk().Keys("Return");
    EXPECT_FALSE(std::filesystem::exists(arrived));
    EXPECT_EQ(Field(cafe->Desk().Query("Stat.mdb",
                                       "SELECT PubTitle, DutyName FROM BusTab_Duty "
                                       "WHERE DutyID=" +
                                           closing),
                    1),
              "中班");
    EXPECT_TRUE(std::filesystem::exists(cafe->Desk().PathOf("BackUp/" + name)));
    // The duty's records in the frame: the tree down to its first record kind.
    Desk().Keys("Escape");
    ASSERT_TRUE(Desk().WindowGone("^在线查帐$", 10s));
    const std::string frame = Desk().Focus("^营业数据管理$", 10s);
    Desk().ClickIn(frame, 40, 120);
    Desk().Keys("Home Right Down Right Down Right Down");
    std::this_thread::sleep_for(1s);
    cafe->Shots("07-the-duty-in-the-archive");
    ledgrane.Stop();
}

TEST_F(MainRoad, AServerKilledWithThreeCustomersOnComesBackWithTheirAccounts) {
    OpenTheCafe({11, 12, 13});
    for (int pc : {11, 12, 13}) {
        const std::string number = "30" + std::to_string(pc);
        OpenWalkIn(number, "30", "01-opening-" + number);
        LogOn(pc, number, "pw" + std::to_string(pc), "02-lock-bar-" + number);
    }
    ASSERT_TRUE(cafe->LetMinutesPass(10));
    const std::string accounts =
        "SELECT UserID, MachineID, BeginTm, AdvPaymentCash, UseMode FROM CurTab_UserProp ORDER "
        "BY UserID";
    const std::string segments =
        "SELECT UserID, BeginTm, UseMode, MachineID, CurFlag FROM CurTab_UseHistory ORDER BY "
        "UserID, BeginTm";
    const Rows before = Control(accounts);
    const Rows segmentsBefore = Control(segments);
    ASSERT_EQ(before.size(), 3u);
    cafe->Shots("03-before");

    std::size_t pollsBefore[14] = {};
    for (int pc : {11, 12, 13}) pollsBefore[pc] = Polls(pc);
    cafe->KillDesk();
    // Meanwhile the PCs stay open: nobody locked them.
    ASSERT_TRUE(cafe->LetMinutesPass(3));
    for (int pc : {11, 12, 13}) EXPECT_FALSE(Locked(pc, 0ms)) << "PC " << pc;

    ASSERT_TRUE(cafe->StartDesk()) << cafe->Desk().Take("corvala.out");
    EXPECT_EQ(Control(accounts), before);
    EXPECT_EQ(Control(segments), segmentsBefore) << "a segment was lost or doubled";
    std::vector<ListRow> list;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Every row: the last customer logged on some cafe minutes after the first.
            list = Snapshot(cafe->Desk().Take("CurrentData.dat"));
            return list.size() == 3 &&
                   std::all_of(list.begin(), list.end(),
                               [](const ListRow& row) { return row.minutes >= 13; });
        },
        90s))
        << "the restarted desk's list never showed the use time";
    for (const auto& row : list) EXPECT_GT(row.fen, 100) << row.number;
    // The restarted server polls the three PCs again, with their customers still on the LAN.
    WaitUntil(
        [&] {
            for (int pc : {11, 12, 13})
                if (Polls(pc) <= pollsBefore[pc] + 2) return false;
            return true;
        },
        60s);
    for (int pc : {11, 12, 13}) {
        EXPECT_GT(Polls(pc), pollsBefore[pc] + 2) << "PC " << pc;
        EXPECT_EQ(PollStates(pc).back(), 1) << "PC " << pc;
    }
    cafe->Shots("04-restarted");

    // The agents keep working with the restarted server: a check-out locks its PC.
    TypeNumberAtDesk("3012");
    ASSERT_FALSE(Desk().Focus("^普通用户结帐$", 10s).empty());
    Desk().Keys("Return");
    ASSERT_TRUE(Desk().WindowGone("^普通用户结帐$", 10s));
    EXPECT_TRUE(Locked(12, 30s)) << "PC 12 did not lock";
    EXPECT_FALSE(Locked(11, 0ms));
    EXPECT_FALSE(Locked(13, 0ms));
    cafe->Shots("05-checked-out");
    EXPECT_EQ(Control("SELECT count(*) FROM CurTab_UserProp")[0][0], "2");
    EXPECT_EQ(Business("SELECT UserID FROM BusTab_CashIncome"), (Rows{{"3012"}}));
}

TEST_F(MainRoad, AMemberRunsOutOfStoredValueAndIsCheckedOutAutomatically) {
    // The member was registered at the desk before: 3 yuan of stored value left. The cafe
    // reminds at 1 yuan.
    WritePrivateProfileString("ServerSetting", "MemberLestMoney", "1",
                              cafe->Desk().CfgPath().c_str());
    ASSERT_TRUE(cafe->Desk().Execute(
        "Member.mdb",
        "INSERT INTO MemTab_Member (MemberID, MemberType, Name, Pswd, OpenDate, RemainMoney, "
        "PubTitle) VALUES ('8001', '会员', 'Zhao', 'm8001', 46000, 30000, '')"));
    OpenTheCafe({11, 12});
    LogOn(12, "8001", "m8001", "01-lock-bar");
    const std::time_t loggedOn = cafe->CafeNow();
    cafe->Shots("02-unlocked");
    EXPECT_EQ(Control("SELECT UserType, MachineID, AdvPaymentCash, AdvPaymentRsv FROM "
                      "CurTab_UserProp WHERE UserID='8001'"),
              (Rows{{"会员", "12", "0", "30000"}}))
        << "the account was not opened on the spot";

    // 3 yuan at 6 yuan an hour: reminded after some 20 minutes, out after 30.
    ASSERT_FALSE(Pc(12).WindowOf("^金额快不足了$", 90s).empty()) << "no reminder";
    const std::time_t reminded = cafe->CafeNow();
    cafe->Shots("03-reminder");
    EXPECT_GE(reminded - loggedOn, 15 * 60);
    EXPECT_EQ(Control("SELECT count(*) FROM CurTab_UserProp")[0][0], "1");
    ASSERT_TRUE(Locked(12, 90s)) << "PC 12 did not lock when the money ran out";
    const std::time_t locked = cafe->CafeNow();
    cafe->Shots("04-locked");
    EXPECT_GE(locked - loggedOn, 29 * 60);
    EXPECT_LE(locked - loggedOn, 40 * 60);
    EXPECT_TRUE(Locked(11, 0ms)) << "PC 11, never used, stays locked";
    EXPECT_GT(Polls(12, 2), 0u) << "no poll carried the money-low reminder";
    // The lock may come before the next round of polls tells the PC it is free.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<int> states = PollStates(12);
            return !states.empty() && states.back() == 5;
        },
        30s))
        << "PC 12 was not told it is free: " << ::testing::PrintToString(PollStates(12));
    EXPECT_EQ(Polls(11, 2), 0u);

    // Balance, history and the books.
    EXPECT_TRUE(Control("SELECT * FROM CurTab_UserProp").empty());
    EXPECT_EQ(Member("SELECT RemainMoney FROM MemTab_Member WHERE MemberID='8001'"), (Rows{{"0"}}));
    EXPECT_EQ(Member("SELECT Event, EventMoney FROM MemTab_History WHERE MemberID='8001' "
                     "ORDER BY ID"),
              (Rows{{"5", "30000"}, {"3", "0"}}));
    EXPECT_EQ(Member("SELECT MemberID, AddMoney FROM MemTab_RsvConsume"), (Rows{{"8001", "30000"}}))
        << "the stored value spent, booked once";
    EXPECT_EQ(Business("SELECT UserID, SubMoney FROM BusTab_RsvIncome"), (Rows{{"8001", "30000"}}));
    EXPECT_TRUE(Business("SELECT * FROM BusTab_CashIncome").empty()) << "no cash for a member";
    const Rows segments = Business("SELECT MachineID FROM BusTab_UseHistory WHERE MachineID='12'");
    EXPECT_EQ(segments.size(), 1u);
    const std::string log = cafe->PcAt(12).Log();
    EXPECT_NE(log.find("PC locked", log.find("PC locked") + 1), std::string::npos) << log;
}

TEST_F(MainRoad, AFixedPeriodPackageEndsWhileTheCustomerIsOn) {
    OpenTheCafe({13});
    // The package the desk offers by default: 10 yuan until twenty minutes from now.
    const std::time_t packageEnd = (cafe->CafeNow() / 60 + 20) * 60;
    std::tm local{};
    ::localtime_r(&packageEnd, &local);
    char endTime[16];
    std::strftime(endTime, sizeof endTime, "%H:%M:%S", &local);
    const std::string cfg = cafe->Desk().CfgPath();
    WritePrivateProfileString("FixedTm Defaults", "Charge", "10", cfg.c_str());
    WritePrivateProfileString("FixedTm Defaults", "Date", "2026-03-14", cfg.c_str());
    WritePrivateProfileString("FixedTm Defaults", "Time", endTime, cfg.c_str());
    TypeNumberAtDesk("1303");
    const std::string opening = Desk().Focus("^普通用户开户$", 10s);
    ASSERT_FALSE(opening.empty());
    Desk().ClickIn(opening, 135, 249);  // "包时段"
    ASSERT_FALSE(Desk().Focus("^开始包时段消费$", 10s).empty()) << "no package dialog";
    cafe->Shots("01-package");
    Desk().Keys("Return");
    ASSERT_TRUE(Desk().WindowGone("^开始包时段消费$", 10s));
    ASSERT_TRUE(Desk().WindowGone("^普通用户开户$", 10s));
    const Rows account =
        Control("SELECT TimerType % 256, AdvPaymentCash, Timer FROM CurTab_UserProp");
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0][0], "6") << "not a fixed-period package";
    EXPECT_EQ(account[0][1], "100000");
    EXPECT_GT(std::atoi(account[0][2].c_str()), 10) << "minutes to the package's end";

    LogOn(13, "1303", "pw13", "02-lock-bar");
    cafe->Shots("03-unlocked");
    const std::time_t kEnd = packageEnd;
    ASSERT_LT(cafe->CafeNow(), kEnd) << "the package ended before the customer logged on";
    ASSERT_TRUE(Locked(13, 120s)) << "the package's end did not lock PC 13";
    const std::time_t locked = cafe->CafeNow();
    cafe->Shots("04-locked");
    // The package runs whole minutes from the opening: it may end up to a minute early.
    EXPECT_GE(locked, kEnd - 60);
    EXPECT_LE(locked, kEnd + 5 * 60) << "checked out well after the package's end";

    EXPECT_TRUE(Control("SELECT * FROM CurTab_UserProp").empty());
    EXPECT_EQ(Business("SELECT UserID, ResultMoney, FactMoney FROM BusTab_CashIncome"),
              (Rows{{"1303", "100000", "100000"}}))
        << "the package is paid once, as agreed";
    // The last segment ends at the package's end (as an OLE date in the cafe's zone).
    const Rows end = Business("SELECT max(EndTm) FROM BusTab_UseHistory WHERE MachineID='13'");
    const double endTm = std::atof(Field(end, 0).c_str());
    const double packageEndTm = 46095.0 + (local.tm_hour * 3600 + local.tm_min * 60) / 86400.0;
    EXPECT_GE(endTm, packageEndTm - 1.0 / 1440);
    EXPECT_LE(endTm, packageEndTm + 5.0 / 1440);
}

}  // namespace
