/*
 * Sets up the data behind the record tests: a program folder with its modules and one database,
 * filled with a small fixed set of duties and their records. The constructor opens the database
 * and gets the currency object, after which the records and the machine types can be written.
 * Records go in through the business objects; plain SQL follows where a NULL is wanted. Money and
 * Ole turn readable text into the amounts and moments these calls take. The tests state sums and
 * cells worked out from these values, so the two have to change together.
 */
#include "RecordsFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FeldspinPtr.h"
#include "YarrickPtr.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/MachineTypeItem.h"
#include "profile/private_profile.h"
#include "text/ole_date.h"

namespace records_testing {

using database::DatabaseKind;

namespace {

// Creates a business object for a reference type the caller names. A failure is recorded and the
// empty reference returned, as ASSERT cannot be used in a function that returns a value.
template <class Reference>
Reference Make(REFCLSID clsid) {
    Reference object;
    EXPECT_EQ(com::CreateInstance(clsid, object), S_OK);
    return object;
}

}  // namespace

// Reads the whole part and the cents as integers, so no rounding enters. A CY counts
// ten-thousandths: "12.50" becomes 12 x 10000 + 50 x 100 = 125000, and "10" without a point
// 100000. Digits after the second decimal are ignored.
CY Money(const char* text) {
    // The sign is kept apart from the number, since in "-0.10" the whole part is 0 and could not
    // carry it.
    const bool negative = text[0] == '-';
    const char* digits = negative ? text + 1 : text;
    long long whole = 0, cents = 0;
    int fraction = 0;
    std::sscanf(digits, "%lld.%n", &whole, &fraction);
    if (const char* point = std::strchr(digits, '.')) {
        // Pads to two digits, so "1.5" means 50 cents and not 5. point[2] is read only when
        // point[1] is not the end of the text.
        char two[3] = {point[1] ? point[1] : '0', point[1] && point[2] ? point[2] : '0', 0};
        cents = std::atoll(two);
    }
    const long long units = whole * 10000 + cents * 100;
    return CY{negative ? -units : units};
}

DATE Ole(const char* moment) {
    // Starts at zero, so a text without a time means midnight and the seconds are 0.
    text::DateParts parts{};
    std::sscanf(moment, "%d-%d-%d %d:%d", &parts.year, &parts.month, &parts.day, &parts.hour,
                &parts.minute);
    DATE date = 0;
    // Prints the text, as a wrong moment would otherwise be hard to find among the many calls.
    EXPECT_TRUE(text::PartsToDate(parts, &date)) << moment;
    return date;
}

RecordsFolder::RecordsFolder() {
    // Registered before anything else, as the business objects created here and by the fillers
    // come from these modules.
    for (const char* module : {"Sappeta.so", "Ravelline.so", "Yarrick.so", "Kinnery.so",
                               "Harrolet.so", "Wharfel.so", "Feldspin.so"})
        folder_.Register(module);
    folder_.CreateDatabase(DatabaseKind::Stat);
    archive = folder_.Open(DatabaseKind::Stat);
    Ibus_UtilitiesCPtr utilities;
    EXPECT_EQ(com::CreateInstance(CLSID_bus_UtilitiesC, utilities), S_OK);
    // Asks the object for the interface the views use to turn money into text. currency keeps its
    // own reference, so the object outlives utilities.
    EXPECT_EQ(utilities.As(currency), S_OK);
}

void RecordsFolder::Sql(const std::string& statement, _Connection* connection) {
    com::Variant affected;
    // Without a connection the statement goes to the archive.
    _ConnectionPtr(connection ? connection : archive.get())
        .Execute(statement, &affected, adCmdText);
}

void RecordsFolder::WriteMachineTypes() {
    profile::ProfileBatch batch;
    // The count must match the number of MachineType sections written below.
    batch.WriteString("MachineType", "Count", "2");
    WriteRecord(batch, "MachineType", "MachineType0", MachineTypeItem{"普通机器", 0});
    // Code 7 at position 1 keeps code and position apart: a lookup by position would not find the
    // name for 7.
    WriteRecord(batch, "MachineType", "MachineType1", MachineTypeItem{"包间", 7});
    ASSERT_TRUE(batch.Commit(folder_.PathOf("corvala.cfg").c_str()));
}

// With no arguments everything goes to the archive. With a business connection alone the goods
// sales go there too.
void RecordsFolder::AddDayOfRecords(_Connection* business, _Connection* sales) {
    _Connection* db = business ? business : archive.get();
    _Connection* goods = sales ? sales : db;
    // Hides the member of the same name, so that the statements below go to db. Those for the
    // goods sales call this->Sql with goods instead.
    const auto Sql = [&](const std::string& statement) { this->Sql(statement, db); };
    const DATE day1 = Ole("2004-05-01 00:00");
    const DATE day2 = Ole("2004-05-02 00:00");

    const auto duties = Make<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    duties.Add(kMorning, kCafe, day1, "早班", Money("500"), Money("200"), Money("100"), Money("20"),
               Money("30"), Money("4"), "张三", Money("480"), db);
    // Counts 500 but leaves 600, the case in which the cash paid in must not turn negative.
    duties.Add(kEvening, kCafe, day1, "中班", Money("600"), Money("600"), Money("0"), Money("0"),
               Money("0"), Money("0"), "李四", Money("500"), db);
    // The counted cash of -1 marks a duty that has not been handed over yet; it is not an amount.
    duties.Add(kOpen, kCafe, day2, "晚班", Money("50"), Money("0"), Money("0"), Money("0"),
               Money("0"), Money("0"), "王五", Money("-1"), db);
    // No record below refers to this duty, which makes it the one with empty lists.
    duties.Add(kQuiet, kCafe, day2, "早班", Money("0"), Money("0"), Money("0"), Money("0"),
               Money("0"), Money("0"), "赵六", Money("0"), db);

    const auto cash = Make<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    // Amounts are kept as texts and go through Money. Type 3 stands for an income that the cash
    // list of a duty leaves out.
    struct Income {
        LONG duty;
        const char* at;
        SHORT type;
        const char* user;
        const char* userType;
        const char* due;
        const char* received;
    } incomes[] = {
        {kMorning, "2004-05-01 09:15", 1, "001", "普通用户", "12.50", "12.50"},
        {kMorning, "2004-05-01 10:05", 1, "002", "普通用户", "10", "9.90"},
        {kMorning, "2004-05-01 10:30", 2, "M0001", "会员", "20", "20"},
        {kMorning, "2004-05-01 10:40", 3, "M0001", "会员", "5", "5"},
        {kMorning, "2004-05-01 11:00", 4, "M0001", "会员", "100", "100"},
        {kMorning, "2004-05-01 11:20", 5, "T0001", "包时间会员", "30", "30"},
        {kMorning, "2004-05-01 11:40", 8, "M0002", "会员", "-10", "-10"},
        {kEvening, "2004-05-01 17:00", 6, "", "", "10", "10"},
        {kEvening, "2004-05-01 18:00", 5, "T0002", "包时间会员", "30", "30"},
        {kOpen, "2004-05-02 01:00", 1, "003", "普通用户", "5", "5"},
    };
    // Among these incomes only those of kOpen fall on the second day, so the duty decides the
    // date.
    for (const Income& i : incomes)
        cash.Add(kCafe, Ole(i.at), i.duty == kOpen ? day2 : day1, i.duty, i.type, i.user,
                 i.userType, Money(i.due), Money(i.received), db);
    // What the desk writes without a user: goods sold at the desk, other income.
    const std::string morning = std::to_string(kMorning);
    // Seventeen digits bring back exactly the same double, so the date in these rows equals the
    // one written by the business objects.
    char day1Text[32];
    std::snprintf(day1Text, sizeof day1Text, "%.17g", day1);
    char at[2][32];
    std::snprintf(at[0], sizeof at[0], "%.17g", Ole("2004-05-01 12:00"));
    std::snprintf(at[1], sizeof at[1], "%.17g", Ole("2004-05-01 12:10"));
    // Written as SQL to store NULL as the user, where the Add calls pass texts. The amounts 100000
    // and 80000 appear in the lists as ￥10.00 and ￥8.00.
    Sql("INSERT INTO BusTab_CashIncome (PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
        "UserType, ResultMoney, FactMoney) VALUES "
        "('一号店', " +
        std::string(at[0]) + ", " + day1Text + ", " + morning +
        ", 6, NULL, NULL, 100000, 100000),"
        "('一号店', " +
        at[1] + ", " + day1Text + ", " + morning + ", 7, NULL, NULL, 80000, 80000)");

    const auto sell = Make<Ibus_SellOPtr>(CLSID_bus_SellO);
    // Unit price, quantity and then the way of payment: 3 x 1.50 = 4.50, the goods amount also
    // booked for user 001 below.
    sell.Add(kCheckOutA, kCafe, kMorning, day1, Ole("2004-05-01 09:15"), "可乐", Money("1.50"), 3,
             1, "冰的", VARIANT_FALSE, goods);
    sell.Add(kCheckOutB, kCafe, kMorning, day1, Ole("2004-05-01 10:05"), "矿泉水", Money("2"), 1, 2,
             "", VARIANT_FALSE, goods);
    // Payment mode 4 has no name of its own, yet the sale counts in the day's goods total.
    sell.Add(0, kCafe, kEvening, day1, Ole("2004-05-01 17:30"), "香烟", Money("5"), 1, 4, "",
             VARIANT_FALSE, goods);
    sell.Add(0, kCafe, kOpen, day2, Ole("2004-05-02 01:10"), "面包", Money("3"), 1, 1, "",
             VARIANT_FALSE, goods);
    this->Sql("UPDATE ComTab_Sell SET Remark = NULL WHERE CommodityName = '矿泉水'", goods);

    const auto rsv = Make<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);
    rsv.Add(kCafe, Ole("2004-05-01 10:05"), day1, kMorning, "M0001", "会员", Money("12.50"), db);
    rsv.Add(kCafe, Ole("2004-05-01 10:06"), day1, kMorning, "M0001", "会员", Money("2"), db);
    rsv.Add(kCafe, Ole("2004-05-02 01:20"), day2, kOpen, "M0003", "会员", Money("1"), db);

