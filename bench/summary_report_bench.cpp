// The report command's summary of a pub node of a year on an archive made by the database
// tool's library: 730 duties (two a day), each with 20 cash incomes, 5 goods sales and 3
// stored-value consumptions.
//   GatherReportData/indexes:1: the figures gathered duty by duty and the page written, from
//     the duties as the command lists them; counter queries (statements the engine ran in one
//     call: ten per duty) and duties.
//   GatherSummaryFigures/indexes:1: the per-duty queries alone; WriteDutySummary: the page
//     alone, from figures in hand.
//   AggregateQueries/indexes:1: the same seventeen sums by one aggregate query per table over
//     the same duties (cash income grouped by type, goods, stored value; the duties' cash from
//     the recordset in hand), checked equal to the gathered ones; counter queries.
//   Each at indexes:0 as well: the same archive with its DutyID indexes dropped, what the
//   per-duty queries cost without them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

#include "ADODBPtr.h"
#include "GatherReportData.h"
#include "SappetaPtr.h"
#include "YarrickPtr.h"
#include "ado/statement_trace.h"
#include "ado_bench_support.h"
#include "base_testing/scratch_folder.h"
#include "com/activation.h"
#include "com/variant.h"
#include "common_reports/CHtmlReport.h"
#include "database/database.h"

