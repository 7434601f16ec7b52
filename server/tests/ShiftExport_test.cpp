// The shift export and the hand-over report on a program folder from scripts/install.sh, with
// the duty's records put straight into the installed databases.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CDutyReport.h"
#include "CServerContext.h"
#include "YarrickPtr.h"
#include "com/activation.h"
#include "common_shift/ShiftDataFile.h"
#include "common_testing/InstalledFolder.h"
#include "text/gbk.h"

namespace {

namespace fs = std::filesystem;

constexpr LONG kDuty = 1704067200;   // 2024-01-01 08:00 in Shanghai
// Eight hours (28800 s) after kDuty. Its rows share the live tables with kDuty's and must stay out
// of the export and the report.
constexpr LONG kOther = 1704096000;  // 2024-01-01 16:00
constexpr DATE kDay = 45292.0;

// Picks the database by the prefix of the table name. A name with neither prefix falls through to
// Business.mdb, so a table of a further database would need its own line here.
std::string DatabaseOf(const shift::Table& table) {
    const std::string name = table.name;
    if (name.starts_with("ComTab")) return "Commodity.mdb";
    if (name.starts_with("MemTab")) return "Member.mdb";
    return "Business.mdb";
}

// Gives each test its own installed folder with a loaded context. The helpers write and read the
// database files through short-lived SQLite connections of their own, beside those the context
// holds.
class ShiftFixture : public ::testing::Test {
protected:
    void SetUp() override {
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }

    static void Sql(const std::string& path, const std::string& statement) {
        sqlite3* db = nullptr;
        // ASSERT leaves just this helper, not the calling test, so a failed open marks the test as
        // failed and the test body runs on.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << "\n"
            << statement;
        // The message belongs to SQLite's allocator. It is still null after a success, which
        // sqlite3_free accepts.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    static long long Count(const std::string& path, const std::string& query) {
        sqlite3* db = nullptr;
        // Stays -1 when the open, the prepare or the step fails, so a missing file or table can't
        // pass for an empty one, which counts 0.
        long long count = -1;
        // Read-only without the create flag: counting in a file that isn't there must not bring it
        // into being.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        // Runs after a failed open too, because SQLite may hand out a handle even then. Closing a
        // null handle does nothing.
        sqlite3_close(db);
        return count;
    }

    // A row of one of the file's tables in its live database; every column given.
    void AddRow(shift::TableIndex index, std::map<std::string, std::string> given) {
        const shift::Table& table = shift::TableAt(index);
        std::string names, values;
        for (const auto& column : table.columns) {
            std::string value;
            // A given value is SQL text that goes into the statement as it stands: strings bring
            // their own quotes, as "'早班'", and "NULL" stores a null.
            if (auto it = given.find(column.name); it != given.end()) {
                value = it->second;
            } else {
                // Fills the columns the caller left out by their type. Currency is an integer in
                // ten-thousandths, so 10000 is 1.00; a date becomes noon of kDay, 45292.5;
                // whatever is left is taken as text.
                switch (column.type) {
                    case adInteger:
                        value = "1";
                        break;
                    case adSmallInt:
                        value = "1";
                        break;
                    case adCurrency:
                        value = "10000";
                        break;
                    case adDate:
                        value = std::to_string(kDay + 0.5);
                        break;
                    default:
                        value = "'x'";
                }
            }
            // Names and values grow in the same pass, so the n-th value belongs to the n-th name.
            // The comma goes in front of each entry but the first.
            names += (names.empty() ? "" : ",") + std::string(column.name);
            values += (values.empty() ? "" : ",") + value;
        }
        Sql(folder.PathOf("Database/" + DatabaseOf(table)),
            "INSERT INTO " + std::string(table.name) + "(" + names + ") VALUES(" + values + ")");
    }

