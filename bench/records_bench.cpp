// The record lists of the records browser on an archive made by the database tool's library,
// each beside a raw SQLite walk of the same run that reads the same columns and formats the
// same cells:
//   UserInfo/Fill: FillUserInfoList of a duty of 100,000 check-outs (twenty columns) into a
//     list view; UserInfo/Recordset: the listing alone; UserInfo/FieldReads: the listing
//     walked reading the twenty fields and formatting every cell (the rows are what Fill adds
//     on top); UserInfo/RawSqlite: sqlite3 stepping the same rows and formatting the same
//     cells. Counters second_fill_growth_KB and last_fill_growth_KB: heap held after the
//     second and the last fill beyond what the first left (malloc statistics).
//   CashIncome/Fill, /Recordset, /RawSqlite: FillCashIncomeList over 100,000 cash incomes
//     against a raw walk summing by type, likewise.
//   MonthSummary/Fill: FillSummaryList of a month of 300 duties (3,000 business calls) beside
//     MonthSummary/RawGroupedQuery: one grouped query of the same sums, its values formatted.
//   QueryResult/CashIncome/N: the query result dialog of N cash incomes (kind 2) from the
//     listing to the filled list and count line, for the duties of 100,000 and of 50,000;
//     QueryResult/RawSqlite/N: sqlite3 stepping the same rows, formatting the same nine cells
//     and the two sums.
//     QueryResult/RecordsetWalk/N: the same listing walked reading the nine fields, no list.
//   UserInfoResult/Open: the user-details result dialog of 100,000 check-outs, from the listing
//     to the filled list of 22 columns; UserInfoResult/RawSqlite: the raw walk of the same 22
//     fields, formatted.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "ADODBPtr.h"
#include "FeldspinPtr.h"
#include "SappetaPtr.h"
#include "YarrickPtr.h"
#include "ado_bench_support.h"
#include "base_testing/scratch_folder.h"
#include "com/activation.h"
#include "common_codes/CodeTables.h"
#include "common_records/CQueryResultBase.h"
#include "common_records/CUserInfoResultDlg.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordsFrame.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/ReportValues.h"
#include "database/database.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

// The duty number is what separates the data sets in the one database: the queries select by it,
// so these three must differ from each other and from the month's numbers, which start at
// kMonthFirstDuty and rise.
constexpr LONG kUserDuty = 1083371400;
constexpr LONG kCashDuty = 1083400200;
constexpr LONG kHalfCashDuty = 1083429000;
constexpr LONG kMonthFirstDuty = 1086019200;  // 2004-06-01 00:00 +08
// Also the first argument of the QueryResult benchmarks, where CashDutyOf compares against it to
// choose the duty.
constexpr int kRows = 100000;
constexpr int kMonthDuties = 300;

// Used for BEGIN and COMMIT around the filling of the archive; the result code is dropped.
void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The shared pointer holds the scratch folder for as long as the archive lives, since the database
// at path lies inside it. ready stays false until all the modules have been registered, and each
// benchmark looks at it before doing anything else.
struct Archive {
    std::shared_ptr<base_testing::ScratchFolder> scratch;
    std::string folder;
    std::string path;
    bool ready = false;
};

void AddUsers(sqlite3* db) {
    sqlite3_stmt* user = nullptr;
    // The statement is compiled once and rerun for all rows. Its twelve placeholders are numbered
    // from left to right, skipping the columns given as literals: 1 is CheckOutID, 2 DutyID, 3
    // UserID, 4 Name, 5 Detail, 6 RegisterTm, 7 AdvPaymentCash, 8 ComputerConsume, 9
    // ServiceConsume, 10 and 11 the two cash payments, 12 PaymentTm. Turning a literal into a
    // placeholder shifts the numbers after it.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO BusTab_User (CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, "
        "Name, CertificateType, CertificateID, Company, Country, Detail, RegisterTm, "
        "AdvPaymentCash, AdvPaymentRsv, RemainRsvMoney, ComputerConsume, ServiceConsume, "
        "ChangeOfRsv, PaymentByCash, FactPaymentByCash, PaymentTm) VALUES (?, '网吧一号', ?, "
        "38108, ?, '普通用户', ?, '11', '110101198001010011', '某公司', '中国', ?, ?, ?, 0, 0, "
        "?, ?, 0, ?, ?, ?)",
        -1, &user, nullptr);
    for (int row = 0; row < kRows; ++row) {
        const std::string id = "U" + std::to_string(row);
        const std::string name = "张" + std::to_string(row % 1000);
        sqlite3_bind_int64(user, 1, 1000000 + row);
        sqlite3_bind_int64(user, 2, kUserDuty);
        // SQLITE_TRANSIENT makes SQLite take its own copy, as the string lives for this iteration
        // only. The literals below use SQLITE_STATIC, because they outlive the statement.
        sqlite3_bind_text(user, 3, id.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 4, name.data(), -1, SQLITE_TRANSIENT);
        // A third of the rows, 0, 3, 6 and so on, have no detail and no registration, so the walks
        // meet the null branch too. The nulls must be bound explicitly: sqlite3_reset keeps the
        // bindings, and the previous row's values would otherwise be stored again.
        if (row % 3 == 0) {
            sqlite3_bind_null(user, 5);  // no detail
            sqlite3_bind_null(user, 6);  // nor a registration
        } else {
            sqlite3_bind_text(user, 5, "常客", -1, SQLITE_STATIC);
            // The fraction is the time of day: 0.35 is 08:24, and row * 1e-6 spreads the rows over
            // the next 2 hours 24 minutes. PaymentTm starts at 0.4 with the same step, so a user
            // pays 72 minutes after registering.
            sqlite3_bind_double(user, 6, 38108.35 + row * 1e-6);
        }
        // Money is stored as whole numbers of 1/10000, so this runs from 0 to 49.00 and the next
        // from 0 to 18.00 in steps of 0.50.
        sqlite3_bind_int64(user, 7, 10000 * (row % 50));
        sqlite3_bind_int64(user, 8, 5000 * (row % 37));
        sqlite3_bind_int64(user, 9, 100 * (row % 101));
        // Gives 0 down to -0.12, amounts whose whole part is zero, where RawMoney has to write the
        // minus sign itself.
        sqlite3_bind_int64(user, 10, -100 * (row % 13));
        sqlite3_bind_int64(user, 11, -100 * (row % 13));
        sqlite3_bind_double(user, 12, 38108.4 + row * 1e-6);
        sqlite3_step(user);
        // Makes the statement ready for the next row; without the reset its parameters could not
        // be bound again.
        sqlite3_reset(user);
    }
    sqlite3_finalize(user);
}

