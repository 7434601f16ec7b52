// The charge over an account's use segments in the Control database, read through the
// caller's connection: rows priced together, skipped, or unreadable.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "PriceTestSupport.h"
#include "SappetaPtr.h"
#include "registry/registry.h"

namespace {

// The use-history table as the Control database declares it.
constexpr const char* kUseHistorySchema = R"(
CREATE TABLE CurTab_UseHistory (
    UserID TEXT(12) COLLATE NOCASE,
    UserType TEXT(16) COLLATE NOCASE,
    BeginTm DATETIME,
    EndTm DATETIME,
    UseMode SMALLINT,
    MachineID TEXT(16) COLLATE NOCASE,
    MachineType SMALLINT,
    IPAddr TEXT(16) COLLATE NOCASE,
    CurFlag INTEGER DEFAULT 1);
)";

// One use segment to insert. With endIsNull set, EndTm is stored as NULL and end is ignored.
struct Row {
    const char* userID;
    const char* userType;
    SHORT machineType;
    SHORT useMode;
    DATE begin;
    DATE end;
    bool endIsNull = false;
};

// 8 January 2024 was a Monday; Tuesday below gives the day after, so a segment can run past
// midnight.
DATE Monday(int hour, int minute = 0) { return LocalDate(2024, 1, 8, hour, minute); }
DATE Tuesday(int hour) { return LocalDate(2024, 1, 9, hour); }

// Each test writes Control.mdb through SQLite, loads a tariff, and charges the account through an
// ADO connection to that file, so the query, the column conversions and the pricing run together.
class ChargeInDatabase : public PriceStandardTest {
protected:
    void SetUp() override {
        PriceStandardTest::SetUp();
        // Registers the ADO module in the registry the tests use, so that Connect can create
        // CLSID_Connection. The output is discarded, so a failure reports the command itself.
        const std::string command = std::string(REGSVR_PATH) + " --registry " + registry::Path() +
                                    " " + ADO_MODULE_PATH + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        databasePath_ = PathOf("Control.mdb");
    }

    void MakeDatabase(const std::vector<Row>& rows, bool withTable = true) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(databasePath_.c_str(), &db), SQLITE_OK);
        if (withTable) {
            ASSERT_EQ(sqlite3_exec(db, kUseHistorySchema, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        for (const Row& row : rows) {
            sqlite3_stmt* insert = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db,
                                         "INSERT INTO CurTab_UseHistory(UserID, UserType, BeginTm,"
                                         " EndTm, UseMode, MachineID, MachineType, IPAddr)"
                                         " VALUES(?, ?, ?, ?, ?, '', ?, '')",
                                         -1, &insert, nullptr),
                      SQLITE_OK);
            // Parameters count from 1 and skip MachineID and IPAddr, which are literals in the
            // statement: UseMode is 5 and MachineType 6, the reverse of their order in Row.
            // SQLITE_STATIC makes no copy of the text, so it has to live until the statement is
            // finalized.
            sqlite3_bind_text(insert, 1, row.userID, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, row.userType, -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, row.begin);
            if (row.endIsNull)
                sqlite3_bind_null(insert, 4);
            else
                sqlite3_bind_double(insert, 4, row.end);
            sqlite3_bind_int(insert, 5, row.useMode);
            sqlite3_bind_int(insert, 6, row.machineType);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
        }
        sqlite3_close(db);
    }

    _ConnectionPtr Connect() {
        _ConnectionPtr connection = Create<_Connection>(CLSID_Connection);
        const std::string folder = databasePath_.substr(0, databasePath_.rfind('/'));
        connection.PutConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder +
                                       "\\Control.mdb;Jet OLEDB:Database Password=");
        // Set before Open, so that the recordsets opened on this connection take the client-side
        // cursor.
        connection.PutCursorLocation(adUseClient);
        connection.Open("", "", "", -1);
        return connection;
    }

    // Two schemes: "普通" on machine type 0 and 1, "会员" on machine type 0.
    Ibus_PriceStandardCPtr LoadTwoSchemes(LONGLONG normalMinimum, LONGLONG memberMinimum) {
        PriceTariff tariff;
        tariff.NightBegin = 22;
        tariff.NightEnd = 8;
        // Money counts 1/10,000 of the currency unit: an hour costs 3 under the first scheme and 2
        // under the second.
        PriceSchemeData normal = Scheme("普通", 30000, normalMinimum);
        normal.MatchItems.push_back(PriceMatchItem{1, "普通", 2});
        normal.NightMaxCharge = TenThousandths(150000);
        // From 60 accumulated minutes the time costs half: an hour at 30000 comes to 15000.
        normal.TmSumDiscounts.push_back(TmSumDiscountItem{60, 600, 50});
        tariff.Schemes = {normal, Scheme("会员", 20000, memberMinimum)};
        return LoadTariff(tariff);
    }

    CY Charge(const Ibus_PriceStandardCPtr& standard, const char* userID, HRESULT* status) {
        _ConnectionPtr connection = Connect();
        // Starts at -1, so an expected 0 proves that the call wrote it.
        CY charge{-1};
        *status = standard->CalcComputerConsumeInDB(com::Bstr(userID), connection.get(), &charge);
        return charge;
    }

    std::string databasePath_;
};

