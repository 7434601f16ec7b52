// Ledgrane's holder over archives made by the database tool: the open and its failures, the
// code tables and the date bounds, the three statements of the import as the engine runs
// them, and the lists read through the holder's one connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CDatabaseHolder.h"
#include "RecordsFixture.h"
#include "RecordsTestFrame.h"
#include "common_settings/InstallSettings.h"
#include "common_shift/CRecordTransfer.h"
#include "common_shift/ShiftDataFile.h"
#include "database/database.h"
#include "profile/private_profile.h"
#include "text/ole_date.h"
#include "ui_testing/ui_test.h"

namespace {

using database::DatabaseKind;
using records_testing::Money;
using records_testing::Ole;
using records_testing::RecordsFolder;
using testing_support::StatementLog;

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty string and no
// error, so an absent archive compares equal before and after a test as long as nothing creates
// it.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The fixture brings one data folder whose archive is already open. Each test makes its own holder
// and points it either at this folder or at a second program folder below it.
class HolderTest : public ui_testing::UiTest {
protected:
    // A program folder whose path holds Chinese characters, its archive under a password.
    std::string ChineseFolder(const std::string& password, bool withArchive) {
        // The name holds a space as well as Chinese characters, so the path has to survive both on
        // its way to the settings file and to the database engine.
        const std::string folder = data.Folder().PathOf("网吧 营业数据");
        std::filesystem::create_directories(folder + "/Database");
        // The archive gets one fixed password, while the password argument goes to the settings
        // file alone. A case makes the two differ just by passing another text.
        if (withArchive)
            database::CreateDatabase(DatabaseKind::Stat, folder + "/Database/Stat.mdb", "口令9");
        // Open reads the password from this settings file, so it must be written before a holder
        // is opened on the folder.
        WritePrivateProfileString("Install", "DatabasePassword", password.c_str(),
                                  InstallSettings::PathIn(folder).c_str());
        return folder;
    }
    // Runs the query on the given connection, or on the fixture's own archive connection when none
    // is given, and reads the first column of the first row as a long. It is meant for Count(*)
    // queries, which give exactly one row; a query without rows would leave no value to read.
    long long Count(const std::string& query, _Connection* connection = nullptr) {
        com::Variant affected;
        const _RecordsetPtr rows = _ConnectionPtr(connection ? connection : data.archive.get())
                                       .Execute(query, &affected, adCmdText);
        return rows.GetFields().GetItem(com::Variant::FromI4(0)).GetValue().lVal;
    }

