/*
 * Builds three databases in a program folder, fills them with plain SQL and reads them back
 * through the business objects, so that report pages are tested on the recordsets the program
 * itself would get. The constructor creates the databases and opens one shared connection for
 * each; the record makers write through separate short-lived SQLite handles, and the listers then
 * query over the shared connections. A lister finds rows only after the matching record maker has
 * run, and it has to use the connection of the database that maker filled. The writer gets the
 * archive connection unless a test passes another, and its pages are compared byte for byte with
 * stored ones.
 */
#include "ReportFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "FeldspinPtr.h"
#include "HarroletPtr.h"
#include "YarrickPtr.h"
#include "text/ole_date.h"

namespace report_testing {

using database::DatabaseKind;

// The base class is given the libraries that hold the business objects, so they can be created by
// class ID from here on. Failures are reported with EXPECT because the fatal ASSERT macros return
// from the function and do not compile in a constructor.
ReportFixture::ReportFixture()
    : ProgramFolderTest({"Sappeta.so", "Ravelline.so", "Yarrick.so", "Kinnery.so", "Harrolet.so",
                         "Wharfel.so", "Feldspin.so"}) {
    // All three databases have to exist before the connections below are opened on them.
    for (DatabaseKind kind : {DatabaseKind::Stat, DatabaseKind::Member, DatabaseKind::Commodity})
        folder_.CreateDatabase(kind);
    archive = folder_.Open(DatabaseKind::Stat);
    member = folder_.Open(DatabaseKind::Member);
    commodity = folder_.Open(DatabaseKind::Commodity);
    // The currency interface is asked of the utilities object and kept in the fixture, since each
    // report writer is built with it.
    Ibus_UtilitiesCPtr utilities;
    EXPECT_EQ(com::CreateInstance(CLSID_bus_UtilitiesC, utilities), S_OK);
    EXPECT_EQ(utilities.As(currency), S_OK);
}

// Turns local time into the day count that the date columns hold, as text ready to be joined into
// a statement. For example "2004-05-01 08:30" is day 38108 counted from 1899-12-30, plus 8.5/24,
// which gives about 38108.354167.
std::string ReportFixture::Ole(const char* moment) {
    // Zeroed first, because the format below reads no seconds and they must count as 0.
    text::DateParts parts{};
    std::sscanf(moment, "%d-%d-%d %d:%d", &parts.year, &parts.month, &parts.day, &parts.hour,
                &parts.minute);
    double date = 0;
    EXPECT_TRUE(text::PartsToDate(parts, &date)) << moment;
    // 17 significant digits are enough to read back exactly the same double, so a date stored
    // through SQL equals one computed from the same moment. The longest such text fits well within
    // 40 characters.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", date);
    return buffer;
}

// Runs several statements separated by semicolons in one call. SQLite stops at the first that
// fails, and without an explicit transaction those before it stay in the database.
void ReportFixture::Sql(DatabaseKind kind, const std::string& statements) {
    sqlite3* db = nullptr;
    // Without a handle nothing below can run, so this check leaves the function, which is possible
    // because it returns void.
    ASSERT_EQ(sqlite3_open(folder_.DatabasePath(kind).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // Not fatal, so that the message is freed and the handle closed after a failure too. The
    // message stays null on success, and sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << "\n"
        << statements;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Money is stored as whole ten-thousandths: the price 15000 is 1.50, and 150000 against 149900 is
// the one cent of difference. The morning's cash income adds up to 150000 + 0 + 20000 - 500000 =
// -330000, or -33.00, while the money received comes to -330100, or -33.01. The morning duty
// should hold 1234500 and was counted at 1200000, so it is short by 34500, or 3.45. A change to
// any row moves such sums on the pages that show them.
void ReportFixture::AddDayOfRecords() {
    // The single quotes are part of the SQL literal. The name holds double quotes but no single
    // one, so it needs no escaping here, and it must stay the same text as kCafe.
    const std::string cafe = "'一号店<&\"한>'";
    // A duty's number is the time_t of its start: 1083371400 is 00:30 UTC, which is 08:30 in
    // Shanghai.
    const std::string morning = std::to_string(kMorning);
    // The cash income rows of the night duty carry this date as well, so it is the duty number and
    // not the date that keeps them out of the morning's list.
    const std::string day = Ole("2004-05-01 08:30");
    // Cash income: one cent apart, all zero, a type without a name, a withdrawal.
    Sql(DatabaseKind::Stat,
        "INSERT INTO BusTab_CashIncome (PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
        "UserType, ResultMoney, FactMoney) VALUES "
        "(" +
            cafe + ", " + Ole("2004-05-01 09:15") + ", " + day + ", " + morning +
            ", 1, '001', '普通用户', 150000, 149900),"
            "(" +
            cafe + ", " + Ole("2004-05-01 10:05") + ", " + day + ", " + morning +
            ", 7, NULL, NULL, 0, 0),"
            "(" +
            cafe + ", " + Ole("2004-05-01 11:40") + ", " + day + ", " + morning +
            ", 3, 'M<1>', '会员&VIP', 20000, 20000),"
            "(" +
            cafe + ", " + Ole("2004-05-01 13:20") + ", " + day + ", " + morning +
            ", 8, 'M0002', '储值会员', -500000, -500000);"
            // Another duty whose amounts are all zero.
            "INSERT INTO BusTab_CashIncome (PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
            "UserType, ResultMoney, FactMoney) VALUES "
            "('二号店', " +
            Ole("2004-05-01 21:00") + ", " + day + ", " + std::to_string(kNight) +
            ", 1, '002', '普通用户', 0, 0),"
            "('二号店', " +
            Ole("2004-05-01 22:00") + ", " + day + ", " + std::to_string(kNight) +
            ", 2, '003', '普通用户', 0, 0);");
    // Goods sales: 3 at 1.50, an unknown payment mode with no check-out, a NULL quantity.
    Sql(DatabaseKind::Commodity,
        "INSERT INTO ComTab_Sell (CheckOutID, PubTitle, DutyID, DutyDate, DealTm, CommodityName, "
        "UnitPriceAfterDiscount, Quantity, PaymentMode, Remark) VALUES "
        "(1083373200, " +
            cafe + ", " + morning + ", " + day + ", " + Ole("2004-05-01 09:15") +
            ", '可乐<大>', 15000, 3, 1, NULL),"
            "(NULL, " +
            cafe + ", " + morning + ", " + day + ", " + Ole("2004-05-01 10:05") +
            ", '香烟&\"中华\"', 450000, 1, 9, NULL),"
            "(1083380400, " +
            cafe + ", " + morning + ", " + day +
            ", NULL, '矿泉水', 20000, NULL, "
            "2, NULL);");
    // Events: one without a remark, one whose remark is markup.
    Sql(DatabaseKind::Stat,
        "INSERT INTO BusTab_Event (PubTitle, DutyDate, DutyID, Tm, Principal, EventName, Remark, "
        "EventLevel) VALUES "
        "(" +
            cafe + ", " + day + ", " + morning + ", " + Ole("2004-05-01 09:15") +
            ", '张三', '停电', NULL, 2),"
            "(" +
            cafe + ", " + day + ", " + morning + ", " + Ole("2004-05-01 10:05") +
            ", '李四', '打架', '<b>重要</b>', 3);");
    // Bad debts: one without a reason.
    Sql(DatabaseKind::Stat,
        "INSERT INTO BusTab_BadDebts (PubTitle, DutyDate, DutyID, UserID, UserType, BeginTm, "
        "EndTm, ComputerConsume, ServiceConsume, Reason) VALUES "
        "(" +
            cafe + ", " + day + ", " + morning + ", '007', '普通用户', " + Ole("2004-05-01 08:40") +
            ", " + Ole("2004-05-01 09:15") +
            ", 35000, 0, NULL),"
            "(" +
            cafe + ", " + day + ", " + morning + ", '008', NULL, " + Ole("2004-05-01 10:05") +
            ", NULL, 12300, 4500, '跑单&\"没付\"');");
    // Staff uses: one of 30 minutes, from 08:45 to 09:15, and one without an end whose user ID
    // carries markup.
    Sql(DatabaseKind::Stat,
        "INSERT INTO BusTab_StafferUse (PubTitle, DutyDate, DutyID, UserID, BeginTm, EndTm) "
        "VALUES (" +
            cafe + ", " + day + ", " + morning + ", 'S01', " + Ole("2004-05-01 08:45") + ", " +
            Ole("2004-05-01 09:15") +
            "),"
            "(" +
            cafe + ", " + day + ", " + morning + ", 'S<02>', " + Ole("2004-05-01 11:40") +
            ", NULL);");
    // Stored-value sales: every event code and one without a text.
    Sql(DatabaseKind::Member,
        "INSERT INTO MemTab_RsvSale (MemberID, EventTm, AddMoney, Event, DutyID, PubTitle, "
        "Settlement, Flag) VALUES "
        "('M0001', " +
            Ole("2004-05-01 09:15") + ", 1000000, 1, " + morning + ", " + cafe +
            ", 0, 0),"
            "('M0001', " +
            Ole("2004-05-01 10:05") + ", 500000, 2, " + morning + ", " + cafe +
            ", 0, 0),"
            "('T<9>', " +
            Ole("2004-05-01 11:40") + ", 300000, 3, " + morning + ", " + cafe +
            ", 0, 0),"
            "('T0009', " +
            Ole("2004-05-01 13:20") + ", 100000, 4, " + morning + ", " + cafe +
            ", 0, 0),"
            "('M0003', " +
            Ole("2004-05-01 13:20") + ", 5, 5, " + morning + ", NULL, 0, 0);");
    // Stored-value spending of 12500 and 100, that is 1.25 and one cent; the second member ID has
    // an ampersand that a page must escape.
    Sql(DatabaseKind::Member,
        "INSERT INTO MemTab_RsvConsume (MemberID, EventTm, AddMoney, DutyID, PubTitle, "
        "Settlement, Flag) VALUES "
        "('M0001', " +
            Ole("2004-05-01 10:05") + ", 12500, " + morning + ", " + cafe +
            ", 0, 0),"
            "('M&2', " +
            Ole("2004-05-01 13:20") + ", 100, " + morning + ", " + cafe + ", 0, 0);");
    // Duties: closed and right, closed and short, open, closed with more left than counted.
    Sql(DatabaseKind::Stat,
        "INSERT INTO BusTab_Duty (DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
        "CashRemainToNextDuty, RemainedCashAdvPayment, RemainedRsvAdvPayment, CurCashAdvPayment, "
        "CurRsvAdvPayment, Principal, FactCashOnHand) VALUES "
        "(" +
            std::to_string(kEvening) + ", " + cafe + ", " + Ole("2004-04-30 20:30") +
            ", '晚班', 5000000, 1000000, 0, 0, 200000, 0, '王五', 5000000),"
            "(" +
            morning + ", " + cafe + ", " + day +
            ", '早班<1>', 1234500, 500000, 100000, 20000, 30000, 4000, '张&三', 1200000),"
            "(" +
            std::to_string(kAfternoon) + ", " + cafe + ", " + Ole("2004-05-01 16:30") +
            ", '中班', 0, 0, 0, 0, 0, 0, NULL, -10000),"
            "(" +
            std::to_string(kNight) + ", " + cafe + ", " + Ole("2004-05-02 00:30") +
            ", NULL, 300000, 400000, 0, 0, 0, 0, '', 300000);");
    // Users: three machine uses of which one has no address; no certificate type; no use.
    Sql(DatabaseKind::Stat,
        "INSERT INTO BusTab_User (CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, Name, "
        "CertificateType, CertificateID, RegisterTm, PaymentTm) VALUES "
        "(1083373200, " +
            cafe + ", " + morning + ", " + day +
            ", '001', '普通用户', '李<四>&\"한\"', '11', '110101198001010011', " +
            Ole("2004-05-01 08:40") + ", " + Ole("2004-05-01 09:15") +
            "),"
            "(1083377100, " +
            cafe + ", " + morning + ", " + day + ", '002', '普通用户', NULL, NULL, NULL, " +
            Ole("2004-05-01 09:30") + ", " + Ole("2004-05-01 10:05") +
            "),"
            "(1083380400, " +
            cafe + ", " + morning + ", " + day + ", '003', '普通用户', '赵六', '94', 'G123', " +
            Ole("2004-05-01 10:30") + ", " + Ole("2004-05-01 11:40") +
            ");"
            "INSERT INTO BusTab_UseHistory (CheckOutID, BeginTm, EndTm, UseMode, MachineID, "
            "MachineType, IPAddr) VALUES "
            "(1083373200, " +
            Ole("2004-05-01 08:40") + ", " + Ole("2004-05-01 08:55") +
            ", 1, '11', 0, '192.168.0.11'),"
            "(1083373200, " +
            Ole("2004-05-01 08:55") + ", " + Ole("2004-05-01 09:05") +
            ", 2, '12', 0, NULL),"
            "(1083373200, " +
            Ole("2004-05-01 09:05") + ", " + Ole("2004-05-01 09:15") +
            ", 2, '13', 0, '192.168.0.13'),"
            "(1083377100, " +
            Ole("2004-05-01 09:30") + ", NULL, 1, '14', 0, '192.168.0.14');");
}

namespace {

// Creates a business object for a single call. In the listers below the returned pointer is a
// temporary, so this reference to the object is dropped when the return statement ends, while the
// recordset goes on to the test.
template <class Ptr>
Ptr Make(REFCLSID clsid) {
    Ptr object;
    EXPECT_EQ(com::CreateInstance(clsid, object), S_OK);
    return object;
}

}  // namespace

// Cash income, events, bad debts, staff uses, duties and users were all inserted into the Stat
// database, hence the archive connection in their listers.
_RecordsetPtr ReportFixture::CashIncome(LONG duty) {
    return Make<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB).ListByDutyID(duty, archive.get());
}
// Sales are in the Commodity database; the archive connection would look for them in the wrong
// file.
_RecordsetPtr ReportFixture::Sell(LONG duty) {
    return Make<Ibus_SellOPtr>(CLSID_bus_SellO).ListByDutyID(duty, commodity.get());
}
_RecordsetPtr ReportFixture::Events(LONG duty) {
    return Make<Ibus_EventBPtr>(CLSID_bus_EventB).ListByDutyID(duty, archive.get());
}
_RecordsetPtr ReportFixture::BadDebts(LONG duty) {
    return Make<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB).ListByDutyID(duty, archive.get());
}
_RecordsetPtr ReportFixture::StafferUse(LONG duty) {
    return Make<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
        .ListByDutyID(duty, archive.get());
}
// Stored-value sales and spending are in the Member database, so both listers pass that
// connection.
_RecordsetPtr ReportFixture::RsvSale(LONG duty) {
    return Make<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM).ListByDutyID(duty, member.get());
}
_RecordsetPtr ReportFixture::RsvConsume(LONG duty) {
    return Make<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM)
        .ListByDutyID(duty, member.get());
}
// Goes through the query call and takes no duty number, unlike DutyAlone, which asks for a single
// duty.
_RecordsetPtr ReportFixture::Duties() {
    return Make<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
        .ListByQuery(com::Bstr(""), 0, 0, com::Bstr(""), com::Bstr(""), 2, archive.get());
}
// AddDayOfRecords inserts four duties and none numbered kQuiet, so that number gives a duty list
// with nothing to write.
_RecordsetPtr ReportFixture::DutyAlone(LONG duty) {
    return Make<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB).ListByDutyID(duty, archive.get());
}
// Lists the users only. Their machine uses are in a table of their own, tied by CheckOutID:
// 1083373200 has three, 1083377100 one and 1083380400 none.
_RecordsetPtr ReportFixture::Users(LONG duty) {
    return Make<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB).ListByDutyID(duty, archive.get());
}

