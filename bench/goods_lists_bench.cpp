// The goods program's lists on a program folder installed by scripts/install.sh (offscreen):
//   SellListFirstFill: the sales list of 100,000 sales filled from a fresh query (its kept
//     result dropped before each fill), beside RawSellWalk: the same rows stepped in sqlite3
//     with the same nine cells read and formatted into texts, in the same run; counter
//     `ratio` (first fill / raw walk; aim within 10).
//   SellListRefill: the same list filled again from its kept result; counters `kept_MB` (heap
//     held by the kept recordset) and `rows_MB` (heap held by the list's rows), from malloc
//     statistics.
//   PurchaseListOf10000: the purchase list of 10,000 purchases of two items each (10,000 total
//     calls of one bus_StockItemO), beside GroupedTotals: the same totals in one grouped query;
//     counter `ratio`; aim under 1 s.
//   StartToMainWindow: CCommodityApp's start on the folder until the main window is shown with
//     its goods list (database and money formatter opened, the password dialog run and
//     answered at once, the frame and the first fill), median of repetitions.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QMainWindow>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "CCommodityApp.h"
#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "CMainView.h"
#include "GoodsIds.h"
#include "common_testing/InstalledFolder.h"
#include "ui/dialog.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double HeapMB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Presses OK in every dialog at once; boxes get their first button.
class OkDriver : public ui::ModalDriver {
public:
    int RunDialog(CDialog& dialog) override {
        return dialog.RunModalLoop([&dialog] { dialog.SendMessage(WM_COMMAND, IDOK, 0); });
    }
    int ShowMessageBox(const ui::MessageBoxRequest&) override { return IDOK; }
    std::optional<std::string> ChooseFile(const ui::FileChoiceRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(const ui::FolderChoiceRequest&) override { return {}; }
};

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "");
        sqlite3_free(error);
    }
}

// One folder for the whole program: 100,000 sales, 10,000 purchases of two items each.
struct Shop {
    process_testing::InstalledFolder folder;
    OkDriver driver;
    ui::ModalDriver* previous = nullptr;
    std::unique_ptr<CCommodityApp> app;
    std::string database;

