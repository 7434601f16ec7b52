// Findarr's export of one busy duty (2,000 check-outs of two machine periods each, their cash
// incomes, 500 goods sales) through its command, the file dialog answered, beside the server's
// hand-over export (CServerContext::ExportShift) of the same duty in the same run and folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>
#include <memory>
#include <string>

#include "CDatabaseHolder.h"
#include "CFindarrApp.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CServerContext.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

constexpr LONG kDutyID = 1773450000;  // 2026-03-14 09:00 in Asia/Shanghai

// The duty's rows, made by the database itself from a counter of 2,000 (500 for the sales).
const char* const kBusiness =
    "BEGIN;"
    "INSERT INTO BusTab_Duty VALUES(1773450000,'Lakeside',46095.0,'早班',0,0,0,0,0,0,'张三',"
    "10000);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
    "INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, Name, "
    "RegisterTm, AdvPaymentCash, ComputerConsume, PaymentByCash, FactPaymentByCash, PaymentTm) "
    "SELECT i, 'Lakeside', 1773450000, 46095.0, 'U' || i, '普通用户', '客人', 46095.3, 50000, "
    "30000, 30000, 30000, 46095.4 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
    "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, MachineID, MachineType, "
    "IPAddr) SELECT (i + 1) / 2, 46095.3, 46095.4, 1, 'A01', 0, '192.168.0.1' FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
    "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, UserType, "
    "ResultMoney, FactMoney) SELECT 'Lakeside', 46095.4, 46095.0, 1773450000, 1, 'U' || i, "
    "'普通用户', 30000, 30000 FROM n;"
    "COMMIT;";
const char* const kCommodity =
    "BEGIN;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
    "INSERT INTO ComTab_Sell(CheckOutID, PubTitle, DutyID, DutyDate, DealTm, CommodityName, "
    "UnitPriceAfterDiscount, Quantity, PaymentMode, Remark) SELECT i, 'Lakeside', 1773450000, "
    "46095.0, 46095.35, '可乐', 25000, 1, 1, '' FROM n;"
    "COMMIT;";

struct Program {
    process_testing::InstalledFolder folder;
    std::unique_ptr<CServerContext> server;
    CFindarrDoc document;
    std::unique_ptr<CMainFrame> frame;
    HTREEITEM duty = nullptr;
    Program() {
        timekeeping::FixClock(kDutyID + 86400);
        if (!folder.Execute("Business.mdb", kBusiness) ||
            !folder.Execute("Commodity.mdb", kCommodity))
            std::abort();
        server = std::make_unique<CServerContext>(folder.Path());
        server->Load();
        g_DatabaseHolder.Open(folder.Path());
        if (g_DatabaseHolder.m_bOpen == 0) std::abort();
        frame = std::make_unique<CMainFrame>(document);
        if (frame->OnCreate() != 0) std::abort();
        frame->MainWindow()->resize(1200, 800);
        frame->MainWindow()->show();
        frame->OnInitialUpdate();
        QApplication::processEvents();
        CTreeCtrl& tree = frame->GetLeftView()->GetTreeCtrl();
        if (tree.GetCount() == 0) frame->GetLeftView()->OnFillTree();
        HTREEITEM month = tree.GetRootItem();
        HTREEITEM day = month ? tree.GetChildItem(month) : nullptr;
        duty = day ? tree.GetChildItem(day) : nullptr;
        if (duty == nullptr || static_cast<LONG>(tree.GetItemData(duty)) != kDutyID) std::abort();
        tree.SelectItem(duty);
    }
    ~Program() {
        frame.reset();
        g_DatabaseHolder.Close();
    }
};

std::unique_ptr<Program> theProgram;

Program& TheProgram() {
    if (!theProgram) theProgram = std::make_unique<Program>();
    return *theProgram;
}

void FindarrExportOf2000CheckOuts(benchmark::State& state) {
    Program& p = TheProgram();
    const std::string path = p.folder.PathOf("BackUp/findarr.mdb");
    for (auto _ : state) {
        ui_testing::ScriptedModalDriver driver;
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDOK);
        p.frame->OnExportShift();
        if (p.frame->GetStatusBar()->GetPaneText(0) != "导出数据完成！")
            state.SkipWithError("export failed");
    }
}
BENCHMARK(FindarrExportOf2000CheckOuts)->Unit(benchmark::kMillisecond)->Iterations(3);

void ServerExportShiftOfTheSameDuty(benchmark::State& state) {
    Program& p = TheProgram();
    const std::string path = p.folder.PathOf("BackUp/server.mdb");
    for (auto _ : state)
        if (!p.server->ExportShift(kDutyID, path)) state.SkipWithError("export failed");
}
BENCHMARK(ServerExportShiftOfTheSameDuty)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theProgram.reset();
    return 0;
}
