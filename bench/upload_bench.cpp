// The upload-server client against a real pure-ftpd on loopback: a 10 MB download through the
// 255-byte chunk loop and its progress window beside the FTP layer's own GetFile, and a fetch
// of 50 cafes' snapshots (a connection per operation) beside 50 GetFiles on one connection.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <fstream>

#include "CFtpReceiver.h"
#include "common_upload/FileSetting.h"
#include "ftp/ftp_connection.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"

namespace fs = std::filesystem;

namespace {

struct Upload {
    Upload() {
        server.Start(10);
        folder = fs::temp_directory_path() / "upload-bench";
        fs::create_directories(folder);
        const std::string install = (folder / "install.cfg").string();
        const std::string host = server.Address() + ":" + std::to_string(server.Port());
        WritePrivateProfileString("Install", "UploadHost", host.c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadUser", server.User().c_str(), install.c_str());
        WriteUploadPassword((folder / "corvala.cfg").string(), server.Password());
    }
    ~Upload() {
        server.Stop();
        fs::remove_all(folder);
    }
    void Put(const std::string& name, std::size_t size) {
        std::ofstream(fs::path(server.Home()) / name, std::ios::binary) << std::string(size, 'x');
    }
    ftp::FtpSettings Settings() const {
        ftp::FtpSettings settings;
        settings.host = server.Address();
        settings.port = server.Port();
        settings.user = server.User();
        settings.password = server.Password();
        return settings;
    }
    FtpServer server;
    fs::path folder;
};

Upload& Shared() {
    static Upload upload;
    return upload;
}

void BM_DownloadOf10MBThroughTheChunkLoop(benchmark::State& state) {
    Upload& upload = Shared();
    upload.Put("big.mdb", 10 << 20);
    for (auto _ : state) {
        CFtpReceiver receiver(upload.folder.string());
        if (receiver.Download("big.mdb", (upload.folder / "big.mdb").string()) != 1)
            state.SkipWithError("download failed");
    }
}
BENCHMARK(BM_DownloadOf10MBThroughTheChunkLoop)->Unit(benchmark::kMillisecond);

void BM_GetFileOf10MB(benchmark::State& state) {
    Upload& upload = Shared();
    upload.Put("big.mdb", 10 << 20);
    for (auto _ : state) {
        ftp::FtpConnection connection(upload.Settings());
        if (!connection.GetFile("big.mdb", (upload.folder / "plain.mdb").string()))
            state.SkipWithError("get failed");
    }
}
BENCHMARK(BM_GetFileOf10MB)->Unit(benchmark::kMillisecond);

void PutSnapshots(Upload& upload) {
    for (int cafe = 0; cafe < 50; ++cafe)
        upload.Put("cafe" + std::to_string(cafe) + "_CurrentData.dat", 4000);
}

void BM_FetchCurrentDataOf50Cafes(benchmark::State& state) {
    Upload& upload = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        PutSnapshots(upload);
        state.ResumeTiming();
        CFtpReceiver receiver(upload.folder.string());
        if (receiver.FetchCurrentData((upload.folder / "CurData").string()) != 50)
            state.SkipWithError("fetch failed");
    }
    state.counters["connections"] = 1;  // one operation: one connection
}
BENCHMARK(BM_FetchCurrentDataOf50Cafes)->Unit(benchmark::kMillisecond);

void BM_GetFileOf50SnapshotsOnOneConnection(benchmark::State& state) {
    Upload& upload = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        PutSnapshots(upload);
        state.ResumeTiming();
        ftp::FtpConnection connection(upload.Settings());
        for (int cafe = 0; cafe < 50; ++cafe) {
            const std::string name = "cafe" + std::to_string(cafe) + "_CurrentData.dat";
            connection.GetFile(name, (upload.folder / name).string());
            connection.Remove(name);
        }
    }
    state.counters["connections"] = 1;
}
BENCHMARK(BM_GetFileOf50SnapshotsOnOneConnection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
