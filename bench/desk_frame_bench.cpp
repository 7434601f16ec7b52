// The desk's periodic work on a real program folder: RefreshAllUsers over 1,000 logged-on
// accounts (every text of the list computed), SaveCurrentData of 1,000 accounts, and the
// check-out of all of 200 accounts with the commits each one costs.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "CServerContext.h"
#include "CUserListModel.h"
#include "DeskAccounts.h"
#include "ProgramFolderTest.h"
#include "clock/clock.h"
#include "common_members/CMemberDotRule.h"
#include "common_testing/InstalledFolder.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "ui/list_ctrl.h"
#include "ui/status_bar.h"

namespace {

// A program folder with the list model wired to it, made anew by every benchmark function. The
// model is given plain pointers to the context, rule, status bar and list, so it is declared last
// and destroyed first.
struct Desk {
    process_testing::InstalledFolder folder;
    std::unique_ptr<CServerContext> context;
    std::unique_ptr<CMemberDotRule> rule;
    CListCtrl list;
    CStatusBar statusBar;
    CUserListModel model;
    Desk() {
        PriceTariff tariff;
        tariff.PrecisionDegree = 2;
        tariff.CarryAmount = 5;
        PriceSchemeData scheme;
        scheme.SchemeName = "普通";
        scheme.UnitPrice = CY{30000};
        scheme.MinCharge = CY{10000};
        scheme.MatchItems.push_back(PriceMatchItem{0, "普通用户", 2});
        tariff.Schemes.push_back(scheme);
        // The tariff is written before the context is made and loaded, which is why context is a
        // pointer filled in here and not a direct member. The rule follows Load because it is
        // attached to the context's member connection.
        WritePriceFile(tariff, folder.PathOf("price.cfg"));
        context = std::make_unique<CServerContext>(folder.Path());
        context->Load();
        rule = std::make_unique<CMemberDotRule>(folder.CfgPath());
        rule->Attach(context->ConnMember.get(), context->NetPub);
        statusBar.SetIndicators({0, 61233, 61234, 61235, 61236, 61237});
        model.SetContext(context.get());
        model.SetMemberDotRule(rule.get());
        model.SetStatusBar(&statusBar);
        model.SetListCtrl(&list);
    }
    // Opens count accounts named from "U" + first upwards; a caller that opens more than once
    // passes a new first to keep names apart. Start times spread over 0 to 299 minutes ago: U299
    // began 299 minutes ago, U300 just now.
    void Open(int count, int first = 0) {
        for (int i = first; i < first + count; ++i)
            OpenNormal(*context, "U" + std::to_string(i),
                       timekeeping::NowDate() - (i % 300) / 1440.0, 600, i % 2 ? 1 : 2, 50);
    }
};

void RefreshAllUsersOf1000(benchmark::State& state) {
    // The clock is fixed before any account is opened, so start times and charges are the same in
    // every run.
    timekeeping::FixClock(1773451800);
    Desk desk;
    desk.Open(1000);
    desk.model.InitUserCharges();
    desk.model.ShowUserView();
    for (auto _ : state) {
        // Time moves on before each refresh, so that a pass does not merely repeat the texts of
        // the one before.
        timekeeping::AdvanceClock(60);
        desk.model.RefreshAllUsers();
    }
    // Guards the result: a refresh over a list that lacks the rows would look fast and mean
    // nothing.
    if (desk.list.GetItemCount() != 1000) state.SkipWithError("not 1,000 rows");
    timekeeping::ResetClock();
}
BENCHMARK(RefreshAllUsersOf1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void SaveCurrentDataOf1000(benchmark::State& state) {
    timekeeping::FixClock(1773451800);
    Desk desk;
    desk.Open(1000);
    // The clock stands still and no account changes, so every pass saves the same 1,000 accounts.
    for (auto _ : state) desk.model.SaveCurrentData();
    timekeeping::ResetClock();
}
BENCHMARK(SaveCurrentDataOf1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void CheckOutAllOf200(benchmark::State& state) {
    timekeeping::FixClock(1773451800);
    Desk desk;
    desk.model.ShowUserView();
    long commits = 0, accounts = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The check-out empties the desk, so each pass opens 200 new names: U0 to U199, then U200
        // to U399. The log is created after this, to leave the opening statements out of the
        // count.
        desk.Open(200, 200 * round++);
        testing_support::StatementLog log;
        state.ResumeTiming();
        desk.model.CheckOutAllUsers();
        state.PauseTiming();
        // Outside a transaction every write commits on its own.
        bool inTransaction = false;
        // Counts commits from the statement texts. BEGIN, two INSERTs and COMMIT make one; an
        // UPDATE outside a transaction makes another, so the five statements count as two.
        for (const auto& statement : log.Statements()) {
            const std::string& t = statement.text;
            if (t.rfind("BEGIN", 0) == 0) inTransaction = true;
            if (t.rfind("COMMIT", 0) == 0) {
                inTransaction = false;
                ++commits;
            }
            const bool write =
                t.rfind("INSERT", 0) == 0 || t.rfind("UPDATE", 0) == 0 || t.rfind("DELETE", 0) == 0;
            if (write && !inTransaction) ++commits;
        }
        accounts += 200;
        state.ResumeTiming();
    }
    // A mean over all passes: 1,200 commits for 600 accounts would give 2. Without accounts it is
    // 0, which avoids a division by zero.
    state.counters["commits_per_account"] = accounts ? double(commits) / accounts : 0;
    timekeeping::ResetClock();
}
BENCHMARK(CheckOutAllOf200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

// Both variables are set without overwriting, so a caller's own values stay, and before
// QApplication, which reads the platform when it is built.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