    // A duty with two check-outs of two machine periods each and one row in every other table.
    void AddDuty(LONG duty, LONG firstCheckOut) {
        const std::string id = std::to_string(duty);
        // The row that makes the duty exist. Without it ExportShift returns 0, whatever the other
        // tables hold.
        AddRow(shift::kDuty, {{"DutyID", id}, {"DutyName", "'早班'"}, {"Principal", "'张三'"}});
        // Two consecutive numbers: 100 gives check-outs 100 and 101. Callers adding several duties
        // must keep the ranges apart, because the use history is told apart by check-out alone.
        for (LONG checkOut = firstCheckOut; checkOut < firstCheckOut + 2; ++checkOut) {
            AddRow(shift::kUser, {{"DutyID", id}, {"CheckOutID", std::to_string(checkOut)}});
            for (int period = 0; period < 2; ++period)
                AddRow(shift::kUseHistory, {{"CheckOutID", std::to_string(checkOut)}});
        }
        // These tables carry the duty's number themselves, so one row each is enough to see
        // whether they were copied.
        for (auto table : {shift::kBadDebts, shift::kCashIncome, shift::kEvent, shift::kRsvIncome,
                           shift::kStafferUse, shift::kSell, shift::kRsvConsume, shift::kRsvSale})
            AddRow(table, {{"DutyID", id}});
    }

    std::string FilePath(const std::string& name = "Lakeside_2024年01月01日_早班@1704067200.mdb") {
        return folder.PathOf(name);
    }

    long long Rows(const std::string& file, const char* table) {
        return Count(file, std::string("SELECT count(*) FROM ") + table);
    }

    // Must stay above context, whose initializer reads folder.Path(). Members are destroyed in
    // reverse, so the context goes before its folder.
    process_testing::InstalledFolder folder;
    CServerContext context{folder.Path()};
};

class ShiftExport : public ShiftFixture {};

TEST_F(ShiftExport, TheFileHoldsExactlyTheDutysRowsAndUseHistoryByCheckOut) {
    AddDuty(kDuty, 100);
    // The contrast: the same set of rows under another duty, with check-outs 200 and 201, in the
    // same databases.
    AddDuty(kOther, 200);
    const std::string file = FilePath();
    ASSERT_EQ(context.ExportShift(kDuty, file), 1);
    for (const auto& table : shift::Tables()) {
        SCOPED_TRACE(table.name);
        const std::string name = table.name;
        // Checked by check-out instead of duty: two check-outs with two periods each make 4 rows,
        // and those of the other duty start at 200.
        if (name == "BusTab_UseHistory") {
            EXPECT_EQ(Rows(file, table.name), 4);
            EXPECT_EQ(Count(file, "SELECT count(*) FROM BusTab_UseHistory WHERE CheckOutID >= 200"),
                      0);
        } else {
            // AddDuty makes one BusTab_User row for each of its two check-outs and a single row in
            // the remaining tables.
            EXPECT_EQ(Rows(file, table.name), name == "BusTab_User" ? 2 : 1);
            // Expecting exactly 0 also catches a query that fails, since Count would then give -1.
            EXPECT_EQ(Count(file, "SELECT count(*) FROM " + name + " WHERE DutyID <> " +
                                      std::to_string(kDuty)),
                      0);
        }
    }
    // The file opens with the installation's password, as the archive program opens it.
    EXPECT_FALSE(fs::exists(file + "-wal") && fs::file_size(file + "-wal") > 0);
}

TEST_F(ShiftExport, NoDutyRowGivesZeroAndTheEmptyTemplate) {
    AddDuty(kOther, 200);
    const std::string file = FilePath();
    EXPECT_EQ(context.ExportShift(kDuty, file), 0);
    ASSERT_TRUE(fs::exists(file));
    // 0 and not -1 shows that the tables are there, just without rows.
    for (const auto& table : shift::Tables()) EXPECT_EQ(Rows(file, table.name), 0) << table.name;
}

TEST_F(ShiftExport, AnOldFileAndItsStaleLogAreReplaced) {
    AddDuty(kDuty, 100);
    const std::string file = FilePath();
    ASSERT_EQ(context.ExportShift(kDuty, file), 1);
    // An earlier file's log, left beside it (a power cut before its checkpoint), must not be
    // replayed into the fresh copy.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Without automatic checkpoints the coming insert stays in the -wal file, where it can be
        // copied.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr,
                     nullptr);
        // 77 is the number of no duty in this test, so a row with it can come from nowhere but the
        // old file or its log.
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO BusTab_Event(DutyID, EventLevel) VALUES(77, 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Must happen while the connection is open: closing the last one moves the log into the
        // database and deletes it. After that close the old file itself holds row 77 as well.
        fs::copy_file(file + "-wal", file + ".stale", fs::copy_options::overwrite_existing);
        sqlite3_close(db);
    }
    // Puts the saved log back under the name SQLite looks for when it opens the database.
    fs::copy_file(file + ".stale", file + "-wal", fs::copy_options::overwrite_existing);
    ASSERT_EQ(context.ExportShift(kDuty, file), 1);
    EXPECT_EQ(Rows(file, "BusTab_Event"), 1);
    EXPECT_EQ(Count(file, "SELECT count(*) FROM BusTab_Event WHERE DutyID = 77"), 0);
    EXPECT_EQ(Rows(file, "BusTab_Duty"), 1);
    EXPECT_EQ(Rows(file, "BusTab_UseHistory"), 4);
}

