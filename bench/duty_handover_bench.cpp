// The duty hand-over of a busy shift: 2,000 check-outs of two machine periods each, their cash
// incomes and 500 goods sales. ExportShift (time, and the commits of the shift-data file: the
// writers run without a transaction, so every INSERT commits), WriteDutyReport, and the whole
// hand-over from the click on "执行(&E)" to the closed dialog.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "CServerContext.h"
#include "DutyDialogs.h"
#include "ProgramFolderTest.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "common_testing/InstalledFolder.h"
#include "shell/recording_shell.h"
#include "ui/combo_box.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

constexpr int kCheckOuts = 2000;
constexpr int kSales = 500;
constexpr DATE kDay = 46095.0;  // 2026-03-14

void Sql(const std::string& path, const std::string& statement) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "seed failed: %s\n", error ? error : "");
        std::abort();
    }
    sqlite3_close(db);
}

// The shift's records under the duty number, written in one transaction per database.
void Seed(const process_testing::InstalledFolder& folder, LONG duty, int firstCheckOut,
          bool dutyRow) {
    const std::string id = std::to_string(duty);
    std::string business = "BEGIN;";
    if (dutyRow)
        business += "INSERT INTO BusTab_Duty VALUES(" + id + ",'Lakeside'," + std::to_string(kDay) +
                    ",'早班',0,0,0,0,0,0,'张三',10000);";
    for (int i = 0; i < kCheckOuts; ++i) {
        const std::string c = std::to_string(firstCheckOut + i);
        business +=
            "INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, "
            "UserType, Name, RegisterTm, AdvPaymentCash, ComputerConsume, PaymentByCash, "
            "FactPaymentByCash, PaymentTm) VALUES(" +
            c + ",'Lakeside'," + id + "," + std::to_string(kDay) + ",'U" + c +
            "','普通用户','客人'," + std::to_string(kDay + 0.3) + ",50000,30000,30000,30000," +
            std::to_string(kDay + 0.4) + ");";
        for (int p = 0; p < 2; ++p)
            business +=
                "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, "
                "MachineID, MachineType, IPAddr) VALUES(" +
                c + "," + std::to_string(kDay + 0.3) + "," + std::to_string(kDay + 0.4) +
                ",1,'A01',0,'192.168.0.1');";
        business +=
            "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, "
            "UserID, UserType, ResultMoney, FactMoney) VALUES('Lakeside'," +
            std::to_string(kDay + 0.4) + "," + std::to_string(kDay) + "," + id + ",1,'U" + c +
            "','普通用户',30000,30000);";
    }
    business += "COMMIT;";
    Sql(folder.PathOf("Database/Business.mdb"), business);
    std::string goods = "BEGIN;";
    for (int i = 0; i < kSales; ++i)
        goods +=
            "INSERT INTO ComTab_Sell(CheckOutID, PubTitle, DutyID, DutyDate, DealTm, "
            "CommodityName, UnitPriceAfterDiscount, Quantity, PaymentMode, Remark) VALUES(" +
            std::to_string(firstCheckOut + i) + ",'Lakeside'," + id + "," + std::to_string(kDay) +
            "," + std::to_string(kDay + 0.35) + ",'可乐',25000,1,1,'');";
    goods += "COMMIT;";
    Sql(folder.PathOf("Database/Commodity.mdb"), goods);
}

struct Shift {
    Shift() {
        context.Load();
        Seed(folder, kDutyID, 1, true);
    }
    static constexpr LONG kDutyID = 1773450000;
    process_testing::InstalledFolder folder;
    CServerContext context{folder.Path()};
};

void ExportShiftOf2000CheckOuts(benchmark::State& state) {
    Shift shift;
    const std::string path = shift.folder.PathOf("shift.mdb");
    long inserts = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::StatementLog log;
        state.ResumeTiming();
        if (!shift.context.ExportShift(Shift::kDutyID, path)) state.SkipWithError("export failed");
        state.PauseTiming();
        for (const auto& statement : log.Statements())
            if (statement.text.rfind("INSERT", 0) == 0) ++inserts;
        ++runs;
        state.ResumeTiming();
    }
    // Each INSERT outside a transaction is its own commit.
    state.counters["commits"] = runs ? double(inserts) / runs : 0;
}
BENCHMARK(ExportShiftOf2000CheckOuts)->Unit(benchmark::kMillisecond)->Iterations(3);

void WriteDutyReportOf2000CheckOuts(benchmark::State& state) {
    Shift shift;
    const std::string path = shift.folder.PathOf("report.htm");
    for (auto _ : state) {
        Ibus_ExchangeDutyBPtr duties;
        com::CreateInstance(CLSID_bus_ExchangeDutyB, duties);
        auto rows = duties.ListByDutyID(Shift::kDutyID, shift.context.ConnBusiness.get());
        if (!shift.context.WriteDutyReport("Lakeside_2026年03月14日_早班", rows.get(), path))
            state.SkipWithError("report failed");
    }
}
BENCHMARK(WriteDutyReportOf2000CheckOuts)->Unit(benchmark::kMillisecond)->Iterations(10);

class Panes : public DutyPanes {
public:
    void SetPaneText(int, const std::string&) override {}
};

void HandOverOf2000CheckOuts(benchmark::State& state) {
    timekeeping::FixClock(1773451800);
    process_testing::InstalledFolder folder;
    CServerContext context{folder.Path()};
    context.Load();
    ui_testing::ScriptedModalDriver driver;
    shell::ScopedShell recorder(std::make_shared<shell::RecordingShell>());
    Panes panes;
    int round = 0;
    for (auto _ : state) {
        Seed(folder, context.CurDuty.GetDutyID(), 1 + kCheckOuts * round, false);
        const std::string next = "班" + std::to_string(round);
        const std::string principal = "值班员" + std::to_string(round++);
        double seconds = 0;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            static_cast<CComboBox*>(script.Control(IDC_DUTY_NAME))
                ->setEditText(QString::fromStdString(next));
            static_cast<CComboBox*>(script.Control(IDC_DUTY_PRINCIPAL))
                ->setEditText(QString::fromStdString(principal));
            const auto start = std::chrono::steady_clock::now();
            script.Click(IDC_DUTY_EXECUTE);
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        CExchangeDutyDlg dialog(context, panes);
        if (dialog.DoModal() != IDOK) state.SkipWithError("the hand-over did not close");
        state.SetIterationTime(seconds);
        timekeeping::AdvanceClock(3600);
    }
    timekeeping::ResetClock();
}
BENCHMARK(HandOverOf2000CheckOuts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