    Shop() : database(folder.PathOf("Database/Commodity.mdb")) {
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        Exec(db, "BEGIN");
        sqlite3_stmt* sale = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ComTab_Sell (CheckOutID, PubTitle, DutyID, DutyDate, "
                           "DealTm, CommodityName, UnitPriceAfterDiscount, Quantity, PaymentMode, "
                           "Remark) VALUES (?, '网吧', ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &sale, nullptr);
        const char* names[] = {"可乐", "雪碧", "泡面", "香烟", "矿泉水"};
        for (int i = 0; i < 100000; ++i) {
            sqlite3_bind_int(sale, 1, 10000 + i / 3);
            sqlite3_bind_int(sale, 2, 1773400000 + i / 500 * 28800);
            sqlite3_bind_double(sale, 3, 46095.0 + i / 1500);
            sqlite3_bind_double(sale, 4, 46095.0 + i / 1500.0);
            sqlite3_bind_text(sale, 5, names[i % 5], -1, SQLITE_STATIC);
            sqlite3_bind_int64(sale, 6, 25000 + (i % 7) * 5000);
            sqlite3_bind_int(sale, 7, 1 + i % 4);
            sqlite3_bind_int(sale, 8, i % 5);
            if (i % 10 == 0) {
                sqlite3_bind_text(sale, 9, "赠送", -1, SQLITE_STATIC);
            } else {
                sqlite3_bind_null(sale, 9);
            }
            sqlite3_step(sale);
            sqlite3_reset(sale);
        }
        sqlite3_finalize(sale);
        sqlite3_stmt* stock = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ComTab_Stock (StockID, StockDate, Principal, BillID, "
                           "Vender) VALUES (?, ?, '张三', ?, '供应商')",
                           -1, &stock, nullptr);
        sqlite3_stmt* item = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ComTab_StockItem (StockID, CommodityName, Quantity, "
                           "UnitPrice) VALUES (?, ?, ?, ?)",
                           -1, &item, nullptr);
        for (int i = 0; i < 10000; ++i) {
            const int id = 1773400000 + i * 60;
            sqlite3_bind_int(stock, 1, id);
            sqlite3_bind_double(stock, 2, 46095.0 + i / 100.0);
            const std::string bill = "B" + std::to_string(i);
            sqlite3_bind_text(stock, 3, bill.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stock);
            sqlite3_reset(stock);
            for (int line = 0; line < 2; ++line) {
                sqlite3_bind_int(item, 1, id);
                sqlite3_bind_text(item, 2, names[(i + line) % 5], -1, SQLITE_STATIC);
                sqlite3_bind_int(item, 3, 12 + line);
                sqlite3_bind_int64(item, 4, 15000 + line * 2500);
                sqlite3_step(item);
                sqlite3_reset(item);
            }
        }
        sqlite3_finalize(stock);
        sqlite3_finalize(item);
        Exec(db, "COMMIT");
        sqlite3_close(db);
        previous = ui::ModalDriver::Install(&driver);
    }
    ~Shop() {
        Stop();
        ui::ModalDriver::Install(previous);
    }
    bool Start() {
        app = std::make_unique<CCommodityApp>(folder.Path());
        if (!app->InitInstance()) return false;
        QApplication::processEvents();
        return true;
    }
    void Stop() {
        app.reset();
        theHolder.Close();
    }
    CMainFrame& Frame() { return *app->Frame(); }
};

// Made by the first benchmark that needs it, ended before the application.
std::unique_ptr<Shop> theShop;
Shop& TheShop() {
    if (!theShop) theShop = std::make_unique<Shop>();
    return *theShop;
}

Shop& Started(benchmark::State& state) {
    Shop& shop = TheShop();
    if (!shop.app && !shop.Start()) state.SkipWithError("the goods program did not start");
    return shop;
}

// The nine cells of the sales list, as raw text formatting would make them.
std::string Money(sqlite3_int64 units) {
    char text[32];
    std::snprintf(text, sizeof text, "￥%lld.%02lld", units / 10000, (units % 10000) / 100);
    return text;
}

double RawSellWalkSeconds(const std::string& database) {
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT ID, CommodityName, UnitPriceAfterDiscount, Quantity, PaymentMode, "
                       "DealTm, CheckOutID, Remark, DutyID FROM ComTab_Sell",
                       -1, &rows, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const sqlite3_int64 price = sqlite3_column_int64(rows, 2);
        const int quantity = sqlite3_column_int(rows, 3);
        const double moment = sqlite3_column_double(rows, 5);
        const long seconds = static_cast<long>((moment - 25569.0) * 86400.0);
        char when[32];
        std::snprintf(when, sizeof when, "%04ld/%02ld/%02ld %02ld:%02ld", 1970 + seconds / 31557600,
                      (seconds / 2629800) % 12 + 1, (seconds / 86400) % 28 + 1,
                      (seconds / 3600) % 24, (seconds / 60) % 60);
        const char* remark = reinterpret_cast<const char*>(sqlite3_column_text(rows, 7));
        const std::string cells[9] = {reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                                      Money(price),
                                      std::to_string(quantity),
                                      Money(price * quantity),
                                      std::to_string(sqlite3_column_int(rows, 4)),
                                      when,
                                      std::to_string(sqlite3_column_int(rows, 6)),
                                      remark != nullptr ? remark : "",
                                      std::to_string(sqlite3_column_int(rows, 8))};
        for (const std::string& cell : cells) bytes += cell.size();
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
    return Seconds(Clock::now() - start);
}

void SellListFirstFill(benchmark::State& state) {
    Shop& shop = Started(state);
    double fill = 0, raw = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        shop.Frame().MainView()->DropKept(GoodsKind::Sell);
        shop.Frame().MainView()->FillSellList();
        const double seconds = Seconds(Clock::now() - start);
        fill += seconds;
        state.SetIterationTime(seconds);
        state.PauseTiming();
        raw += RawSellWalkSeconds(shop.database);
        state.ResumeTiming();
    }
    if (shop.Frame().MainView()->GetListCtrl().GetItemCount() != 100000)
        state.SkipWithError("not 100,000 rows");
    state.counters["raw_walk_ms"] = raw * 1000 / state.iterations();
    state.counters["ratio"] = raw > 0 ? fill / raw : 0;
}
BENCHMARK(SellListFirstFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void SellListRefill(benchmark::State& state) {
    Shop& shop = Started(state);
    CMainView& view = *shop.Frame().MainView();
    // The memory: the kept result alone, then the rows beside it.
    view.DropKept(GoodsKind::Sell);
    view.FillGoodsList();
    const double before = HeapMB();
    view.FillSellList();
    const double filled = HeapMB();
    view.GetListCtrl().DeleteAllItems();
    const double keptOnly = HeapMB();
    for (auto _ : state) view.FillSellList();
    state.counters["kept_MB"] = keptOnly - before;
    state.counters["rows_MB"] = filled - keptOnly;
}
BENCHMARK(SellListRefill)->Unit(benchmark::kMillisecond)->Iterations(3);

void PurchaseListOf10000(benchmark::State& state) {
    Shop& shop = Started(state);
    double fill = 0, grouped = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        shop.Frame().MainView()->DropKept(GoodsKind::Stock);
        shop.Frame().MainView()->FillPurchaseList();
        const double seconds = Seconds(Clock::now() - start);
        fill += seconds;
        state.SetIterationTime(seconds);
        state.PauseTiming();
        const auto raw = Clock::now();
        sqlite3* db = nullptr;
        sqlite3_open_v2(shop.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* totals = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT StockID, SUM(Quantity * UnitPrice) FROM ComTab_StockItem "
                           "GROUP BY StockID",
                           -1, &totals, nullptr);
        sqlite3_int64 sum = 0;
        while (sqlite3_step(totals) == SQLITE_ROW) sum += sqlite3_column_int64(totals, 1);
        sqlite3_finalize(totals);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
        grouped += Seconds(Clock::now() - raw);
        state.ResumeTiming();
    }
    if (shop.Frame().MainView()->GetListCtrl().GetItemCount() != 10000)
        state.SkipWithError("not 10,000 rows");
    state.counters["grouped_ms"] = grouped * 1000 / state.iterations();
    state.counters["ratio"] = grouped > 0 ? fill / grouped : 0;
}
BENCHMARK(PurchaseListOf10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void StartToMainWindow(benchmark::State& state) {
    Shop& shop = TheShop();
    shop.Stop();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!shop.Start()) {
            state.SkipWithError("the goods program did not start");
            break;
        }
        state.SetIterationTime(Seconds(Clock::now() - start));
        state.PauseTiming();
        shop.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    theShop.reset();
    benchmark::Shutdown();
    return 0;
}
