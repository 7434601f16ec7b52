// The online audit on a folder installed by scripts/install.sh, each figure beside its
// reference in the same run:
//   ShiftData/DownloadAndImport: the shift-data file of one busy duty (2,000 check-outs of two
//     machine periods each, their cash incomes, 500 sales) as the server's hand-over exported
//     it, downloaded from a real pure-ftpd on loopback, deleted there and imported as the
//     shift-data page imports it (ledgrane::ImportShiftFile, the tree built again) into an
//     archive of a year (1,095 duties, 109,500 check-outs); counter archive_commits, from
//     Stat.mdb's write-ahead log. Beside ShiftData/ServerExport: CServerContext::ExportShift of
//     the same duty.
//   Occupancy/ShowPub: CRtDataCountPage::ShowPub of a day at the chart's size (144 steps of
//     move and draw) beside Occupancy/DrawOnce: the same day's curve drawn once into a fresh
//     picture of that size.
//   CurrentData/ShowPub: CRtDataCurrentPage::ShowPub of a snapshot of 500 users, to the filled
//     list, beside CurrentData/ReadAndSplit: the same file read and split into its records.
// The clock runs 1,000 times fast, so the import's 3-second pause for the operator is 3 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CDatabaseHolder.h"
#include "CFtpReceiver.h"
#include "CLedgraneApp.h"
#include "CLineChartCtrl.h"
#include "CMainFrame.h"
#include "CRtDataCountPage.h"
#include "CRtDataCurrentPage.h"
#include "CServerContext.h"
#include "ShiftFileImport.h"
#include "busy_duty.h"
#include "clock/clock.h"
#include "common_settings/CurrentDataFile.h"
#include "common_testing/InstalledFolder.h"
#include "common_upload/FileSetting.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"
#include "text/gbk.h"
#include "ui/list_ctrl.h"
#include "ui_testing/scripted_modal_driver.h"
#include "wal_commits.h"

namespace {

namespace fs = std::filesystem;

// A year of three duties a day, 100 check-outs each with one machine period.
const char* const kYear =
    "BEGIN;"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1094) "
    "INSERT INTO BusTab_Duty SELECT 1742000000 + i * 28800, 'Lakeside', 45731 + i / 3, '早班', "
    "0, 0, 0, 0, 0, 0, '张三', 10000 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 109499) "
    "INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, Name, "
    "RegisterTm, AdvPaymentCash, ComputerConsume, PaymentByCash, FactPaymentByCash, PaymentTm) "
    "SELECT 1000000 + i, 'Lakeside', 1742000000 + (i / 100) * 28800, 45731 + i / 300, 'U' || i, "
    "'普通用户', '客人', 45731.3, 50000, 30000, 30000, 30000, 45731.4 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 109499) "
    "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, MachineID, MachineType, "
    "IPAddr) SELECT 1000000 + i, 45731.3, 45731.4, 1, 'A01', 0, '192.168.0.1' FROM n;"
    "COMMIT;";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Audit {
    process_testing::InstalledFolder folder;
    FtpServer upload;
    std::unique_ptr<CServerContext> server;
    std::unique_ptr<CLedgraneApp> app;
    std::string archive, archiveBackup, exported, shiftFile;
    const std::string remote = "早班@" + std::to_string(bench::kBusyDutyID) + ".mdb";

    Audit() {
        upload.Start(10);
        const std::string install = folder.PathOf("install.cfg");
        const std::string host = upload.Address() + ":" + std::to_string(upload.Port());
        WritePrivateProfileString("Install", "UploadHost", host.c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadUser", upload.User().c_str(), install.c_str());
        if (!WriteUploadPassword(folder.CfgPath(), upload.Password())) std::abort();
        if (!folder.Execute("Business.mdb", bench::kBusyDutyBusiness) ||
            !folder.Execute("Commodity.mdb", bench::kBusyDutyCommodity) ||
            !folder.Execute("Stat.mdb", kYear))
            std::abort();
        archive = folder.PathOf("Database/Stat.mdb");
        archiveBackup = folder.PathOf("Stat.year");
        fs::copy_file(archive, archiveBackup, fs::copy_options::overwrite_existing);
        server = std::make_unique<CServerContext>(folder.Path());
        server->Load();
        fs::create_directories(folder.PathOf("BackUp"));
        exported = folder.PathOf("exported.mdb");
        if (!server->ExportShift(bench::kBusyDutyID, exported)) std::abort();
        shiftFile = Bytes(exported);
        app = std::make_unique<CLedgraneApp>(folder.Path());
        if (!app->InitInstance()) std::abort();
        app->Frame()->MainWindow()->resize(1200, 800);
        QApplication::processEvents();
    }
    ~Audit() { upload.Stop(); }

    // The year's archive back, the file on the server again.
    void Fresh() {
        if (g_DatabaseHolder.m_pConn) g_DatabaseHolder.m_pConn.Close();
        g_DatabaseHolder.m_pConn.Reset();
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(archive + suffix);
        fs::copy_file(archiveBackup, archive, fs::copy_options::overwrite_existing);
        g_DatabaseHolder.Open(folder.Path());
        Write((fs::path(upload.Home()) / text::GbkFromUtf8(remote)).string(), shiftFile);
    }
};

// Made once and ended in main, before the application: the frame must not outlive it.
std::unique_ptr<Audit> sharedAudit;

Audit& Shared() {
    if (!sharedAudit) sharedAudit = std::make_unique<Audit>();
    return *sharedAudit;
}

void BM_DownloadAndImport(benchmark::State& state) {
    Audit& audit = Shared();
    long commits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        audit.Fresh();
        ui_testing::ScriptedModalDriver driver;  // nothing is asked: a box would fail
        state.ResumeTiming();
        CFtpReceiver receiver(audit.folder.Path());
        const std::string local = audit.folder.PathOf("BackUp/" + audit.remote);
        if (receiver.Download(audit.remote, local) != 1 || receiver.RemoveFile(audit.remote) != 1)
            state.SkipWithError("download failed");
        CMainFrame& frame = *audit.app->Frame();
        if (ledgrane::ImportShiftFile(local, frame, frame) != ledgrane::FileImport::Imported)
            state.SkipWithError("import failed");
        state.PauseTiming();
        commits = bench::WalCommits(audit.archive);
        state.ResumeTiming();
    }
    state.counters["archive_commits"] = static_cast<double>(commits);
}
BENCHMARK(BM_DownloadAndImport)
    ->Name("ShiftData/DownloadAndImport")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ServerExport(benchmark::State& state) {
    Audit& audit = Shared();
    const std::string path = audit.folder.PathOf("BackUp/server.mdb");
    for (auto _ : state)
        if (!audit.server->ExportShift(bench::kBusyDutyID, path))
            state.SkipWithError("export failed");
}
BENCHMARK(BM_ServerExport)
    ->Name("ShiftData/ServerExport")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The pages on the installed folder, initialised as the sheet does at their first showing.