namespace {

constexpr int kDuties = 730;
constexpr LONG kFirstDuty = 1072915200;  // 2004-01-01 08:00 in the cafe's zone
constexpr const char* kPub = "网吧一号";

struct Archive {
    std::shared_ptr<base_testing::ScratchFolder> scratch;
    std::string folder;
    std::string withIndexes;
    std::string withoutIndexes;
    bool ready = false;
};

void Exec(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

void Fill(const std::string& path) {
    database::CreateDatabase(database::DatabaseKind::Stat, path, "");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    Exec(db, "BEGIN");
    sqlite3_stmt* duty = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO BusTab_Duty (DutyID, PubTitle, DutyDate, DutyName, "
                       "CashOnHand, CashRemainToNextDuty, FactCashOnHand, RemainedCashAdvPayment, "
                       "RemainedRsvAdvPayment, CurCashAdvPayment, CurRsvAdvPayment, Principal) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, '张三')",
                       -1, &duty, nullptr);
    sqlite3_stmt* income = nullptr;
    sqlite3_prepare_v2(db, bench::kCashIncomeInsert, -1, &income, nullptr);
    sqlite3_stmt* sale = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ComTab_Sell (CheckOutID, PubTitle, DutyID, DutyDate, DealTm, "
                       "CommodityName, UnitPriceAfterDiscount, Quantity, PaymentMode) VALUES "
                       "(?, ?, ?, ?, ?, '可乐', ?, ?, ?)",
                       -1, &sale, nullptr);
    sqlite3_stmt* rsv = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO BusTab_RsvIncome (PubTitle, Tm, DutyDate, DutyID, UserID, "
                       "UserType, SubMoney) VALUES (?, ?, ?, ?, 'M0001', '会员', ?)",
                       -1, &rsv, nullptr);
    const std::string dayShift = "早班", nightShift = "晚班", type = "普通用户";
    for (int d = 0; d < kDuties; ++d) {
        const LONG id = kFirstDuty + d * 43200;
        const double date = 37987.0 + d * 0.5 + 1.0 / 3;
        sqlite3_bind_int64(duty, 1, id);
        sqlite3_bind_text(duty, 2, kPub, -1, SQLITE_STATIC);
        sqlite3_bind_double(duty, 3, date);
        sqlite3_bind_text(duty, 4, (d % 2 ? nightShift : dayShift).c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(duty, 5, 5000000 + d * 100);
        sqlite3_bind_int64(duty, 6, 1000000 + (d % 7) * 200000);
        sqlite3_bind_int64(duty, 7, 5000000 + d * 100 - (d % 3) * 100);
        sqlite3_step(duty);
        sqlite3_reset(duty);
        for (int i = 0; i < 20; ++i) {
            const std::string user = "A" + std::to_string(10000 + i);
            sqlite3_bind_text(income, 1, kPub, -1, SQLITE_STATIC);
            sqlite3_bind_double(income, 2, date + i * 0.01);
            sqlite3_bind_double(income, 3, date);
            sqlite3_bind_int64(income, 4, id);
            sqlite3_bind_int64(income, 5, 1 + i % 8);
            sqlite3_bind_text(income, 6, user.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(income, 7, type.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(income, 8, 10000 * (1 + i));
            sqlite3_bind_int64(income, 9, 10000 * (1 + i) - (i % 9 == 0 ? 100 : 0));
            sqlite3_step(income);
            sqlite3_reset(income);
        }
        for (int i = 0; i < 5; ++i) {
            sqlite3_bind_int64(sale, 1, id + i);
            sqlite3_bind_text(sale, 2, kPub, -1, SQLITE_STATIC);
            sqlite3_bind_int64(sale, 3, id);
            sqlite3_bind_double(sale, 4, date);
            sqlite3_bind_double(sale, 5, date + i * 0.02);
            sqlite3_bind_int64(sale, 6, 15000 + i * 5000);
            sqlite3_bind_int64(sale, 7, 1 + i % 3);
            sqlite3_bind_int64(sale, 8, i == 4 ? 2 : 1);
            sqlite3_step(sale);
            sqlite3_reset(sale);
        }
        for (int i = 0; i < 3; ++i) {
            sqlite3_bind_text(rsv, 1, kPub, -1, SQLITE_STATIC);
            sqlite3_bind_double(rsv, 2, date + i * 0.03);
            sqlite3_bind_double(rsv, 3, date);
            sqlite3_bind_int64(rsv, 4, id);
            sqlite3_bind_int64(rsv, 5, 25000 + i * 100);
            sqlite3_step(rsv);
            sqlite3_reset(rsv);
        }
    }
    for (sqlite3_stmt* statement : {duty, income, sale, rsv}) sqlite3_finalize(statement);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

const Archive& TheArchive() {
    static Archive archive = [] {
        Archive made;
        made.scratch = std::make_shared<base_testing::ScratchFolder>("nestiva-bench");
        made.folder = made.scratch->Path();
        made.withIndexes = made.folder + "/Stat.mdb";
        made.withoutIndexes = made.folder + "/StatWithoutIndexes.mdb";
        Fill(made.withIndexes);
        Fill(made.withoutIndexes);
        sqlite3* db = nullptr;
        sqlite3_open(made.withoutIndexes.c_str(), &db);
        for (const char* index :
             {"BusTab_CashIncome_DutyID", "ComTab_Sell_DutyID", "BusTab_RsvIncome_DutyID"})
            Exec(db, std::string("DROP INDEX ") + index);
        Exec(db, "ANALYZE");
        sqlite3_close(db);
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

struct Session {
    _ConnectionPtr connection;
    ReportArchive report;
    _RecordsetPtr duties;
};

// The pub node's duties, as the report command lists them.
Session Open(const Archive& archive, bool indexes) {
    Session session;
    session.connection =
        bench::OpenConnection(indexes ? archive.withIndexes : archive.withoutIndexes, false);
    Ibus_UtilitiesCPtr utilities;
    com::CreateInstance(CLSID_bus_UtilitiesC, utilities);
    Ibus_CurrencyCPtr currency;
    utilities.As(currency);
    session.report = {session.connection.get(), currency, archive.folder};
    Ibus_ExchangeDutyBPtr duties;
    com::CreateInstance(CLSID_bus_ExchangeDutyB, duties);
    session.duties = duties.ListByQuery(com::Bstr(kPub), 0, 0, com::Bstr(""), com::Bstr(""), 2,
                                        session.connection.get());
    return session;
}

// Counts the statements the engine runs while it lives.
class QueryCount {
public:
    QueryCount() {
        ado::SetStatementTrace(
            [this](std::string_view, const std::vector<ado::Parameter>&) { ++count_; });
    }
    ~QueryCount() { ado::SetStatementTrace({}); }
    long Count() const { return count_; }

private:
    long count_ = 0;
};

std::string PagePath(const Archive& archive) { return archive.folder + "/网吧一号.htm"; }

void GatherReportDataOfAYear(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive, state.range(0) != 0);
    long queries = 0;
    for (auto _ : state) {
        QueryCount count;
        if (GatherReportData(session.report, kPub, session.duties.get(), PagePath(archive)) != 1)
            return state.SkipWithError("the page was not written");
        queries = count.Count();
    }
    state.counters["queries"] = static_cast<double>(queries);
    state.counters["duties"] = static_cast<double>(session.duties.GetRecordCount());
}
BENCHMARK(GatherReportDataOfAYear)
    ->ArgName("indexes")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void GatherSummaryFiguresOfAYear(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive, state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GatherSummaryFigures(session.duties.get(), session.connection.get()));
    }
}
BENCHMARK(GatherSummaryFiguresOfAYear)
    ->ArgName("indexes")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void WriteDutySummaryOfAYear(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive, true);
    const std::vector<std::string> texts =
        SummaryTexts(GatherSummaryFigures(session.duties.get(), session.connection.get()),
                     session.report.currency);
    for (auto _ : state) {
        CHtmlReport writer(session.report.currency, session.connection.get(), archive.folder);
        if (writer.WriteDutySummary(kPub, session.duties.get(), texts, PagePath(archive)) != 1)
            return state.SkipWithError("the page was not written");
    }
}
BENCHMARK(WriteDutySummaryOfAYear)->Unit(benchmark::kMillisecond);

_RecordsetPtr Query(const Session& session, const std::string& sql) {
    com::Variant affected;
    return session.connection.Execute(com::Bstr(sql), &affected, 1);
}

CY Sum(const FieldsPtr& fields, const char* name) {
    com::Variant value = fields.GetItem(com::Variant::FromUtf8(name)).GetValue();
    if (value.vt == VT_NULL) return CY{0};
    VariantChangeType(&value, &value, 0, VT_CY);
    return value.cyVal;
}

// The seventeen sums as one query per table would give them.
SummaryFigures AggregateFigures(const Session& session) {
    SummaryFigures figures{};
    const std::string duties =
        std::string(" WHERE DutyID IN (SELECT DutyID FROM BusTab_Duty WHERE PubTitle = '") + kPub +
        "')";
    const _RecordsetPtr byType =
        Query(session,
              "SELECT IncomeType, SUM(ResultMoney) AS Due, SUM(FactMoney) AS Received FROM "
              "BusTab_CashIncome" +
                  duties + " GROUP BY IncomeType");
    const std::map<LONG, std::pair<int, int>> slots = {{1, {0, 1}},  {2, {2, 3}},  {4, {-1, 4}},
                                                       {5, {-1, 5}}, {6, {-1, 6}}, {7, {-1, 7}},
                                                       {8, {-1, 8}}};
    for (byType.MoveFirst(); !byType.GetEOF(); byType.MoveNext()) {
        const FieldsPtr fields = byType.GetFields();
        com::Variant type = fields.GetItem(com::Variant::FromUtf8("IncomeType")).GetValue();
        VariantChangeType(&type, &type, 0, VT_I4);
        const CY due = Sum(fields, "Due"), received = Sum(fields, "Received");
        figures[9].int64 += due.int64;
        figures[10].int64 += received.int64;
        if (const auto slot = slots.find(type.lVal); slot != slots.end()) {
            if (slot->second.first >= 0) figures[slot->second.first].int64 += due.int64;
            figures[slot->second.second].int64 += received.int64;
        }
    }
    const _RecordsetPtr goods =
        Query(session,
              "SELECT SUM(Quantity * UnitPriceAfterDiscount) AS Total FROM ComTab_Sell" + duties);
    figures[12] = Sum(goods.GetFields(), "Total");
    const _RecordsetPtr rsv =
        Query(session, "SELECT SUM(SubMoney) AS Total FROM BusTab_RsvIncome" + duties);
    figures[11] = Sum(rsv.GetFields(), "Total");
    const _RecordsetPtr& rows = session.duties;
    for (rows.MoveFirst(); !rows.GetEOF(); rows.MoveNext()) {
        const FieldsPtr fields = rows.GetFields();
        const CY left = Sum(fields, "CashRemainToNextDuty");
        CY counted = Sum(fields, "FactCashOnHand");
        if (counted.int64 < 0) counted.int64 = 0;
        figures[13].int64 += Sum(fields, "CashOnHand").int64;
        figures[14].int64 += counted.int64;
        figures[15].int64 += left.int64;
        if (counted.int64 > left.int64) figures[16].int64 += counted.int64 - left.int64;
    }
    return figures;
}

void AggregateQueries(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive, state.range(0) != 0);
    const SummaryFigures gathered =
        GatherSummaryFigures(session.duties.get(), session.connection.get());
    long queries = 0;
    for (auto _ : state) {
        QueryCount count;
        const SummaryFigures figures = AggregateFigures(session);
        queries = count.Count();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            if (figures[i].int64 != gathered[i].int64)
                return state.SkipWithError("the aggregate sums differ from the gathered ones");
        }
    }
    state.counters["queries"] = static_cast<double>(queries);
}
BENCHMARK(AggregateQueries)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
