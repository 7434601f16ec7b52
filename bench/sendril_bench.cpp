// Sendril as the desk starts it, process start to end, against a real pure-ftpd on loopback:
// mode 2 with a 20 MB shift-data file beside the FTP layer's PutFile of the same file, and
// mode 1 (it runs every ten minutes beside the desk). Mode 2's time split in the same run: the
// start and end of the process alone (mode 0, which does nothing), and mode 2's work in-process
// (the space check and the send through CFtpSender, its progress window offscreen).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "CFtpSender.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "common_upload/FileSetting.h"
#include "ftp/ftp_connection.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"

namespace {

using namespace std::chrono_literals;

struct Upload {
    Upload() {
        server.Start(10);
        const std::string install = folder.PathOf("install.cfg");
        const std::string host = server.Address() + ":" + std::to_string(server.Port());
        WritePrivateProfileString("Install", "UploadHost", host.c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadUser", server.User().c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadSpaceKB", "1000000", install.c_str());
        WriteUploadPassword(folder.CfgPath(), server.Password());
        folder.Put("CurrentData.dat", std::string(2000, 'c'));
        folder.Put("UserCount.tmp", std::string(48, 'u'));
    }
    int Run(const std::string& line) {
        process_testing::ProgramProcess sendril(folder, "Sendril");
        sendril.messageLog = folder.PathOf("sendril.log");
        sendril.arguments = {line};
        // As the Corvala benchmarks do: "strace -f -tt -o FILE" shows where a run's time goes.
        if (const char* prefix = std::getenv("NESTIVA_BENCH_PREFIX")) {
            std::istringstream words(prefix);
            for (std::string word; words >> word;) sendril.prefix.push_back(word);
        }
        if (!sendril.Start()) return -1;
        return sendril.WaitExit(120s);
    }
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    FtpServer server;
};

Upload& Shared() {
    static Upload upload;
    return upload;
}

const std::string kShift(20 << 20, 's');

void BM_Mode2With20MB(benchmark::State& state) {
    Upload& upload = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        upload.folder.Put("早班@1.mdb", kShift);
        std::filesystem::remove(std::filesystem::path(upload.server.Home()) / "早班@1.mdb");
        state.ResumeTiming();
        if (upload.Run("2" + upload.folder.PathOf("早班@1.mdb")) != 0)
            state.SkipWithError("failed");
    }
}
BENCHMARK(BM_Mode2With20MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mode0(benchmark::State& state) {
    Upload& upload = Shared();
    for (auto _ : state)
        if (upload.Run("0") != 0) state.SkipWithError("failed");
}
BENCHMARK(BM_Mode0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mode2WorkInProcess(benchmark::State& state) {
    Upload& upload = Shared();
    const std::string path = upload.folder.PathOf("早班@2.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        upload.folder.Put("早班@2.mdb", kShift);
        std::filesystem::remove(std::filesystem::path(upload.server.Home()) / "早班@2.mdb");
        state.ResumeTiming();
        CFtpSender sender(upload.folder.Path());
        if (sender.GetRemoteSize() < 0 || sender.SendFile(path) == 0)
            state.SkipWithError("send failed");
    }
}
BENCHMARK(BM_Mode2WorkInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PutFileOf20MB(benchmark::State& state) {
    Upload& upload = Shared();
    upload.folder.Put("plain.mdb", kShift);
    ftp::FtpSettings settings;
    settings.host = upload.server.Address();
    settings.port = upload.server.Port();
    settings.user = upload.server.User();
    settings.password = upload.server.Password();
    for (auto _ : state) {
        ftp::FtpConnection connection(settings);
        if (!connection.PutFile(upload.folder.PathOf("plain.mdb"), "plain.mdb"))
            state.SkipWithError("put failed");
    }
}
BENCHMARK(BM_PutFileOf20MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mode1(benchmark::State& state) {
    Upload& upload = Shared();
    for (auto _ : state)
        if (upload.Run("1网吧") != 0) state.SkipWithError("failed");
}
BENCHMARK(BM_Mode1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
