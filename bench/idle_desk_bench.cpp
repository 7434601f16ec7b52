// The desk left alone: the main frame on a program folder installed by scripts/install.sh, with
// a duty and 0, 50 or 1,000 accounts on its list, its event loop run for 10 s with nothing to
// do; the CPU the process used in that time, as a share of one core. Beside it the same desk
// with the frame's timers stopped: what the idle updates alone cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>

#include <ctime>
#include <string>

#include "CMainFrame.h"
#include "CNetworkService.h"
#include "DeskAccounts.h"
#include "DeskAtNight.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

constexpr int kIdleMs = 10000;

double ProcessCpuSeconds() {
    std::timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Argument 0: the number of accounts; argument 1: 1 when the frame's timers run.
void IdleDesk(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    const bool timers = state.range(1) != 0;
    process_testing::InstalledFolder folder;
    WriteHourlyPrice(folder);
    ui::SetProgramTitle("Nestiva4 服务版");
    CNetworkService network;
    FrameServices services = network.Services();
    services.CreateListener = nullptr;
    services.CreateReceiver = nullptr;
    CMainFrame frame(folder.Path(), services);
    network.Attach(frame);
    if (frame.OnCreate() != 0) {
        state.SkipWithError("the frame was not created");
        return;
    }
    CServerContext& context = frame.Context();
    SetCurrentDuty(context, "早班", "张三");
    for (int i = 0; i < accounts; ++i)
        OpenNormal(context, "U" + std::to_string(1000 + i),
                   timekeeping::NowDate() - (i % 300) / 1440.0, 0, 2, 20);
    frame.UserListModel().InitUserCharges();
    frame.UserListModel().ShowUserView();
    frame.MainWindow()->resize(1280, 800);
    frame.MainWindow()->show();
    if (!timers) {
        for (UINT_PTR id = 1; id <= 10; ++id) frame.KillTimer(id);
    }
    // The first paint and layout are no idle time.
    for (int i = 0; i < 50; ++i) QApplication::processEvents();
    double share = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
        loop.exec();
        share = (ProcessCpuSeconds() - before) / (kIdleMs / 1000.0);
        state.SetIterationTime(kIdleMs / 1000.0);
    }
    if (frame.UserList()->GetItemCount() != accounts) state.SkipWithError("the list is short");
    state.counters["cpu_percent_of_a_core"] = share * 100;
    frame.SendMessage(WM_CLOSESERVER);
}
BENCHMARK(IdleDesk)
    ->ArgsProduct({{0, 50, 1000}, {1, 0}})
    ->ArgNames({"accounts", "timers"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("TZ", "Asia/Shanghai", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
