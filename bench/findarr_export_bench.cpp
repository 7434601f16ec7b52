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
#include "busy_duty.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

constexpr LONG kDutyID = bench::kBusyDutyID;

struct Program {
    process_testing::InstalledFolder folder;
    std::unique_ptr<CServerContext> server;
    CFindarrDoc document;
    std::unique_ptr<CMainFrame> frame;
    HTREEITEM duty = nullptr;
    Program() {
        timekeeping::FixClock(kDutyID + 86400);
        if (!folder.Execute("Business.mdb", bench::kBusyDutyBusiness) ||
            !folder.Execute("Commodity.mdb", bench::kBusyDutyCommodity))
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