struct BenchCountPage : CRtDataCountPage {
    BenchCountPage() { OnInitDialog(); }
};
struct BenchCurrentPage : CRtDataCurrentPage {
    BenchCurrentPage() { OnInitDialog(); }
};

// A day of customers: none at night, a wave in the day.
std::uint16_t CountAt(int slot) {
    if (slot < 48) return 0;
    return static_cast<std::uint16_t>(30 + 25 * std::sin(slot / 9.0));
}

void PutDay(Audit& audit) {
    std::string bytes(user_count_file::kSize, '\0');
    for (int slot = 0; slot < 144; ++slot) {
        bytes[4 + 2 * slot] = static_cast<char>(CountAt(slot));
        bytes[5 + 2 * slot] = 0;
    }
    fs::create_directories(audit.folder.PathOf("CurData"));
    Write(audit.folder.PathOf("CurData/Lakeside_" + std::to_string(audit::TodayKey()) + ".tmp"),
          bytes);
}

void BM_OccupancyShowPub(benchmark::State& state) {
    Audit& audit = Shared();
    PutDay(audit);
    BenchCountPage page;
    for (auto _ : state) page.ShowPub("Lakeside");
}
BENCHMARK(BM_OccupancyShowPub)->Name("Occupancy/ShowPub")->Unit(benchmark::kMillisecond);

void BM_OccupancyDrawOnce(benchmark::State& state) {
    for (auto _ : state) {
        QImage picture(CRtDataCountPage::kChartWidth, CRtDataCountPage::kChartHeight,
                       QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), Qt::black);
        painter.fillRect(picture.rect(), QBrush(QColor(0, 128, 0), Qt::CrossPattern));
        painter.setPen(QPen(Qt::white, 1));
        const double top = 60;
        for (int slot = 1; slot < 144; ++slot) {
            const int from = CountAt(slot - 1), to = CountAt(slot);
            if (from == 0 || to == 0) continue;
            painter.drawLine(slot * 4 - 1, int(160 * (top - from) / top), slot * 4 + 3,
                             int(160 * (top - to) / top));
        }
        benchmark::DoNotOptimize(picture.bits());
    }
}
BENCHMARK(BM_OccupancyDrawOnce)->Name("Occupancy/DrawOnce")->Unit(benchmark::kMillisecond);

std::string SnapshotOf500() {
    std::string bytes(4, '\0');
    for (int user = 0; user < 500; ++user) {
        CurrentDataRecord record;
        record.Texts = {
            user % 7 == 0 ? "999" + std::to_string(user) : std::to_string(100000 + user),
            "普通用户",
            "计时",
            "A" + std::to_string(user),
            "已登记",
            "03/14 08:00",
            "1小时30分钟",
            "￥50.00",
            "￥12.50",
            "无"};
        const auto encoded = fields::Encode(record);
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    return bytes;
}

void BM_CurrentShowPub(benchmark::State& state) {
    Audit& audit = Shared();
    fs::create_directories(audit.folder.PathOf("CurData"));
    Write(audit.folder.PathOf("CurData/Lakeside_CurrentData.dat"), SnapshotOf500());
    BenchCurrentPage page;
    for (auto _ : state) {
        page.ShowPub("Lakeside");
        if (page.UserList().GetItemCount() != 500) state.SkipWithError("not shown");
    }
}
BENCHMARK(BM_CurrentShowPub)->Name("CurrentData/ShowPub")->Unit(benchmark::kMillisecond);

void BM_CurrentReadAndSplit(benchmark::State& state) {
    Audit& audit = Shared();
    const std::string path = audit.folder.PathOf("CurData/Lakeside_CurrentData.dat");
    Write(path, SnapshotOf500());
    for (auto _ : state) {
        const auto snapshot = ReadCurrentData(path);
        if (!snapshot || snapshot->users.size() != 500) state.SkipWithError("not read");
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_CurrentReadAndSplit)->Name("CurrentData/ReadAndSplit")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    ::setenv("NESTIVA_CLOCK", "2026-03-15 09:30:00@1000", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedAudit.reset();
    return 0;
}
