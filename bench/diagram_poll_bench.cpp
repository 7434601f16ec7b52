// The layout map's poll of 200 machines against the real Corvala as a process (201 connections,
// each state drawn), beside 201 bare request round trips to it in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "CMainFrame.h"
#include "MachineLayoutRecord.h"
#include "base_testing/scratch_folder.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "profile/private_profile.h"

namespace {

using process_testing::LoopbackAddress;

struct Cafe {
    Cafe() {
        std::vector<process_testing::Machine> machines;
        std::vector<MachineLayoutRecord> placed;
        for (int i = 0; i < 200; ++i) {
            const std::string number = std::to_string(1000 + i);
            machines.push_back(
                {number, "127.60." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250)});
            MachineLayoutRecord record;
            record.MachineID = number;
            record.X = (i % 20) * 50;
            record.Y = (i / 20) * 50;
            record.Width = 40;
            record.Height = 30;
            placed.push_back(record);
        }
        corvala =
            std::make_unique<process_testing::CorvalaProcess>(folder, LoopbackAddress(1), machines);
        corvala->Program().messageLog = folder.PathOf("server.log");
        started = corvala->Start();
        const std::string cfg = map.Path() + "/Diagram.cfg";
        WritePrivateProfileString("IPAddr", "IPAddr", LoopbackAddress(1).c_str(), cfg.c_str());
        WritePrivateProfileString("IPAddr", "LocalIPAddr", LoopbackAddress(20).c_str(),
                                  cfg.c_str());
        std::string error;
        WriteClientsFile(map.Path() + "/Clients.dat", placed, &error);
        frame = std::make_unique<CMainFrame>(map.Path());
        frame->OnCreate();
    }
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    std::unique_ptr<process_testing::CorvalaProcess> corvala;
    base_testing::ScratchFolder map;
    std::unique_ptr<CMainFrame> frame;
    bool started = false;
};

// Made on first use and ended before the application object, which its frame needs.
std::unique_ptr<Cafe> g_cafe;
Cafe& Shared() {
    if (!g_cafe) g_cafe = std::make_unique<Cafe>();
    return *g_cafe;
}

void BM_PollOf200Machines(benchmark::State& state) {
    Cafe& cafe = Shared();
    if (!cafe.started) state.SkipWithError("the server did not start");
    for (auto _ : state) cafe.frame->OnRefresh();
}
BENCHMARK(BM_PollOf200Machines)->Unit(benchmark::kMillisecond);

void BM_201BareRoundTrips(benchmark::State& state) {
    Cafe& cafe = Shared();
    if (!cafe.started) state.SkipWithError("the server did not start");
    for (auto _ : state) {
        for (int i = 0; i < 201; ++i) {
            NetPacket request(i == 0 ? CmdGetMachineCount : CmdGetMachineItem);
            if (i > 0) request.SetNetInt32(0, i - 1);
            benchmark::DoNotOptimize(cafe.corvala->Ask(LoopbackAddress(30), request));
        }
    }
}
BENCHMARK(BM_201BareRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_cafe.reset();
    return 0;
}