    const auto events = Make<Ibus_EventBPtr>(CLSID_bus_EventB);
    events.Add(kCafe, day1, kMorning, Ole("2004-05-01 09:00"), "张三", "停电", "", 2, db);
    events.Add(kCafe, day1, kMorning, Ole("2004-05-01 09:30"), "张三", "打架", "已报警", 3, db);
    Sql("UPDATE BusTab_Event SET Remark = NULL WHERE EventName = '停电'");

    const auto debts = Make<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB);
    debts.Add(kCafe, day1, kMorning, "007", "普通用户", Ole("2004-05-01 08:40"),
              Ole("2004-05-01 09:15"), Money("3.50"), Money("0"), "跑单", db);
    debts.Add(kCafe, day1, kMorning, "008", "普通用户", Ole("2004-05-01 10:00"),
              Ole("2004-05-01 10:30"), Money("1"), Money("0.45"), "", db);
    // The consumption of 1.00, written above, is taken out again and shows as ￥0.00, while the
    // goods amount of 0.45 stays.
    Sql("UPDATE BusTab_BadDebts SET ComputerConsume = NULL, Reason = NULL, EndTm = NULL "
        "WHERE UserID = '008'");

    const auto staff = Make<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB);
    staff.Add(kCafe, day1, kMorning, "S01", Ole("2004-05-01 08:45"), Ole("2004-05-01 09:15"), db);

    const auto users = Make<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB);
    // The amounts fit together: 20.00 paid in advance less 12.50 for use and 4.50 for goods leaves
    // 3.00 to hand back, stored as -3.
    users.Add(kCheckOutA, kCafe, kMorning, day1, "001", "普通用户", "李四", "11",
              "110101198001010011", "某公司", "中国", "常客", Ole("2004-05-01 08:40"), Money("20"),
              Money("0"), Money("0"), Money("12.50"), Money("4.50"), Money("0"), Money("-3"),
              Money("-3"), Ole("2004-05-01 09:15"), db);
    // Here 10.00 - 9.90 leaves 0.10 to hand back, but nothing was actually paid out, so the two
    // change amounts differ.
    users.Add(kCheckOutB, kCafe, kMorning, day1, "002", "普通用户", "", "", "", "", "", "",
              Ole("2004-05-01 09:30"), Money("10"), Money("0"), Money("0"), Money("9.90"),
              Money("0"), Money("0"), Money("-0.10"), Money("0"), Ole("2004-05-01 10:05"), db);
    Sql("UPDATE BusTab_User SET Name = NULL, CertificateType = NULL, CertificateID = NULL, "
        "Company = NULL, Country = NULL, Detail = NULL, RegisterTm = NULL, "
        "AdvPaymentRsv = NULL, ChangeOfRsv = NULL WHERE UserID = '002'");

    const auto history = Make<Ibus_UseHistoryBPtr>(CLSID_bus_UseHistoryB);
    // Three uses without a gap, from 08:40 to 09:15, each with another use mode; mode 3 is one
    // without a name.
    history.Add(kCheckOutA, Ole("2004-05-01 08:40"), Ole("2004-05-01 08:55"), 1, "11", 0,
                "192.168.0.11", db);
    history.Add(kCheckOutA, Ole("2004-05-01 08:55"), Ole("2004-05-01 09:05"), 2, "12", 0, "", db);
    history.Add(kCheckOutA, Ole("2004-05-01 09:05"), Ole("2004-05-01 09:15"), 3, "13", 7,
                "192.168.0.13", db);
    history.Add(kCheckOutB, Ole("2004-05-01 09:30"), Ole("2004-05-01 10:05"), 2, "14", 7,
                "192.168.0.14", db);
    // Gives machine 12 neither type nor address, which the list has to show as empty cells.
    Sql("UPDATE BusTab_UseHistory SET MachineType = NULL, IPAddr = NULL WHERE MachineID = '12'");
}

}  // namespace records_testing
