// Findarr on a folder installed by scripts/install.sh whose Business database holds three years
// of a cafe's duties (2,200 closed, two a day, ten cash incomes each): the tree's fill
// (CLeftView::OnFillTree, about 35,000 nodes) beside the raw walk of the same ListByQuery
// (every record's four fields read, no tree); choosing a day of two duties (its money summary)
// as the operator's click does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <memory>
#include <string>

#include "CDatabaseHolder.h"
#include "CFindarrApp.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_records/RecordFields.h"
#include "common_testing/InstalledFolder.h"
#include "ui/tree_ctrl.h"

namespace {

constexpr int kDuties = 2200;
constexpr std::time_t kFirst = 1704067200;  // 2024-01-01 08:00 in Asia/Shanghai
constexpr std::time_t kStep = 43200;        // two duties a day

std::string OleText(std::time_t moment) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", LocalKeyDate(moment));
    return text;
}

struct Program {
    process_testing::InstalledFolder folder;
    CFindarrDoc document;
    std::unique_ptr<CMainFrame> frame;
    Program() {
        const std::time_t open = kFirst + kDuties * kStep;
        timekeeping::FixClock(open + 3600);
        std::string sql = "BEGIN;DELETE FROM BusTab_Duty;";
        for (int i = 0; i <= kDuties; ++i) {
            const std::time_t id = kFirst + i * kStep;
            const std::string duty = std::to_string(id), date = OleText(id);
            // The last one is the open duty.
            const std::string counted = i == kDuties ? "-10000" : "5000000";
            sql +=
                "INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
                "CashRemainToNextDuty, RemainedCashAdvPayment, RemainedRsvAdvPayment, "
                "CurCashAdvPayment, CurRsvAdvPayment, Principal, FactCashOnHand) VALUES(" +
                duty + ", '', " + date + ", '" + (i % 2 ? "晚班" : "早班") +
                "', 5000000, 500000, 0, 0, 0, 0, '张三', " + counted + ");";
            for (int k = 0; k < 10; ++k)
                sql +=
                    "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, "
                    "IncomeType, UserID, UserType, ResultMoney, FactMoney) VALUES('', " +
                    OleText(id + 600 * (k + 1)) + ", " + date + ", " + duty + ", " +
                    std::to_string(1 + k % 7) + ", '001', '普通用户', 100000, 100000);";
        }
        sql += "COMMIT;";
        if (!folder.Execute("Business.mdb", sql)) std::abort();
        g_DatabaseHolder.Open(folder.Path());
        if (g_DatabaseHolder.m_bOpen == 0) std::abort();
        frame = std::make_unique<CMainFrame>(document);
        if (frame->OnCreate() != 0) std::abort();
        frame->MainWindow()->resize(1200, 800);
        frame->MainWindow()->show();
        frame->OnInitialUpdate();
        QApplication::processEvents();
    }
    ~Program() {
        frame.reset();
        g_DatabaseHolder.Close();
    }
    CTreeCtrl& Tree() const { return frame->GetLeftView()->GetTreeCtrl(); }
};

std::unique_ptr<Program> theProgram;

Program& TheProgram() {
    if (!theProgram) theProgram = std::make_unique<Program>();
    return *theProgram;
}

std::size_t CountNodes(const CTreeCtrl& tree, HTREEITEM first) {
    std::size_t count = 0;
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
        count += 1 + CountNodes(tree, tree.GetChildItem(item));
    return count;
}

void FillTreeOf2200Duties(benchmark::State& state) {
    Program& p = TheProgram();
    for (auto _ : state) {
        state.PauseTiming();
        p.Tree().DeleteAllItems();
        state.ResumeTiming();
        p.frame->GetLeftView()->OnFillTree();
    }
    state.counters["nodes"] = static_cast<double>(CountNodes(p.Tree(), p.Tree().GetRootItem()));
}
BENCHMARK(FillTreeOf2200Duties)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The same listing, each record's four fields read as the fill reads them; no tree.
void RawWalkOfTheSameListing(benchmark::State& state) {
    TheProgram();
    std::size_t closed = 0;
    for (auto _ : state) {
        closed = 0;
        const _RecordsetPtr duties =
            CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                .ListByQuery("", 0, 0, "", "", 2, g_DatabaseHolder.m_pConnBusiness.get());
        if (duties.GetRecordCount() != 0) duties.MoveFirst();
        const records::RecordFields duty(duties,
                                         {"DutyID", "DutyDate", "DutyName", "FactCashOnHand"});
        for (; !duties.GetEOF(); duties.MoveNext()) {
            benchmark::DoNotOptimize(duty.Long(0));
            benchmark::DoNotOptimize(duty.Date(1));
            benchmark::DoNotOptimize(duty.TextOrEmpty(2));
            if (duty.Money(3).int64 != -10000) ++closed;
        }
    }
    state.counters["duties"] = static_cast<double>(closed);
}
BENCHMARK(RawWalkOfTheSameListing)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// A day of the second year: its two duties' money summary, the upper list emptied.
void ChooseADayOfTwoDuties(benchmark::State& state) {
    Program& p = TheProgram();
    if (p.Tree().GetCount() == 0) p.frame->GetLeftView()->OnFillTree();
    CTreeCtrl& tree = p.Tree();
    HTREEITEM month = tree.GetRootItem();
    for (int i = 0; i < 14 && month; ++i) month = tree.GetNextSiblingItem(month);
    HTREEITEM day = month ? tree.GetNextSiblingItem(tree.GetChildItem(month)) : nullptr;
    if (day == nullptr) {
        state.SkipWithError("no day");
        return;
    }
    for (auto _ : state) p.frame->GetLeftView()->OnSelChanged(day, TVC_BYMOUSE);
    state.counters["duties"] = static_cast<double>(CountNodes(tree, tree.GetChildItem(day)) / 15);
}
BENCHMARK(ChooseADayOfTwoDuties)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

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