// In the first case a minute at each price is worth about 500 and 333, so the minimums decide, and
// the result is the larger one, 20000, not their sum of 30000. In the night case two rows that
// fill one night from 22 to 8 come to 150000 together, the NightMaxCharge of the scheme, not
// 150000 each.
TEST_F(ChargeInDatabase, RowsOfOneAccountArePricedTogether) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        LONGLONG expected;
        LONGLONG normalMinimum = 0, memberMinimum = 0;
    } cases[] = {
        {"HighestMinimumOfTheSchemesMet",
         {{"A1", "普通", 0, 2, Monday(10), Monday(10, 1)},
          {"A1", "会员", 0, 2, Monday(10, 1), Monday(10, 2)}},
         20000,
         10000,
         20000},
        // Half an hour on two machine types of one scheme: an hour counted, half price.
        {"AccumulatedTimeCountsEveryRowOfTheScheme",
         {{"A1", "普通", 0, 2, Monday(10), Monday(10, 30)},
          {"A1", "普通", 1, 2, Monday(10, 30), Monday(11)}},
         15000},
        {"NightPackageCountsAcrossRows",
         {{"A1", "普通", 0, 2, Monday(22), Tuesday(3)},
          {"A1", "普通", 1, 2, Tuesday(3), Tuesday(8)}},
         150000},
        {"RowWithoutMachineTypeIsPricedAsMachineTypeZero",
         {{"A1", "会员", -1, 2, Monday(10), Monday(11)}},
         20000},
        {"RowWithoutSchemeIsSkipped",
         {{"A1", "会员", 7, 2, Monday(9), Monday(10)},
          {"A1", "会员", 0, 2, Monday(10), Monday(11)}},
         20000},
        {"OtherAccountsRowsAreNotCharged",
         {{"B2", "会员", 0, 2, Monday(9), Monday(10)},
          {"A1", "会员", 0, 2, Monday(10), Monday(11)}},
         20000},
        {"NoRowMatchedIsZero", {{"A1", "散客", 0, 2, Monday(10), Monday(11)}}, 0},
        {"NoRowsIsZero", {}, 0},
    };
    for (const Case& c : cases) {
        // The previous case's file has to go first: creating the table in it again would fail.
        std::remove(databasePath_.c_str());
        MakeDatabase(c.rows);
        Ibus_PriceStandardCPtr standard = LoadTwoSchemes(c.normalMinimum, c.memberMinimum);
        HRESULT status = E_FAIL;
        EXPECT_EQ(Charge(standard, "A1", &status).int64, c.expected) << c.name;
        EXPECT_EQ(status, S_OK) << c.name;
    }
}

// The first row alone is worth 20000; the NULL EndTm of the second turns the whole charge to 0
// instead of leaving that part.
TEST_F(ChargeInDatabase, UnreadablePeriodOfAPricedRowFailsWithNoCharge) {
    MakeDatabase(
        {{"A1", "会员", 0, 2, Monday(9), Monday(10)}, {"A1", "会员", 0, 2, Monday(10), 0, true}});
    HRESULT status = S_OK;
    EXPECT_EQ(Charge(LoadTwoSchemes(0, 0), "A1", &status).int64, 0);
    EXPECT_TRUE(FAILED(status));
}

// No scheme matches the first row, so its NULL EndTm is not looked at and the second row's hour is
// charged: 20000.
TEST_F(ChargeInDatabase, UnreadablePeriodOfASkippedRowIsNeverRead) {
    MakeDatabase(
        {{"A1", "散客", 0, 2, Monday(9), 0, true}, {"A1", "会员", 0, 2, Monday(10), Monday(11)}});
    HRESULT status = E_FAIL;
    EXPECT_EQ(Charge(LoadTwoSchemes(0, 0), "A1", &status).int64, 20000);
    EXPECT_EQ(status, S_OK);
}

// The missing table makes List fail with a code that comes from below it, so the test asks only
// for a failure.
TEST_F(ChargeInDatabase, ListingFailureIsReturnedWithNoCharge) {
    MakeDatabase({}, false);  // a database without the table
    HRESULT status = S_OK;
    EXPECT_EQ(Charge(LoadTwoSchemes(0, 0), "A1", &status).int64, 0);
    EXPECT_TRUE(FAILED(status));

    // Without a connection List gives E_POINTER before it makes a command; the charge has already
    // been set to 0 by then.
    CY charge{-1};
    EXPECT_EQ(LoadTwoSchemes(0, 0)->CalcComputerConsumeInDB(com::Bstr("A1"), nullptr, &charge),
              E_POINTER);
    EXPECT_EQ(charge.int64, 0);
}

}  // namespace