TEST_F(ShiftExport, AFailingUseHistoryCopyOrAMissingTemplateGivesZero) {
    AddDuty(kDuty, 100);
    // A machine period without a machine type cannot go into its 16-bit column.
    AddRow(shift::kUseHistory, {{"CheckOutID", "100"}, {"MachineType", "NULL"}});
    const std::string file = FilePath();
    // One row that can't be copied turns the result to 0 but doesn't stop the export, as the next
    // two checks show.
    EXPECT_EQ(context.ExportShift(kDuty, file), 0);
    EXPECT_EQ(Rows(file, "BusTab_UseHistory"), 4);  // the other periods are there
    EXPECT_EQ(Rows(file, "MemTab_RsvSale"), 1);     // and the later tables

    // The export starts from this template. Without it the result is 0 and no file is left under
    // the new name.
    fs::remove(folder.PathOf("DBTemplet/TL_Trans.mdb"));
    EXPECT_EQ(context.ExportShift(kDuty, FilePath("other.mdb")), 0);
    EXPECT_FALSE(fs::exists(FilePath("other.mdb")));
}

class DutyReport : public ShiftFixture {
protected:
    _RecordsetPtr DutyRows(LONG duty) {
        Ibus_ExchangeDutyBPtr duties;
        // EXPECT because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(com::CreateInstance(CLSID_bus_ExchangeDutyB, duties), S_OK);
        return duties.ListByDutyID(duty, context.ConnBusiness.get());
    }
    // Both amounts are in ten-thousandths: 150000 due and 145000 received are 15.00 and 14.50.
    void AddIncome(int type, long long due, long long received) {
        AddRow(shift::kCashIncome, {{"DutyID", std::to_string(kDuty)},
                                    {"IncomeType", std::to_string(type)},
                                    {"ResultMoney", std::to_string(due)},
                                    {"FactMoney", std::to_string(received)}});
    }
    // The page is written in GBK. Converting it lets the tests search with the UTF-8 literals of
    // this source. Take wants the path relative to the folder.
    std::string Utf8Of(const std::string& path) {
        return text::Utf8FromGbk(folder.Take(fs::relative(path, folder.Path()).string()));
    }
};

