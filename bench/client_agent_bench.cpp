// The client agent: the real agent from its start to the locked screen against a simulated
// server answering "no customer"; a log-on from OK to the lock bar closed against the bare
// request-22 round trip, against the simulated server and against the real Corvala; and timer 5's
// tick (the system-key lock taken again) over 10,000 ticks, its CPU time and memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>

#include "AgentProcess.h"
#include "agent/AgentMessages.h"
#include "agent/LockBarDlg.h"
#include "base_testing/scratch_folder.h"
#include "base_testing/wait_until.h"
#include "common_net/RequestBodies.h"
#include "common_net/RequestResults.h"
#include "common_testing/CorvalaProcess.h"
#include "res/Resource.h"
#include "system/desktop_hook.h"
#include "system/recorded_calls.h"
#include "system/recording_system.h"
#include "system_testing/x_server.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

using client_testing::AgentProcess;
using client_testing::LoopbackAddress;
using client_testing::SimulatedServer;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void StartToLockedScreen(benchmark::State& state) {
    SimulatedServer server;
    if (!server.Ok()) return state.SkipWithError("no loopback address for the server");
    server.AnswerWith(CmdGetPatch, [](NetPacket&) {});
    server.AnswerWith(CmdGetClientSetting, [](NetPacket&) {});
    server.AnswerWith(CmdGetAutoCloseTm, [](NetPacket&) {});
    server.AnswerWith(CmdRegisterClient, [](NetPacket& p) { p.SetNetInt16(0, 5); });
    std::vector<double> times;
    for (auto _ : state) {
        ClientFolder folder;
        AgentProcess agent(folder, LoopbackAddress(2), server.Address());
        const auto start = Clock::now();
        agent.Start();
        if (!agent.WaitForLog("PC locked", 15000)) return state.SkipWithError("never locked");
        times.push_back(Milliseconds(Clock::now() - start));
        state.SetIterationTime(times.back() / 1000);
        agent.Stop();
    }
    state.counters["median_ms"] = Median(times);
}
BENCHMARK(StartToLockedScreen)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

// The lock with its bar: the log-on dialog filled in; the milliseconds from OK to the bar closed.
double LogOnAtTheBar(CSysUtility& utility, ui_testing::ScriptedModalDriver& driver,
                     const std::string& card, const std::string& password) {
    Clock::time_point pressed;
    driver.OnNextDialog([&](ui_testing::DialogScript& bar) {
        driver.OnNextDialog([&](ui_testing::DialogScript& login) {
            login.Type(IDC_LOGON_CARDNO, card);
            if (!password.empty()) login.Type(IDC_LOGON_PSWD, password);
            pressed = Clock::now();
            login.Click(IDOK);
        });
        bar.Click(IDC_LOCKBAR_LOGON);
    });
    utility.Lock(kLockNothing);
    return Milliseconds(Clock::now() - pressed);
}

void Report(benchmark::State& state, const std::vector<double>& logOn,
            const std::vector<double>& bare) {
    state.counters["logon_ms"] = Median(logOn);
    state.counters["request22_ms"] = Median(bare);
    state.counters["ratio"] = Median(logOn) / std::max(Median(bare), 1e-6);
}

void LogOnAgainstTheRequestRoundTrip(benchmark::State& state) {
    ClientFolder folder;
    SimulatedServer server;
    if (!server.Ok()) return state.SkipWithError("no loopback address for the server");
    server.AnswerWith(CmdLogon, [](NetPacket& p) { p.SetNetInt16(0, 1); });
    pcsystem::ScopedRecordingSystem pc;
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    utility.LoadSettings();
    utility.m_ClientSetting.Server.ServerIPAddr = server.Address();
    ui_testing::ScriptedModalDriver driver;
    std::vector<double> logOn, bare;
    for (auto _ : state) {
        const NetPacket request = PacketOf(CmdLogon, requestbody::Logon{"A0012", ""});
        NetPacket reply;
        auto start = Clock::now();
        utility.RequestServer(request, &reply);
        bare.push_back(Milliseconds(Clock::now() - start));

        logOn.push_back(LogOnAtTheBar(utility, driver, "A0012", ""));
        state.SetIterationTime(logOn.back() / 1000);
    }
    Report(state, logOn, bare);
}
BENCHMARK(LogOnAgainstTheRequestRoundTrip)->Iterations(50)->UseManualTime();

// The same against the real server on loopback: Corvala as a process with a member on file;
// each log-on finds the account open and logs it on at the PC again.
void LogOnAgainstCorvala(benchmark::State& state) {
    ClientFolder folder;
    const std::string pcAddress = LoopbackAddress(2);
    folder.Put("install.cfg", "[Install]\r\nAgentAddress=" + pcAddress + "\r\n");
    process_testing::CorvalaProcess corvala(LoopbackAddress(20), {{"1", pcAddress}});
    if (!corvala.Folder().AddStoredValueMember("M001", "pw"))
        return state.SkipWithError("no member on file");
    if (!corvala.Start()) return state.SkipWithError("the server did not start");
    pcsystem::ScopedRecordingSystem pc;
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    utility.LoadSettings();
    utility.m_ClientSetting.Server.ServerIPAddr = corvala.Address();
    utility.m_ClientSetting.Server.ResponseTimeOut = 5;
    ui_testing::ScriptedModalDriver driver;
    std::vector<double> logOn, bare;
    for (auto _ : state) {
        const NetPacket request = PacketOf(CmdLogon, requestbody::Logon{"M001", "pw"});
        auto start = Clock::now();
        const auto reply = utility.ReplyOf<requestbody::LogonReply>(request);
        if (!reply || reply->Result != logon::LogonInternet)
            return state.SkipWithError("the bare log-on failed");
        bare.push_back(Milliseconds(Clock::now() - start));

        logOn.push_back(LogOnAtTheBar(utility, driver, "M001", "pw"));
        if (utility.m_nClientState != CSysUtility::kNormalUse)
            return state.SkipWithError("the log-on at the bar failed");
        state.SetIterationTime(logOn.back() / 1000);
    }
    Report(state, logOn, bare);
}
BENCHMARK(LogOnAgainstCorvala)->Iterations(50)->UseManualTime();

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Timer 5's body: the screen-saver flag and the key grabs taken again, on an X server of the
// benchmark's own with the real grab back-end.
void KeyLockTick(benchmark::State& state) {
    const base_testing::ScratchFolder xfolder("nestiva-xvfb");
    system_testing::XServer server(system_testing::XServer::Kind::Xvfb, xfolder.Path());
    if (!server.Ok()) return state.SkipWithError(server.Reason().c_str());
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    HHOOK hook = SetWindowsHookEx(
        WH_KEYBOARD_LL, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }, nullptr, 0);
    auto tick = [] {
        SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);
        RetakeKeyboardHook();
    };
    // Warmed up first: the recorder of the facades keeps the last thousand calls.
    for (int i = 0; i < 1000; ++i) tick();
    pcsystem::ClearRecordedCalls();
    const long before = ResidentKilobytes();
    const double cpuBefore = CpuSeconds();
    std::size_t ticks = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            tick();
            if (i % 1000 == 999) pcsystem::ClearRecordedCalls();
        }
        ticks += static_cast<std::size_t>(state.range(0));
    }
    state.counters["cpu_us_per_tick"] = (CpuSeconds() - cpuBefore) * 1e6 / ticks;
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKilobytes() - before);
    if (!hook) state.SkipWithError("the keys could not be grabbed");
    UnhookWindowsHookEx(hook);
    ::unsetenv("DISPLAY");
}
BENCHMARK(KeyLockTick)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
