// The welcome window: from opening it to its local page loaded and shown, the median over
// the runs after the first; the first run's extra time (starting the web engine) is reported
// apart as engine_start_ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "ClientFolder.h"
#include "selfservice/WelcomeDlg.h"
#include "ui/web_browser.h"
#include "ui_testing/dialog_script.h"
#include "ui_testing/scripted_modal_driver.h"
#include "utility/SysUtility.h"

namespace {

using Clock = std::chrono::steady_clock;

double OpenToLoaded(CSysUtility& utility, ui_testing::ScriptedModalDriver& driver) {
    const auto start = Clock::now();
    Clock::time_point loaded{};
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        auto& dialog = static_cast<CWelcomeDlg&>(s.Dialog());
        bool done = false;
        dialog.Browser()->onDocumentComplete = [&](const std::string&) { done = true; };
        s.WaitUntil([&] { return done; }, 30000);
        loaded = Clock::now();
        s.WaitUntil([&] { return dialog.MayClose(); }, 3000);
        dialog.EndDialog(IDOK);
    });
    CWelcomeDlg(utility).DoModal();
    return std::chrono::duration<double, std::milli>(loaded - start).count();
}

void WelcomeWindowToLoadedPage(benchmark::State& state) {
    ClientFolder folder;
    std::filesystem::create_directories(folder.Path("site"));
    folder.Put("site/welcome.htm",
               "<html><head><title>Welcome</title></head><body><h1>Welcome</h1></body></html>");
    folder.Put("install.cfg", "[Install]\r\nClientKeyText=abcdefghi1234xy\r\nWelcomeSite=file://" +
                                  folder.Path("site") + "\r\n");
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    utility.LoadSettings();
    ui_testing::ScriptedModalDriver driver;
    const double first = OpenToLoaded(utility, driver);
    std::vector<double> runs;
    for (auto _ : state) {
        const double ms = OpenToLoaded(utility, driver);
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(runs.begin(), runs.end());
    const double median = runs.empty() ? 0 : runs[runs.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["engine_start_ms"] = first - median;
    state.counters["engine"] = ui::WebBrowserHasEngine() ? 1 : 0;
}
BENCHMARK(WelcomeWindowToLoadedPage)
    ->Iterations(11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ui::PrepareWebBrowser();
    QApplication application(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