// Touches only goods tables that AddDayOfRecords leaves alone, so the two can be used together or
// apart. Items refer to their purchase or stock-taking by number: purchase 1083374100 has 24 at
// 1.50 and 3 at 2.35, which is 36.00 + 7.05 = 43.05, and 1083377700 has no items. The stock
// quantities 12, 0 and -3 cover the positive, the empty and the negative case.
void ReportFixture::AddGoodsRecords() {
    Sql(DatabaseKind::Commodity,
        "INSERT INTO ComTab_Storage (CommodityName, Quantity) VALUES "
        "('可乐', 12), ('<b>薯片</b>&', 0), ('口香糖', -3);"
        "INSERT INTO ComTab_Stock (StockID, StockDate, Principal, BillID, Vender) VALUES "
        "(1083374100, " +
            Ole("2004-05-01 09:15") +
            ", '张三', 'B-1', '甲公司\"总店\"'),"
            "(1083377700, " +
            Ole("2004-05-01 10:15") +
            ", NULL, '', NULL);"
            "INSERT INTO ComTab_StockItem (StockID, CommodityName, Quantity, UnitPrice) VALUES "
            "(1083374100, '可乐', 24, 15000), (1083374100, '<b>薯片</b>&', 3, 23500);"
            "INSERT INTO ComTab_Check (CheckID, CheckDate, Principal, Remark) VALUES "
            "(1083380000, " +
            Ole("2004-05-01 11:53") +
            ", '李四', '月底<盘点>'),"
            "(1083390000, " +
            Ole("2004-05-01 14:40") +
            ", NULL, NULL);"
            "INSERT INTO ComTab_CheckItem (CheckID, CommodityName, CheckResult, Quantity) "
            "VALUES (1083380000, '可乐', -1, 2), (1083380000, '口香糖', 0, 5);");
}