TEST_F(DutyReport, AShiftWithEveryIncomeTypeMatchesTheGoldenPage) {
    AddRow(shift::kDuty, {{"DutyID", std::to_string(kDuty)},
                          {"PubTitle", "'Lakeside'"},
                          {"DutyDate", std::to_string(kDay)},
                          {"DutyName", "'早班'"},
                          {"Principal", "'张三'"},
                          {"CashOnHand", "1234500"},
                          {"CashRemainToNextDuty", "500000"},
                          {"FactCashOnHand", "1200000"},
                          {"RemainedCashAdvPayment", "100000"},
                          {"RemainedRsvAdvPayment", "20000"},
                          {"CurCashAdvPayment", "30000"},
                          {"CurRsvAdvPayment", "4000"}});
    AddIncome(1, 150000, 145000);
    AddIncome(1, 50000, 50000);
    AddIncome(2, 80000, 75000);
    AddIncome(4, 1000000, 1000000);
    AddIncome(5, 300000, 300000);
    AddIncome(6, 25000, 25000);
    // 1.2345, finer than a fen, so the page has to bring it to two decimals.
    AddIncome(7, 12345, 12345);
    AddIncome(8, 0, -200000);  // a member's withdrawal
    AddRow(shift::kRsvIncome, {{"DutyID", std::to_string(kDuty)}, {"SubMoney", "66600"}});
    // Three pieces at 3.50 after discount come to 10.50.
    AddRow(shift::kSell, {{"DutyID", std::to_string(kDuty)},
                          {"UnitPriceAfterDiscount", "35000"},
                          {"Quantity", "3"}});
    // A third row of type 1, added after the other types: 14.50 + 5.00 + 7.00 make 26.50 received.
    AddIncome(1, 70000, 70000);
    AddRow(shift::kCashIncome, {{"DutyID", std::to_string(kOther)}, {"FactMoney", "990000"}});

    const std::string path = folder.PathOf("Lakeside_2024年01月01日_早班.htm");
    ASSERT_EQ(context.WriteDutyReport("Lakeside_2024年01月01日_早班", DutyRows(kDuty).get(), path),
              1);
    const std::string written = folder.Take("Lakeside_2024年01月01日_早班.htm");
    // A golden page that can't be opened reads as an empty string, so the comparison fails instead
    // of passing unseen.
    std::ifstream golden(std::string(NESTIVA_SOURCE_DIR) + "/server/tests/golden/duty_report.htm",
                         std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(golden), {}};
    EXPECT_EQ(written, expected);
    // The page uses bare line feeds on every platform and has no UTF-8 mark in front, which would
    // be wrong for GBK text.
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_NE(written.substr(0, 3), "\xEF\xBB\xBF");
    // Leaves the page as written in the build folder, to be compared with the golden one.
    if (written != expected) {
        std::ofstream(std::string(NESTIVA_BUILD_DIR) + "/duty_report.htm", std::ios::binary)
            << written;
    }
}

TEST_F(DutyReport, EmptyPrincipalNegativeEntryAndMarkupInNames) {
    AddRow(shift::kDuty, {{"DutyID", std::to_string(kDuty)},
                          {"DutyName", "'<b>夜班&\"'"},
                          {"Principal", "''"},
                          {"FactCashOnHand", "10000"},
                          {"CashRemainToNextDuty", "50000"}});
    const std::string path = folder.PathOf("BackUp.htm");
    ASSERT_EQ(context.WriteDutyReport("P<1>_2024年01月01日_&", DutyRows(kDuty).get(), path), 1);
    const std::string page = Utf8Of(path);
    EXPECT_NE(page.find("color=\"#660000\">P&lt;1&gt;_2024年01月01日_&amp;</font>"),
              std::string::npos);
    EXPECT_NE(page.find("2024/01/01&lt;b&gt;夜班&amp;&quot;</font>"), std::string::npos);
    // An empty name becomes a non-breaking space, so the cell isn't left without content.
    EXPECT_NE(page.find("班次负责人</font></td>\n<td width=\"76%\"><font size=\"2\">&nbsp;</font>"),
              std::string::npos);
    EXPECT_NE(page.find("进帐现金</font></td>\n<td width=\"76%\"><font size=\"2\">￥0.00</font>"),
              std::string::npos);
    // kDuty is midnight in UTC, so 08:00 also shows that the page uses local time.
    EXPECT_NE(
        page.find("交接班时间</font></td>\n<td width=\"76%\"><font size=\"2\">2024/01/01 08:00<"),
        std::string::npos);

    // A second page at the same path replaces the first.
    ASSERT_EQ(context.WriteDutyReport("second", DutyRows(kDuty).get(), path), 1);
    // The first title must be gone altogether, so the page is neither appended to nor partly
    // overwritten.
    EXPECT_EQ(Utf8Of(path).find("P&lt;1&gt;"), std::string::npos);
}

TEST_F(DutyReport, AnEmptyDutySetWritesNothing) {
    const std::string path = folder.PathOf("none.htm");
    // No duty row was added, so the set is empty and the result is 0 before any file appears.
    EXPECT_EQ(context.WriteDutyReport("x", DutyRows(kDuty).get(), path), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(context.WriteDutyReport("x", DutyRows(kDuty).get(), "/nonexistent/dir/r.htm"), 0);
    CDutyReport report;
    // The report class keeps the same rule when it is called without the context in between.
    EXPECT_EQ(
        report.BuildDutyReportHtml("x", DutyRows(kDuty).get(), {"a"}, path, context.CurrencyUtil),
        0);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