    // googletest makes a new fixture object for each test, so the exact row counts below depend
    // only on what their own test has added.
    RecordsFolder data;
};

TEST_F(HolderTest, OpensTheArchiveOfAFolderWithChineseCharactersAndGivesItsSettingsPath) {
    const std::string folder = ChineseFolder("口令9", true);
    CDatabaseHolder holder;
    // The flag is 1 before anything has been opened, while the currency object is still null; it
    // tells something about the archive only after Open has run.
    EXPECT_EQ(holder.m_bOpen, 1);
    EXPECT_FALSE(holder.m_pCurrency);
    // The slash at the end is deliberate: the holder has to cut it off, or the folder and the
    // settings path compared below would carry it too.
    holder.Open(folder + "/");
    EXPECT_EQ(holder.m_bOpen, 1);
    EXPECT_EQ(holder.m_szAppDir, folder);
    EXPECT_EQ(holder.GetCfgPath(), folder + "/corvala.cfg");
    EXPECT_EQ(holder.ProgramFolder(), folder);
    // An assertion that ends the test, because the lookup at the end needs the connection.
    ASSERT_TRUE(holder.m_pConn);
    EXPECT_TRUE(holder.m_pCurrency);
    EXPECT_TRUE(holder.m_pUtilities);
    EXPECT_EQ(holder.m_pUtilities.GetUserCategory("999001"), 3);
    EXPECT_EQ(holder.m_pCurrency.GetCYString(Money("12.5")).utf8(), "12.50");
    // The archive was just created and holds no duties, so a result of 0 without a raised error
    // shows that the connection really answers queries.
    EXPECT_EQ(holder.DutyExists(records_testing::kCafe, records_testing::kMorning), 0);
}

// Both ways to fail must look the same to the start-up: m_bOpen is 0, there is no utilities
// object, and the folder is as it was before the attempt.
TEST_F(HolderTest, AMissingArchiveOrAWrongPasswordLeavesItClosedAndCreatesNothing) {
    struct Case {
        const char* name;
        const char* password;
        bool archive;
    } cases[] = {{"missing archive", "口令9", false}, {"wrong password", "口令8", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same folder, so what the case before left there is removed first. On
        // the first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(data.Folder().PathOf("网吧 营业数据"));
        const std::string folder = ChineseFolder(c.password, c.archive);
        const std::string archive = folder + "/Database/Stat.mdb";
        // For the case without an archive this is the empty string; the comparison after the open
        // then holds only while the file is still absent or empty.
        const std::string before = Bytes(archive);
        CDatabaseHolder holder;
        holder.Open(folder);
        EXPECT_EQ(holder.m_bOpen, 0);
        EXPECT_FALSE(holder.m_pUtilities);
        EXPECT_TRUE(holder.m_pCurrency);  // made before the archive is opened
        // Checks both directions: an absent archive was not created and an existing one was not
        // deleted.
        EXPECT_EQ(std::filesystem::exists(archive), c.archive);
        EXPECT_EQ(Bytes(archive), before);
        // No database beside it either (the engine's lock file aside).
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/Database"))
            EXPECT_TRUE(entry.path().filename() == "Stat.mdb" ||
                        entry.path().filename() == "Stat.ldb")
                << entry.path();
    }
}

// Codes without a name must give an empty text and not an error, so the table also asks for codes
// between and beyond the known ones, such as payment mode 4 and income type 3.
TEST_F(HolderTest, TheCodeTablesAnswerAsEveryProgramNamesTheCodes) {
    // The machine types are the one list read from the settings file, so the file is written
    // before the holder looks up a name.
    data.WriteMachineTypes();
    CDatabaseHolder holder;
    // InitAppDir is enough here: the code texts need the program folder but no open archive.
    holder.InitAppDir(data.Folder().Path());
    const struct {
        std::string text, expected;
    } cases[] = {
        {holder.GetPaymentModeName(0), ""},
        {holder.GetPaymentModeName(1), "现金现结"},
        {holder.GetPaymentModeName(2), "会员储值卡现结"},
        {holder.GetPaymentModeName(3), "结帐时结算"},
        {holder.GetPaymentModeName(4), ""},
        {holder.GetIncomeTypeName(1), "普通用户消费收入"},
        {holder.GetIncomeTypeName(2), "会员现金消费收入"},
        {holder.GetIncomeTypeName(3), ""},
        {holder.GetIncomeTypeName(4), "会员储值卡预收金收入"},
        {holder.GetIncomeTypeName(5), "包时间卡销售收入"},
        {holder.GetIncomeTypeName(6), "小商品销售(现结)"},
        {holder.GetIncomeTypeName(7), "其它收入"},
        {holder.GetIncomeTypeName(8), "会员提取现金"},
        {holder.GetIncomeTypeName(9), ""},
        {holder.GetUseModeName(0), ""},
        {holder.GetUseModeName(1), "局域网"},
        {holder.GetUseModeName(2), "互联网"},
        {holder.GetCertificateTypeName("11"), "身份证"},
        {holder.GetCertificateTypeName(""), ""},
        {holder.GetCertificateTypeName("00"), ""},
        {holder.GetMachineTypeName(7), "包间"},
        {holder.GetMachineTypeName(-1), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// The month's end is 23:59:59 of its last day whatever the time of day given, but the day's end is
// the given moment plus one day less one second: 2003-12-31 18:00 gives 2004-01-01 17:59:59. A
// caller who wants the calendar day's end must pass midnight.
TEST_F(HolderTest, TheBoundsOfMonthsAndDays) {
    CDatabaseHolder holder;
    const struct {
        const char* date;
        const char* monthEnd;
        const char* dayEnd;
    } cases[] = {
        {"2003-12-01 00:00", "2003-12-31 23:59:59", "2003-12-01 23:59:59"},
        {"2003-12-31 18:00", "2003-12-31 23:59:59", "2004-01-01 17:59:59"},
        {"2004-02-10 00:00", "2004-02-29 23:59:59", "2004-02-10 23:59:59"},
        {"2003-02-10 00:00", "2003-02-28 23:59:59", "2003-02-10 23:59:59"},
        {"2003-05-01 00:00", "2003-05-31 23:59:59", "2003-05-01 23:59:59"},
        // The time of day is not cut off.
        {"2003-05-01 10:00", "2003-05-31 23:59:59", "2003-05-02 09:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // The dates are compared as text down to the second, because a DATE is a floating-point
        // number of days and two equal moments may differ in their last digits.
        EXPECT_EQ(text::FormatDate(holder.GetMonthEnd(Ole(c.date)), "%Y-%m-%d %H:%M:%S"),
                  c.monthEnd);
        EXPECT_EQ(text::FormatDate(holder.GetDayEnd(Ole(c.date)), "%Y-%m-%d %H:%M:%S"), c.dayEnd);
    }
    // Local moments of the cafe (UTC+8): 2003-05-01 00:00 and 2003-05-17 00:00.
    std::time_t month = 0, day = 0;
    // Both results come back through the references. The expected numbers hold only where local
    // time is UTC+8: 1051718400 is 2003-04-30 16:00 UTC, and the day's begin lies 16 days of 86400
    // seconds later, at 1053100800.
    holder.GetMonthBegin(Ole("2003-05-17 15:20"), month, day);
    EXPECT_EQ(month, 1051718400);
    EXPECT_EQ(day, 1053100800);
    // The last minute of a leap day must stay in its own day and month: the two moments are 28
    // days apart, from the 1st to the 29th of February.
    holder.GetMonthBegin(Ole("2004-02-29 23:59"), month, day);
    EXPECT_EQ(month, 1075564800);
    EXPECT_EQ(day, 1077984000);
}

// Checks the statements at two levels: the text and parameters as the log recorded them, and the
// rows afterwards. The counts go through the fixture's connection, not the holder's, so they see
// what really reached the database.
TEST_F(HolderTest, TheImportsStatementsRunAsWrittenAndTheArchiveKeepsEachDutyTogether) {
    data.AddDayOfRecords();
    CDatabaseHolder holder;
    holder.Open(data.Folder().Path());
    ASSERT_EQ(holder.m_bOpen, 1);
    using records_testing::kMorning;
    // The log is made after the open, so that the count of one statement below covers just the
    // duty lookup.
    StatementLog log;
    EXPECT_EQ(holder.DutyExists("一号店", kMorning), 1);
    ASSERT_EQ(log.Statements().size(), 1u);
    EXPECT_EQ(log.Last().text, "SELECT * FROM BusTab_Duty WHERE PubTitle = ? AND DutyID = ?");
    ASSERT_EQ(log.Last().parameters.size(), 2u);
    EXPECT_EQ(log.Last().parameters[0].name, "PubTitle");
    // Type, size and order are part of the check, since the parameters are bound to the question
    // marks by position: the cafe's title first, then the number.
    EXPECT_EQ(log.Last().parameters[0].type, adBSTR);
    EXPECT_EQ(log.Last().parameters[0].size, 30);
    EXPECT_EQ(std::get<std::string>(log.Last().parameters[0].value), "一号店");
    EXPECT_EQ(log.Last().parameters[1].name, "DutyID");
    EXPECT_EQ(log.Last().parameters[1].type, adInteger);
    EXPECT_EQ(log.Last().parameters[1].size, 4);
    EXPECT_EQ(std::get<std::int64_t>(log.Last().parameters[1].value), kMorning);
    // The same number of another cafe is not this cafe's duty.
    EXPECT_EQ(holder.DutyExists("二号店", kMorning), 0);
    EXPECT_EQ(holder.DutyExists("一号店", 4711), 0);

    // On the archive and on a shift-data file made from the template: the new number first.
    data.Folder().CreateDatabase(DatabaseKind::TL_Trans);
    // A second, separate database: it shows that the renumbering works on the connection it is
    // given and not on the holder's own.
    const com::ComPtr<_Connection> shiftFile = data.Folder().Open(DatabaseKind::TL_Trans);
    com::Variant affected;
    // The duty gets the same number as the archive's morning duty, so that one loop can renumber
    // it in both databases. The date 38108 counts days from 1899-12-30 and is 2004-05-01.
    _ConnectionPtr(shiftFile).Execute(
        "INSERT INTO BusTab_Duty (DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
        "CashRemainToNextDuty, RemainedCashAdvPayment, RemainedRsvAdvPayment, CurCashAdvPayment, "
        "CurRsvAdvPayment, Principal, FactCashOnHand) SELECT 1083371400, '一号店', 38108, '早班', "
        "0, 0, 0, 0, 0, 0, '张三', 0",
        &affected, adCmdText);
    // One cash-income row under that duty, dated noon by the half day in 38108.5. It is the row
    // that has to follow the new number in the shift-data file.
    _ConnectionPtr(shiftFile).Execute(
        "INSERT INTO BusTab_CashIncome (PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
        "UserType, ResultMoney, FactMoney) SELECT '一号店', 38108.5, 38108, 1083371400, 1, '001', "
        "'普通用户', 10000, 10000",
        &affected, adCmdText);
    for (_Connection* connection : {holder.m_pConn.get(), shiftFile.get()}) {
        // Cleared on each pass, or index 0 would still be the statement of the connection before.
        log.Clear();
        holder.RenumberDuty(connection, kMorning, kMorning + 1);
        ASSERT_FALSE(log.Statements().empty());
        // Only the first logged statement is compared, so the check does not depend on how many
        // others the log may hold after it.
        EXPECT_EQ(log.Statements()[0].text, "UPDATE BusTab_Duty SET DutyID = ? WHERE DutyID = ?");
        ASSERT_EQ(log.Statements()[0].parameters.size(), 2u);
        for (const auto& p : log.Statements()[0].parameters) {
            EXPECT_EQ(p.name, "DutyID");
            EXPECT_EQ(p.type, adInteger);
            EXPECT_EQ(p.size, 4);
        }
        // The new number fills the SET and the old one the WHERE. Both have the same name and
        // type, so only the values show whether they were swapped.
        EXPECT_EQ(std::get<std::int64_t>(log.Statements()[0].parameters[0].value), kMorning + 1);
        EXPECT_EQ(std::get<std::int64_t>(log.Statements()[0].parameters[1].value), kMorning);
    }
    // The archive's rows of the duty followed its number.
    EXPECT_EQ(Count("SELECT Count(*) FROM BusTab_CashIncome WHERE DutyID = 1083371400"), 0);
    // The duty's number went from 1083371400 to 1083371401. The statement itself names only
    // BusTab_Duty, so these nine income rows and the two sales below changed through the archive's
    // own relations.
    EXPECT_EQ(Count("SELECT Count(*) FROM BusTab_CashIncome WHERE DutyID = 1083371401"), 9);
    EXPECT_EQ(Count("SELECT Count(*) FROM ComTab_Sell WHERE DutyID = 1083371401"), 2);
    EXPECT_EQ(
        Count("SELECT Count(*) FROM BusTab_CashIncome WHERE DutyID = 1083371401", shiftFile.get()),
        1);

    log.Clear();
    // The statement changes BusTab_User alone; the three use-history rows and the one sale counted
    // below must take over the number 77 from it.
    holder.RenumberCheckOutID(holder.m_pConn.get(), records_testing::kCheckOutA, 77);
    ASSERT_FALSE(log.Statements().empty());
    EXPECT_EQ(log.Statements()[0].text,
              "UPDATE BusTab_User SET CheckOutID = ? WHERE CheckOutID = ?");
    EXPECT_EQ(log.Statements()[0].parameters[0].name, "CheckOutID");
    EXPECT_EQ(std::get<std::int64_t>(log.Statements()[0].parameters[0].value), 77);
    EXPECT_EQ(std::get<std::int64_t>(log.Statements()[0].parameters[1].value),
              records_testing::kCheckOutA);
    EXPECT_EQ(Count("SELECT Count(*) FROM BusTab_UseHistory WHERE CheckOutID = 77"), 3);
    EXPECT_EQ(Count("SELECT Count(*) FROM ComTab_Sell WHERE CheckOutID = 77"), 1);

    // Absent numbers: nothing changes and nothing fails.
    const long long duties = Count("SELECT Count(*) FROM BusTab_Duty WHERE DutyID = 4712");
    // An UPDATE that matches no row is no error, so a caller need not ask first whether the old
    // number exists. The counts below show that no row was made under the new number either.
    holder.RenumberDuty(holder.m_pConn.get(), 4711, 4712);
    holder.RenumberCheckOutID(holder.m_pConn.get(), 4711, 4712);
    EXPECT_EQ(duties, 0);
    EXPECT_EQ(Count("SELECT Count(*) FROM BusTab_Duty WHERE DutyID = 4712"), 0);
    EXPECT_EQ(Count("SELECT Count(*) FROM BusTab_User WHERE CheckOutID = 4712"), 0);
    EXPECT_EQ(Count("SELECT Count(*) FROM BusTab_Duty"), 4);
}

// Runs the writers and the renumbering one after the other: the rows are copied from the archive
// into a shift-data file, then renumbered there, and at the end both databases are counted.
TEST_F(HolderTest, AShiftDataFileTheTransferWritersFilledFollowsItsRenumberedDutyAndCheckOut) {
    data.AddDayOfRecords();
    CDatabaseHolder holder;
    holder.Open(data.Folder().Path());
    ASSERT_EQ(holder.m_bOpen, 1);
    using records_testing::kCheckOutA;
    using records_testing::kMorning;
    data.Folder().CreateDatabase(DatabaseKind::TL_Trans);
    const com::ComPtr<_Connection> file = data.Folder().Open(DatabaseKind::TL_Trans);
    // The morning's records as the hand-over exports them, the desk's complete rows.
    CRecordTransfer transfer;
    const std::string duty = std::to_string(kMorning);
    const std::string checkOut = std::to_string(kCheckOutA);
    // Each entry names a table, the condition for its rows and how many must match. The IS NOT
    // NULL conditions leave out the incomplete rows: of the duty's nine income rows seven have a
    // user, and of the check-out's three use-history rows two have an address.
    const struct {
        shift::TableIndex table;
        std::string where;
        long long rows;
    } exports[] = {
        {shift::kDuty, "DutyID = " + duty, 1},
        {shift::kCashIncome, "DutyID = " + duty + " AND UserID IS NOT NULL", 7},
        {shift::kUser, "CheckOutID = " + checkOut, 1},
        {shift::kUseHistory, "CheckOutID = " + checkOut + " AND IPAddr IS NOT NULL", 2},
        {shift::kSell, "CheckOutID = " + checkOut, 1},
    };
    for (const auto& e : exports) {
        const std::string table = shift::TableAt(e.table).name;
        com::Variant affected;
        const _RecordsetPtr rows =
            _ConnectionPtr(data.archive)
                .Execute("SELECT * FROM " + table + " WHERE " + e.where, &affected, adCmdText);
        // Counted before the transfer, so that a change in the sample records shows up here and
        // not as a wrong count after the renumbering.
        ASSERT_EQ(rows.GetRecordCount(), e.rows) << table;
        ASSERT_EQ(transfer.Transfer(e.table, rows.get(), file.get()), 1) << table;
    }

    // Both calls get the file's connection although the holder has the archive open; the archive's
    // rows must not change.
    holder.RenumberDuty(file.get(), kMorning, kMorning + 5);
    holder.RenumberCheckOutID(file.get(), kCheckOutA, kCheckOutA + 5);
    const std::string newDuty = std::to_string(kMorning + 5);
    const std::string newCheckOut = std::to_string(kCheckOutA + 5);
    // The user and the sale carry both numbers, so their rows are found only if the two
    // renumberings both reached them. The last two entries make sure that no income or use-history
    // row stayed behind under an old number.
    const struct {
        std::string query;
        long long count;
    } after[] = {
        {"SELECT Count(*) FROM BusTab_Duty WHERE DutyID = " + newDuty, 1},
        {"SELECT Count(*) FROM BusTab_CashIncome WHERE DutyID = " + newDuty, 7},
        {"SELECT Count(*) FROM BusTab_User WHERE DutyID = " + newDuty +
             " AND CheckOutID = " + newCheckOut,
         1},
        {"SELECT Count(*) FROM BusTab_UseHistory WHERE CheckOutID = " + newCheckOut, 2},
        {"SELECT Count(*) FROM ComTab_Sell WHERE DutyID = " + newDuty +
             " AND CheckOutID = " + newCheckOut,
         1},
        {"SELECT Count(*) FROM BusTab_CashIncome WHERE DutyID = " + duty, 0},
        {"SELECT Count(*) FROM BusTab_UseHistory WHERE CheckOutID = " + checkOut, 0},
    };
    for (const auto& a : after) EXPECT_EQ(Count(a.query, file.get()), a.count) << a.query;
    // The archive the rows came from keeps its numbers.
    EXPECT_EQ(holder.DutyExists(records_testing::kCafe, kMorning), 1);
    // All three rows still have the old number, including the one without an address that was
    // never exported.
    EXPECT_EQ(Count("SELECT Count(*) FROM BusTab_UseHistory WHERE CheckOutID = " + checkOut), 3);
}

// The holder is declared before the frame and so outlives it, which the frame's lists need while
// they read through its connection.
TEST_F(HolderTest, TheListsReadEverythingThroughTheArchive) {
    data.AddDayOfRecords();
    CDatabaseHolder holder;
    holder.Open(data.Folder().Path());
    records_testing::RecordsTestFrame frame(holder);
    frame.upper->FillSellList(records_testing::kMorning);
    // The status line gives both the number of records and their sum, so a lost row and a wrong
    // amount would each be seen.
    EXPECT_EQ(frame.Status(), "记录数目:2条     累计金额：￥6.50");
    frame.upper->FillExchangeDutyList(records_testing::kMorning);
    EXPECT_EQ(frame.lower->GetListCtrl().GetItemText(14, 1), "￥6.50");
}

}  // namespace