void AddCashIncome(sqlite3* db, sqlite3_stmt* income, LONG duty, int row, double dutyDate) {
    // The numbers wrap after 5000 rows, so the large duty has 5000 different users, A10000 to
    // A14999, with 20 incomes each.
    const std::string user = "A" + std::to_string(10000 + row % 5000);
    // The nine positions must follow the placeholders of bench::kCashIncomeInsert, which the
    // caller has prepared. The statement stays the caller's, who reuses it for several duties and
    // finalizes it.
    sqlite3_bind_text(income, 1, "网吧一号", -1, SQLITE_STATIC);
    sqlite3_bind_double(income, 2, dutyDate + 0.4 + row * 1e-7);
    sqlite3_bind_double(income, 3, dutyDate);
    sqlite3_bind_int64(income, 4, duty);
    // Cycles through the types 1 to 8, type 3 included, which CashIncomeRaw leaves out of its
    // sums.
    sqlite3_bind_int64(income, 5, 1 + row % 8);
    sqlite3_bind_text(income, 6, user.data(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(income, 7, "普通用户", -1, SQLITE_STATIC);
    sqlite3_bind_int64(income, 8, 10000 * (row % 50));
    // In every ninth row the money received is 0.01 below the money due, so the two totals of a
    // listing differ and a mix-up of the columns would show.
    sqlite3_bind_int64(income, 9, 10000 * (row % 50) - (row % 9 == 0 ? 100 : 0));
    sqlite3_step(income);
    sqlite3_reset(income);
    (void)db;
}

// A duty of 100,000 check-outs, a duty of 100,000 cash incomes, and a month of 300 duties with
// ten cash incomes, three sales and two stored-value consumptions each.
const Archive& TheArchive() {
    // The static is built on the first call and shared by all later ones. The library may call a
    // benchmark function several times while it looks for an iteration count, and the rows must
    // not be inserted again each time. The callers fetch the archive before their loops, so the
    // building is not timed.
    static Archive archive = [] {
        Archive made;
        made.scratch = std::make_shared<base_testing::ScratchFolder>("nestiva-bench");
        made.folder = made.scratch->Path();
        made.path = made.folder + "/Stat.mdb";
        // Has to come before sqlite3_open, which would create an empty file if none were there;
        // the inserts below rely on the tables already existing.
        database::CreateDatabase(database::DatabaseKind::Stat, made.path, "");
        sqlite3* db = nullptr;
        sqlite3_open(made.path.c_str(), &db);
        // One transaction around all the inserts. Without it each insert would be a transaction of
        // its own with its own write to disk, and the filling would take far longer.
        Exec(db, "BEGIN");
        AddUsers(db);
        sqlite3_stmt* income = nullptr;
        sqlite3_prepare_v2(db, bench::kCashIncomeInsert, -1, &income, nullptr);
        for (int row = 0; row < kRows; ++row) AddCashIncome(db, income, kCashDuty, row, 38108);
        // The same row pattern again, half as many and one day later, so the two sizes of the
        // QueryResult benchmarks differ in the number of rows and not in their kind.
        for (int row = 0; row < kRows / 2; ++row)
            AddCashIncome(db, income, kHalfCashDuty, row, 38109);
        sqlite3_stmt* duty = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO BusTab_Duty (DutyID, PubTitle, DutyDate, DutyName, "
                           "CashOnHand, CashRemainToNextDuty, RemainedCashAdvPayment, "
                           "RemainedRsvAdvPayment, CurCashAdvPayment, CurRsvAdvPayment, "
                           "Principal, FactCashOnHand) VALUES (?, '网吧一号', ?, '早班', "
                           "5000000, 2000000, 0, 0, 0, 0, '张三', ?)",
                           -1, &duty, nullptr);
        sqlite3_stmt* sale = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ComTab_Sell (CheckOutID, PubTitle, DutyID, DutyDate, "
                           "DealTm, CommodityName, UnitPriceAfterDiscount, Quantity, "
                           "PaymentMode, Remark) VALUES (0, '网吧一号', ?, ?, ?, '可乐', 15000, "
                           "?, 1, NULL)",
                           -1, &sale, nullptr);
        sqlite3_stmt* rsv = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO BusTab_RsvIncome (PubTitle, Tm, DutyDate, DutyID, "
                           "UserID, UserType, SubMoney) VALUES ('网吧一号', ?, ?, ?, 'M1', "
                           "'会员', ?)",
                           -1, &rsv, nullptr);
        for (int d = 0; d < kMonthDuties; ++d) {
            const LONG id = kMonthFirstDuty + d * 8640;  // three duties a day
            // Integer division puts ten consecutive duties on one date: d = 0 to 9 fall on 38139
            // and d = 299 on 38168, thirty dates in all. The step of 8640 seconds in the line
            // above is likewise a tenth of a day.
            const double date = 38139 + d / 10;          // 2004-06-01 onwards
            sqlite3_bind_int64(duty, 1, id);
            sqlite3_bind_double(duty, 2, date);
            // The counted cash runs from 480.00 to 482.99, against the fixed 500.00 on hand and
            // 200.00 passed on to the next duty.
            sqlite3_bind_int64(duty, 3, 4800000 + d * 100);
            sqlite3_step(duty);
            sqlite3_reset(duty);
            // The row number runs on from duty to duty (duty 2 has rows 20 to 29), so the eight
            // income types are spread evenly over the month: 3000 rows, 375 of each type.
            for (int i = 0; i < 10; ++i) AddCashIncome(db, income, id, d * 10 + i, date);
            // Quantities 1, 2 and 3 at 1.50 come to 9.00 a duty and 2700.00 for the month.
            for (int i = 0; i < 3; ++i) {
                sqlite3_bind_int64(sale, 1, id);
                sqlite3_bind_double(sale, 2, date);
                sqlite3_bind_double(sale, 3, date + 0.5);
                sqlite3_bind_int64(sale, 4, 1 + i);
                sqlite3_step(sale);
                sqlite3_reset(sale);
            }
            // The amounts 12500 and 12501 are 1.25 and 1.2501. The extra 1/10000 is lost in a
            // single cell but adds up over 300 duties, so a sum of rounded values would differ
            // from a rounded sum.
            for (int i = 0; i < 2; ++i) {
                sqlite3_bind_double(rsv, 1, date + 0.5);
                sqlite3_bind_double(rsv, 2, date);
                sqlite3_bind_int64(rsv, 3, id);
                sqlite3_bind_int64(rsv, 4, 12500 + i);
                sqlite3_step(rsv);
                sqlite3_reset(rsv);
            }
        }
        // The statements go before the connection, because sqlite3_close refuses to close one that
        // still has statements open.
        for (sqlite3_stmt* s : {income, duty, sale, rsv}) sqlite3_finalize(s);
        Exec(db, "COMMIT");
        sqlite3_close(db);
        // Registration stops at the first module that fails and leaves ready false; the benchmarks
        // then report themselves skipped instead of failing later when they create an object.
        made.ready = bench::RegisterAdoModule(made.folder) &&
                     bench::RegisterModule(RAVELLINE_MODULE_PATH) &&
                     bench::RegisterModule(YARRICK_MODULE_PATH) &&
                     bench::RegisterModule(WHARFEL_MODULE_PATH) &&
                     bench::RegisterModule(FELDSPIN_MODULE_PATH) &&
                     bench::RegisterModule(SAPPETA_MODULE_PATH);
        return made;
    }();
    return archive;
}

// Stands in for the program's records holder. The business and the sell connection are the same
// one, since the archive keeps both groups of tables in one database. The connections are handed
// out as plain pointers and the currency object by reference, so the holder must outlive the views
// and dialogs that use it; the benchmarks declare it first for that reason.
class BenchHolder : public IRecordsHolder {
public:
    explicit BenchHolder(const Archive& archive)
        : connection_(bench::OpenConnection(archive.path, false)),
          codes_(archive.folder + "/corvala.cfg") {
        // The utilities object is needed only to ask it for its currency interface; currency_
        // holds that interface after the local pointer is gone.
        Ibus_UtilitiesCPtr utilities;
        com::CreateInstance(CLSID_bus_UtilitiesC, utilities);
        utilities.As(currency_);
    }
    _Connection* BusinessConnection() const override { return connection_.get(); }
    _Connection* SellConnection() const override { return connection_.get(); }
    const Ibus_CurrencyCPtr& Currency() const override { return currency_; }
    std::string GetPaymentModeName(std::int32_t code) const override {
        return codes_.GetPaymentModeName(code);
    }
    std::string GetIncomeTypeName(std::int16_t code) const override {
        return codes_.GetIncomeTypeName(code);
    }
    std::string GetUseModeName(std::int16_t code) const override {
        return codes_.GetUseModeName(code);
    }
    std::string GetCertificateTypeName(const std::string& code) const override {
        return codes_.GetCertificateTypeName(code);
    }
    std::string GetMachineTypeName(std::int16_t code) const override {
        return codes_.GetMachineTypeName(code);
    }
    std::string ProgramFolder() const override { return codes_.CfgPath(); }

private:
    _ConnectionPtr connection_;
    Ibus_CurrencyCPtr currency_;
    codes::CodeTables codes_;
};

// Hosts the two views without a window of the program around them. The views receive the frame by
// reference, and lower is what SubView gives out.
class BenchFrame : public IRecordsFrame {
public:
    explicit BenchFrame(const IRecordsHolder& holder) : upper(holder, *this), lower(holder, *this) {
        // The initial updates wait for the constructor body. By then lower and status exist, so a
        // view that calls SubView or SetStatusText during its update finds them constructed.
        upper.OnInitialUpdate();
        lower.OnInitialUpdate();
    }
    // The text is kept instead of shown; CashIncomeFill puts it into its report as the label.
    void SetStatusText(const std::string& text) override { status = text; }
    CViewSub& SubView() override { return lower; }
    SHORT ListMode() const override { return 0; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    CViewMain upper;
    CViewSub lower;
    std::string status;
};

// Counts the bytes in live allocations, not the memory the process holds from the system. What a
// fill frees is therefore not taken for growth, even if malloc keeps it for reuse.
long long HeldBytes() { return static_cast<long long>(mallinfo2().uordblks); }

// Heap held after each fill, against what the first fill (made before the loop) left:
// second_fill_growth_KB after the second fill, last_fill_growth_KB after the last.
class HeldAfterFills {
public:
    // Takes the baseline, so the object has to be made right after the first fill. Made earlier,
    // it would count the list's first rows as growth.
    HeldAfterFills() : first_(HeldBytes()) {}
    void Record() {
        // The difference is always taken from the first fill, not from the one before, so a steady
        // loss per fill adds up in last_. The first Record follows the second fill: with five
        // iterations second_ belongs to fill 2 and last_ to fill 6.
        last_ = HeldBytes() - first_;
        if (fills_++ == 0) second_ = last_;
    }
    void Report(benchmark::State& state) const {
        // With a single iteration the two growth counters are equal. If the second is small and
        // the last large, memory grows with the number of fills; if both are about the same, the
        // growth happened once.
        state.counters["second_fill_growth_KB"] = static_cast<double>(second_) / 1024.0;
        state.counters["last_fill_growth_KB"] = static_cast<double>(last_) / 1024.0;
        state.counters["held_after_first_MB"] = static_cast<double>(first_) / 1e6;
    }

private:
    long long first_;
    long long second_ = 0;
    long long last_ = 0;
    int fills_ = 0;
};

// Cells as the lists show them, made by hand.
std::string RawMoney(long long units) {
    char buffer[40];
    // The division cuts towards zero, so -1234500 gives -123 and cents 45, printed as ￥-123.45.
    // For -100 the whole part is 0 and carries no sign, hence the separate minus: ￥-0.01. Digits
    // beyond the cents are dropped: 12501 gives 1.25.
    const long long whole = units / 10000;
    const long long cents = (units < 0 ? -units : units) % 10000 / 100;
    std::snprintf(buffer, sizeof buffer, "￥%s%lld.%02lld", units < 0 && whole == 0 ? "-" : "",
                  whole, cents);
    return buffer;
}

std::string RawMoment(double date) { return text::FormatDate(date, "%Y/%m/%d %H:%M"); }

std::string RawText(sqlite3_stmt* row, int column) {
    // SQLite returns a null pointer for a NULL column, from which no std::string may be built, so
    // it becomes an empty text. The pointer is valid only until the next step, which is why a copy
    // is returned.
    const unsigned char* text = sqlite3_column_text(row, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

void UserInfoFill(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    BenchFrame frame(holder);
    // The first fill stays outside the loop, so the timed ones replace a list that is already
    // full, and held starts from a filled state.
    frame.upper.FillUserInfoList(kUserDuty);
    HeldAfterFills held;
    for (auto _ : state) {
        frame.upper.FillUserInfoList(kUserDuty);
        // Reading the malloc statistics is no part of a fill, so the clock stands still meanwhile.
        state.PauseTiming();
        held.Record();
        state.ResumeTiming();
    }
    state.counters["rows"] = frame.upper.GetListCtrl().GetItemCount();
    held.Report(state);
}
// The fixed count of five makes the growth counters comparable between runs: a count chosen by the
// library would change how many fills lie behind the last one.
BENCHMARK(UserInfoFill)->Name("UserInfo/Fill")->Unit(benchmark::kMillisecond)->Iterations(5);

void UserInfoRecordset(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    Ibus_UserInfoBPtr users;
    com::CreateInstance(CLSID_bus_UserInfoB, users);
    for (auto _ : state) {
        // The recordset is released at the end of each iteration, so the time covers both opening
        // and letting go of the listing.
        const _RecordsetPtr rows = users.ListByDutyID(kUserDuty, holder.BusinessConnection());
        benchmark::DoNotOptimize(rows.GetRecordCount());
    }
}
BENCHMARK(UserInfoRecordset)->Name("UserInfo/Recordset")->Unit(benchmark::kMillisecond);

void UserInfoFieldReads(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    Ibus_UserInfoBPtr users;
    com::CreateInstance(CLSID_bus_UserInfoB, users);
    // Opened once, before the loop: this benchmark times the reading of the rows, and
    // UserInfoRecordset times the listing.
    const _RecordsetPtr rows = users.ListByDutyID(kUserDuty, holder.BusinessConnection());
    const reports::PageValues values(holder.Currency());
    for (auto _ : state) {
        // The walk below ends behind the last row, so without going back a second iteration would
        // read nothing.
        rows.MoveFirst();
        // The numbers passed to user below are positions in this list: 9 is RegisterTm, 18
        // PaymentTm, 19 DutyID. A name inserted in the middle shifts those after it.
        const records::RecordFields user(rows,
                                         {"CheckOutID",     "UserID",          "UserType",
                                          "Name",           "CertificateType", "CertificateID",
                                          "Company",        "Country",         "Detail",
                                          "RegisterTm",     "AdvPaymentCash",  "AdvPaymentRsv",
                                          "RemainRsvMoney", "ComputerConsume", "ServiceConsume",
                                          "ChangeOfRsv",    "PaymentByCash",   "FactPaymentByCash",
                                          "PaymentTm",      "DutyID"});
        std::size_t bytes = 0;
        for (; !rows.GetEOF(); rows.MoveNext()) {
            // A missing registration reads as 0, which would format as the zero day of OLE dates;
            // the test below turns it into an empty cell.
            const DATE registered = user.DateOrZero(9);
            const std::array<std::string, 20> cells = {
                std::to_string(user.Long(0)),
                user.Text(1),
                user.Text(2),
                user.TextOrEmpty(3),
                holder.GetCertificateTypeName(user.TextOrEmpty(4)),
                user.TextOrEmpty(5),
                user.TextOrEmpty(6),
                user.TextOrEmpty(7),
                user.TextOrEmpty(8),
                registered == 0 ? std::string() : reports::PageValues::Moment(registered),
                values.Money(user.MoneyOrZero(10)),
                values.Money(user.MoneyOrZero(11)),
                values.Money(user.MoneyOrZero(12)),
                values.Money(user.MoneyOrZero(13)),
                values.Money(user.MoneyOrZero(14)),
                values.Money(user.MoneyOrZero(15)),
                values.Money(user.MoneyOrZero(16)),
                values.Money(user.MoneyOrZero(17)),
                reports::PageValues::Moment(user.Date(18)),
                std::to_string(user.Long(19))};
            // Adding up the lengths makes the result depend on each cell, so the compiler cannot
            // leave out the formatting.
            for (const auto& cell : cells) bytes += cell.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(UserInfoFieldReads)->Name("UserInfo/FieldReads")->Unit(benchmark::kMillisecond);

// The user records stepped raw, their cells formatted; withDuty adds the duty's date and the
// cafe, as the user-details result shows them.
void RawUserWalk(benchmark::State& state, bool withDuty) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const codes::CodeTables codes(archive.folder + "/corvala.cfg");
    sqlite3* db = nullptr;
    // This connection belongs to the walk alone and is opened and closed outside the timing.
    sqlite3_open(archive.path.c_str(), &db);
    // The loop reads columns by number, so the order here is fixed. DutyDate and PubTitle stand
    // last, as 20 and 21, which leaves the other numbers the same with or without them.
    const std::string select =
        std::string(
            "SELECT CheckOutID, UserID, UserType, Name, CertificateType, CertificateID, "
            "Company, Country, Detail, RegisterTm, AdvPaymentCash, AdvPaymentRsv, "
            "RemainRsvMoney, ComputerConsume, ServiceConsume, ChangeOfRsv, PaymentByCash, "
            "FactPaymentByCash, PaymentTm, DutyID") +
        (withDuty ? ", DutyDate, PubTitle" : "") + " FROM BusTab_User WHERE DutyID = ?";
    for (auto _ : state) {
        sqlite3_stmt* row = nullptr;
        // Compiled anew in each iteration, because the listing it is measured against also runs
        // its query each time.
        sqlite3_prepare_v2(db, select.c_str(), -1, &row, nullptr);
        sqlite3_bind_int64(row, 1, kUserDuty);
        std::size_t bytes = 0;
        // Declared outside the row loop so the strings can reuse their storage from row to row.
        // Without withDuty the last two stay empty and add nothing to the sum.
        std::array<std::string, 22> cells;
        while (sqlite3_step(row) == SQLITE_ROW) {
            // SQLite gives 0.0 for a NULL column, so the third of the rows without a registration
            // gets an empty cell, as in UserInfoFieldReads.
            const double registered = sqlite3_column_double(row, 9);
            cells[0] = std::to_string(sqlite3_column_int64(row, 0));
            // Column 4 is missing from the list because its code is turned into a name by the code
            // tables in the next line.
            for (int c : {1, 2, 3, 5, 6, 7, 8}) cells[c] = RawText(row, c);
            cells[4] = codes.GetCertificateTypeName(RawText(row, 4));
            cells[9] = registered == 0 ? std::string() : RawMoment(registered);
            for (int c = 10; c < 18; ++c) cells[c] = RawMoney(sqlite3_column_int64(row, c));
            cells[18] = RawMoment(sqlite3_column_double(row, 18));
            cells[19] = std::to_string(sqlite3_column_int64(row, 19));
            if (withDuty) {
                cells[20] = text::FormatDate(sqlite3_column_double(row, 20), "%Y/%m/%d");
                cells[21] = RawText(row, 21);
            }
            for (const auto& cell : cells) bytes += cell.size();
        }
        sqlite3_finalize(row);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}

void UserInfoRaw(benchmark::State& state) { RawUserWalk(state, false); }
BENCHMARK(UserInfoRaw)->Name("UserInfo/RawSqlite")->Unit(benchmark::kMillisecond);

void CashIncomeFill(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    BenchFrame frame(holder);
    // The same scheme as in UserInfoFill: one untimed fill, then the baseline, then the timed
    // ones.
    frame.upper.FillCashIncomeList(kCashDuty);
    HeldAfterFills held;
    for (auto _ : state) {
        frame.upper.FillCashIncomeList(kCashDuty);
        state.PauseTiming();
        held.Record();
        state.ResumeTiming();
    }
    held.Report(state);
    // Shows the status text last set through the frame, so the report carries a trace of what the
    // fill worked out.
    state.SetLabel(frame.status);
}
BENCHMARK(CashIncomeFill)->Name("CashIncome/Fill")->Unit(benchmark::kMillisecond);

void CashIncomeRecordset(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    Ibus_CashIncomeBPtr incomes;
    com::CreateInstance(CLSID_bus_CashIncomeB, incomes);
    for (auto _ : state) {
        // Listing and release are timed together, as in UserInfoRecordset; no field is read.
        const _RecordsetPtr rows = incomes.ListByDutyID(kCashDuty, holder.BusinessConnection());
        benchmark::DoNotOptimize(rows.GetRecordCount());
    }
}
BENCHMARK(CashIncomeRecordset)->Name("CashIncome/Recordset")->Unit(benchmark::kMillisecond);

void CashIncomeRaw(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const codes::CodeTables codes(archive.folder + "/corvala.cfg");
    sqlite3* db = nullptr;
    sqlite3_open(archive.path.c_str(), &db);
    for (auto _ : state) {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT IncomeType, ResultMoney, FactMoney FROM BusTab_CashIncome "
                           "WHERE DutyID = ?",
                           -1, &row, nullptr);
        sqlite3_bind_int64(row, 1, kCashDuty);
        // Indexed directly by income type, hence nine places for the types up to 8; 0 and 3 stay
        // unused. They start at zero in each iteration, so the sums do not carry over.
        std::array<long long, 9> count{}, due{}, received{};
        while (sqlite3_step(row) == SQLITE_ROW) {
            const int type = sqlite3_column_int(row, 0);
            // Keeps the index within the arrays and leaves out type 3. Of the 100,000 rows each
            // type has 12,500, so 87,500 are summed.
            if (type < 1 || type > 8 || type == 3) continue;
            ++count[type];
            due[type] += sqlite3_column_int64(row, 1);
            received[type] += sqlite3_column_int64(row, 2);
        }
        sqlite3_finalize(row);
        std::size_t bytes = 0;
        // The seven types that pass the test above, formatted once after the walk: the rows
        // themselves are only added up, unlike in RawUserWalk, where each row yields its cells.
        for (int type : {1, 2, 4, 5, 7, 6, 8}) {
            bytes += codes.GetIncomeTypeName(static_cast<std::int16_t>(type)).size() +
                     RawMoney(due[type]).size() + RawMoney(received[type]).size() +
                     std::to_string(count[type]).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(CashIncomeRaw)->Name("CashIncome/RawSqlite")->Unit(benchmark::kMillisecond);

void MonthSummaryFill(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    BenchFrame frame(holder);
    Ibus_ExchangeDutyBPtr duties;
    com::CreateInstance(CLSID_bus_ExchangeDutyB, duties);
    for (auto _ : state) {
        // The listing of the duties is timed with the fill. The range runs from 38139 to just
        // under 38170 and so takes in all 300 duties, the last of which is dated 38168.
        const _RecordsetPtr month =
            duties.ListByQuery("", 38139, 38169.99999, "", "", 2, holder.BusinessConnection());
        frame.lower.FillSummaryList(month);
    }
    // Read after the loop, so untimed: one cell of the filled list appears beside the time as a
    // sign that the summary holds values.
    state.SetLabel(frame.lower.GetListCtrl().GetItemText(11, 1));
}
BENCHMARK(MonthSummaryFill)->Name("MonthSummary/Fill")->Unit(benchmark::kMillisecond);

void MonthSummaryRaw(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    sqlite3* db = nullptr;
    sqlite3_open(archive.path.c_str(), &db);
    // Each part of the union returns three columns, padded with 0 where it has one sum. The
    // negative numbers mark the rows that are no income type, since those run from 1 to 8. Total
    // gives 0.0 where Sum would give NULL for no rows. In the last part a FactCashOnHand of -10000
    // counts as 0, and the two-argument MAX keeps a negative difference out: for the first duty
    // 4800000 - 2000000 = 2800000, or 280.00.
    const std::string grouped =
        "WITH m AS (SELECT DutyID, CashOnHand, CashRemainToNextDuty, FactCashOnHand FROM "
        "BusTab_Duty WHERE DutyDate >= 38139 AND DutyDate <= 38169.99999) "
        "SELECT IncomeType, Total(ResultMoney), Total(FactMoney) FROM BusTab_CashIncome WHERE "
        "DutyID IN (SELECT DutyID FROM m) GROUP BY IncomeType "
        "UNION ALL SELECT -1, Total(SubMoney), 0 FROM BusTab_RsvIncome WHERE DutyID IN (SELECT "
        "DutyID FROM m) "
        "UNION ALL SELECT -2, Total(Quantity * UnitPriceAfterDiscount), 0 FROM ComTab_Sell "
        "WHERE DutyID IN (SELECT DutyID FROM m) "
        "UNION ALL SELECT -3, Total(CashOnHand), Total(CashRemainToNextDuty) FROM m "
        "UNION ALL SELECT -4, Total(CASE WHEN FactCashOnHand = -10000 THEN 0 ELSE "
        "FactCashOnHand END), Total(MAX(FactCashOnHand - CashRemainToNextDuty, 0)) FROM m";
    for (auto _ : state) {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, grouped.c_str(), -1, &row, nullptr);
        std::size_t bytes = 0;
        // Twelve rows come back, eight income types and the four marked sums, so nearly all the
        // time goes into SQLite's own summing.
        while (sqlite3_step(row) == SQLITE_ROW) {
            // Total returns a floating-point number even for whole units, so it is cast back
            // before formatting.
            bytes += RawMoney(static_cast<long long>(sqlite3_column_double(row, 1))).size() +
                     RawMoney(static_cast<long long>(sqlite3_column_double(row, 2))).size();
        }
        sqlite3_finalize(row);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(MonthSummaryRaw)->Name("MonthSummary/RawGroupedQuery")->Unit(benchmark::kMillisecond);

// The shared result kinds, opened as the dialog opens: its initialisation fills it.
class BenchResult : public CQueryResultBase {
public:
    // Takes over the recordset by move; the holder is passed on by reference and has to live
    // longer than the dialog.
    BenchResult(SHORT kind, _RecordsetPtr rows, const IRecordsHolder& holder)
        : CQueryResultBase(kind, std::move(rows), holder, false, nullptr) {}
    // Makes the protected initialisation callable, so the list is filled without a modal loop
    // waiting for a user.
    BOOL Open() { return OnInitDialog(); }

protected:
    // This class adds no result kind of its own, so it answers with nothing.
    std::optional<records::ResultText> ListOwnKind(CListCtrl&) override { return std::nullopt; }
};

class BenchUserInfo : public CUserInfoResultDlg {
public:
    using CUserInfoResultDlg::CUserInfoResultDlg;
    // Opens the dialog's initialisation to the benchmark, as in BenchResult.
    BOOL Open() { return OnInitDialog(); }
};

LONG CashDutyOf(const benchmark::State& state) {
    // An argument other than kRows selects the duty of 50,000. A third size therefore needs its
    // own duty in TheArchive and a case here, not just another Arg.
    return state.range(0) == kRows ? kCashDuty : kHalfCashDuty;
}

void QueryResultCashIncome(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    Ibus_CashIncomeBPtr incomes;
    com::CreateInstance(CLSID_bus_CashIncomeB, incomes);
    std::string count;
    for (auto _ : state) {
        // The listing is made inside the timed part, so the figure covers the whole way from the
        // query to the filled dialog.
        auto result = std::make_unique<BenchResult>(
            kResultCashIncome, incomes.ListByDutyID(CashDutyOf(state), holder.BusinessConnection()),
            holder);
        result->Open();
        // Copied out, because the dialog is destroyed before the label is set.
        count = result->GetCountText();
        // The dialog's end is no part of its opening.
        state.PauseTiming();
        // Destroyed here by hand while the clock is stopped; left to the end of the scope, the
        // release of up to 100,000 rows would be timed.
        result.reset();
        state.ResumeTiming();
    }
    state.SetLabel(count);
}
BENCHMARK(QueryResultCashIncome)
    ->Name("QueryResult/CashIncome")
    ->Arg(kRows)
    ->Arg(kRows / 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void QueryResultRecordsetWalk(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    Ibus_CashIncomeBPtr incomes;
    com::CreateInstance(CLSID_bus_CashIncomeB, incomes);
    for (auto _ : state) {
        // A new listing in each iteration starts at its first row, so no MoveFirst is needed here,
        // unlike in UserInfoFieldReads.
        const _RecordsetPtr rows =
            incomes.ListByDutyID(CashDutyOf(state), holder.BusinessConnection());
        const records::RecordFields income(
            rows, {"IncomeType", "ResultMoney", "FactMoney", "Tm", "UserID", "UserType", "DutyID",
                   "DutyDate", "PubTitle"});
        std::size_t bytes = 0;
        for (; !rows.GetEOF(); rows.MoveNext()) {
            // The values are added as they are, without formatting. The sum has no meaning of its
            // own; it makes each of the nine reads count, so none can be optimised away.
            bytes += static_cast<std::size_t>(income.Short(0)) + income.TextOrEmpty(4).size() +
                     income.TextOrEmpty(5).size() + income.TextOrEmpty(8).size() +
                     static_cast<std::size_t>(income.MoneyOrZero(1).int64 +
                                              income.MoneyOrZero(2).int64 + income.Long(6)) +
                     static_cast<std::size_t>(income.Date(3) + income.Date(7));
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(QueryResultRecordsetWalk)
    ->Name("QueryResult/RecordsetWalk")
    ->Arg(kRows)
    ->Arg(kRows / 2)
    ->Unit(benchmark::kMillisecond);

void QueryResultRaw(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const codes::CodeTables codes(archive.folder + "/corvala.cfg");
    sqlite3* db = nullptr;
    sqlite3_open(archive.path.c_str(), &db);
    for (auto _ : state) {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT IncomeType, ResultMoney, FactMoney, Tm, UserID, UserType, "
                           "DutyID, DutyDate, PubTitle FROM BusTab_CashIncome WHERE DutyID = ?",
                           -1, &row, nullptr);
        // Chooses the duty as the dialog benchmark does, so equal arguments mean the same rows.
        sqlite3_bind_int64(row, 1, CashDutyOf(state));
        long long due = 0, received = 0;
        std::size_t bytes = 0;
        std::array<std::string, 9> cells;
        while (sqlite3_step(row) == SQLITE_ROW) {
            // The cells follow the order of the SELECT; money, dates and the type code are
            // formatted as the list would show them, the texts are copied.
            cells = {codes.GetIncomeTypeName(static_cast<std::int16_t>(sqlite3_column_int(row, 0))),
                     RawMoney(sqlite3_column_int64(row, 1)),
                     RawMoney(sqlite3_column_int64(row, 2)),
                     RawMoment(sqlite3_column_double(row, 3)),
                     RawText(row, 4),
                     RawText(row, 5),
                     std::to_string(sqlite3_column_int64(row, 6)),
                     text::FormatDate(sqlite3_column_double(row, 7), "%Y/%m/%d"),
                     RawText(row, 8)};
            // The sums are kept in whole units and formatted once after the walk, so the cutting
            // to cents happens once per total and not once per row.
            due += sqlite3_column_int64(row, 1);
            received += sqlite3_column_int64(row, 2);
            for (const auto& cell : cells) bytes += cell.size();
        }
        sqlite3_finalize(row);
        bytes += RawMoney(due).size() + RawMoney(received).size();
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(QueryResultRaw)
    ->Name("QueryResult/RawSqlite")
    ->Arg(kRows)
    ->Arg(kRows / 2)
    ->Unit(benchmark::kMillisecond);

void UserInfoResultOpen(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    BenchHolder holder(archive);
    Ibus_UserInfoBPtr users;
    com::CreateInstance(CLSID_bus_UserInfoB, users);
    int rows = 0;
    for (auto _ : state) {
        auto result = std::make_unique<BenchUserInfo>(
            users.ListByDutyID(kUserDuty, holder.BusinessConnection()), holder, true);
        result->Open();
        // The count is taken while the dialog still exists; it is reported after the loop as a
        // check on how many rows the list received.
        rows = result->GetUserList().GetItemCount();
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(UserInfoResultOpen)
    ->Name("UserInfoResult/Open")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Passing true adds DutyDate and PubTitle to the twenty columns, which makes the 22 of the
// user-details result.
void UserInfoResultRaw(benchmark::State& state) { RawUserWalk(state, true); }
BENCHMARK(UserInfoResultRaw)->Name("UserInfoResult/RawSqlite")->Unit(benchmark::kMillisecond);

}  // namespace