_RecordsetPtr ReportFixture::StorageList() {
    return Make<Ibus_StorageOPtr>(CLSID_bus_StorageO).ListAll(commodity.get());
}
_RecordsetPtr ReportFixture::Purchases(LONG number) {
    return Make<Ibus_StockOPtr>(CLSID_bus_StockO)
        .ListByQuery(number, 0, 0, "", "", "", commodity.get());
}
_RecordsetPtr ReportFixture::Checks(LONG number) {
    return Make<Ibus_CheckOPtr>(CLSID_bus_CheckO).ListByQuery(number, 0, 0, "", commodity.get());
}

// The connection serves the writer's own look-ups, such as the machine uses of the user page; the
// recordset handed to a Write call was listed beforehand over its own connection. Passing another
// database here is how a test makes such a look-up fail.
CHtmlReport ReportFixture::Writer(_Connection* connection) {
    return CHtmlReport(currency, connection ? connection : archive.get(), folder_.Path());
}

// Binary mode and the buffer iterator keep each byte as it is, spaces and line ends included. A
// missing file and an empty one both give an empty string, so tests that care about the difference
// also ask whether the file exists.
std::string ReportFixture::Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void ReportFixture::ExpectGolden(const std::string& written, const std::string& name,
                                 const std::string& goldenFolder) {
    // A missing golden file reads as empty, so a page with content then fails the comparison
    // instead of passing unnoticed.
    const std::string expected =
        Bytes(std::string(NESTIVA_SOURCE_DIR) + "/" + goldenFolder + "/" + name);
    // Not fatal, because the differing page still has to be saved below. The saved file is named
    // by the page alone, so pages of the same name from two golden folders overwrite each other.
    EXPECT_EQ(written, expected) << name;
    if (written != expected)
        std::ofstream(std::string(NESTIVA_BUILD_DIR) + "/" + name, std::ios::binary) << written;
}

}  // namespace report_testing
