// The remote cashier: a check-out from the OK of its dialog to the logged row against the real
// Corvala as a process, beside the bare requests 39 and 41 in the same run; Enter after a typed
// number to IDD 145 shown, and a swipe (5158) to its answer, each beside a bare 39; the start-up
// load of a log of 100,000 records into the list (time and heap), beside one read of the same
// file.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <vector>

#include "AccountDialogs.h"
#include "CMainFrame.h"
#include "CTillornView.h"
#include "CardInput.h"
#include "DeskEventRecord.h"
#include "ServerRequest.h"
#include "base_testing/scratch_folder.h"
#include "common_cards/CardRecord.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_settings/RegistryKeys.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "ipc/window_messenger.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "shell/recording_sound_player.h"
#include "shell/sound_player.h"
#include "ui/dialog.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
using process_testing::LoopbackAddress;

constexpr long long kYuan = 10000;

// Every dialog is confirmed at once, the OK timed (or, with `cancel`, only its showing noted and
// cancelled); message boxes are answered with OK.
class ConfirmingDriver : public ui::ModalDriver {
public:
    int RunDialog(CDialog& dialog) override {
        shownAt = Clock::now();
        ++shown;
        if (cancel) return IDCANCEL;
        return dialog.RunModalLoop([&] {
            const auto start = Clock::now();
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
            okSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
    }
    int ShowMessageBox(const ui::MessageBoxRequest&) override { return IDOK; }
    std::optional<std::string> ChooseFile(const ui::FileChoiceRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(const ui::FolderChoiceRequest&) override { return {}; }
    double okSeconds = 0;
    bool cancel = false;
    int shown = 0;
    Clock::time_point shownAt;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Cashier {
    Cashier() {
        WritePrivateProfileString("CashierIPAddrs", "Num", "1", corvala.Folder().CfgPath().c_str());
        WritePrivateProfileString("CashierIPAddrs", "IP0", LoopbackAddress(20).c_str(),
                                  corvala.Folder().CfgPath().c_str());
        corvala.Program().messageLog = corvala.Folder().PathOf("server.log");
        started = corvala.Start();
        shell::SetSoundPlayer(std::make_shared<shell::RecordingSoundPlayer>());
        // Released, as the administrator's first address leaves it.
        registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse", 1);
        frame = std::make_unique<CMainFrame>(folder.Path());
        frame->OnCreate();
        g_strServerIPAddr = LoopbackAddress(1);
        g_strCashierAddress = LoopbackAddress(20);
        previous = ui::ModalDriver::Install(&driver);
    }
    ~Cashier() {
        ui::ModalDriver::Install(previous);
        frame.reset();
        shell::SetSoundPlayer(nullptr);
    }
    // An account with 10 yuan in advance, opened as the cashier opens it; its reply to 39.
    std::optional<requestbody::QueryUserReply> OpenAccount(std::string number = {}) {
        if (number.empty()) number = "B" + std::to_string(++accounts);
        requestbody::OpenAccount open;
        open.CardKind = 7;
        open.UserID = number;
        open.UserType = "普通用户";
        open.AdvCash = Money::FromUnits(10 * kYuan);
        open.UseMode = 2;
        open.TimerType = 2;
        NetPacket request(CmdOpenAccount), reply;
        request.Put(open);
        if (SendServerRequest(CmdOpenAccount, &request, &reply) != 0 ||
            reply.Get<requestbody::ResultReply>().Result != 0)
            return std::nullopt;
        lastNumber = number;
        return Query(number);
    }
    // Seconds of one bare 39.
    double BareQuery(const std::string& number) {
        const auto start = Clock::now();
        if (!Query(number)) return -1;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::optional<requestbody::QueryUserReply> Query(const std::string& number) {
        NetPacket request(CmdQueryUser), reply;
        request.Put(requestbody::QueryUser{number, 7, 0.0});
        if (SendServerRequest(CmdQueryUser, &request, &reply) != 0) return std::nullopt;
        return reply.Get<requestbody::QueryUserReply>();
    }
    bool CheckOut(const requestbody::QueryUserReply& query) {
        requestbody::CheckOut checkOut;
        checkOut.UserID = lastNumber;
        checkOut.CashIncome = query.CashIncome;
        checkOut.Computer = query.Charge;
        checkOut.Service = query.Service;
        checkOut.CashPay = query.CashPay;
        checkOut.FactCash = query.CashPay;
        NetPacket request(CmdCheckOut), reply;
        request.Put(checkOut);
        return SendServerRequest(CmdCheckOut, &request, &reply) == 0 &&
               reply.Get<requestbody::ResultReply>().Result == 0;
    }

    process_testing::InstalledFolder folder;  // the cashier's PC
    process_testing::CorvalaProcess corvala{LoopbackAddress(1), {{"1", LoopbackAddress(10)}}};
    std::unique_ptr<CMainFrame> frame;
    ConfirmingDriver driver;
    ui::ModalDriver* previous = nullptr;
    bool started = false;
    int accounts = 0;
    std::string lastNumber;
};

std::unique_ptr<Cashier> g_cashier;
Cashier& Shared() {
    if (!g_cashier) g_cashier = std::make_unique<Cashier>();
    return *g_cashier;
}

// From the OK of IDD 147 to the row of the log (41, the record appended, the row shown), each
// beside a bare 39 + 41 of another account of the same server at that moment: the books grow
// with every check-out, so the two are measured in turns rather than one run after the other.
void BM_CheckOutFromOkToLoggedRow(benchmark::State& state) {
    Cashier& cashier = Shared();
    if (!cashier.started) return state.SkipWithError("the server did not start");
    double bare = 0, bare41 = 0, ok = 0;
    for (auto _ : state) {
        const auto reply = cashier.OpenAccount();
        if (!reply) return state.SkipWithError("the account did not open");
        const int rows = cashier.frame->View().GetListCtrl().GetItemCount();
        CCheckOutDlg dialog(cashier.frame->View(), nullptr, cashier.lastNumber, *reply,
                            cashier.frame.get());
        if (dialog.DoModal() != IDOK ||
            cashier.frame->View().GetListCtrl().GetItemCount() != rows + 1)
            return state.SkipWithError("the check-out was not logged");
        state.SetIterationTime(cashier.driver.okSeconds);
        ok += cashier.driver.okSeconds;

        if (!cashier.OpenAccount()) return state.SkipWithError("the account did not open");
        const auto start = Clock::now();
        const auto query = cashier.Query(cashier.lastNumber);
        const auto queried = Clock::now();
        if (!query || !cashier.CheckOut(*query)) return state.SkipWithError("no bare check-out");
        const auto end = Clock::now();
        bare += std::chrono::duration<double>(end - start).count();
        bare41 += std::chrono::duration<double>(end - queried).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_39_41_ms"] = 1000 * bare / n;
    state.counters["bare_41_ms"] = 1000 * bare41 / n;
    state.counters["ok_over_bare_39_41"] = ok / bare;
    state.counters["own_work_ms"] = 1000 * (ok - bare41) / n;
}
BENCHMARK(BM_CheckOutFromOkToLoggedRow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3);

// Enter after a typed number (a normal user's, no account open) to IDD 145 shown: the key, the
// posted 0x1401, request 39 and the dialog made; each beside a bare 39 of the same number.
void BM_EnterToOpeningShown(benchmark::State& state) {
    Cashier& cashier = Shared();
    if (!cashier.started) return state.SkipWithError("the server did not start");
    QWidget* keys = cashier.frame->MainWindow();
    std::vector<double> enter, bare;
    int number = 500000;
    cashier.driver.cancel = true;
    for (auto _ : state) {
        const std::string typed = std::to_string(++number);
        for (const char digit : typed) QTest::keyClick(keys, digit);
        const int shown = cashier.driver.shown;
        const auto start = Clock::now();
        QTest::keyClick(keys, Qt::Key_Return);
        while (cashier.driver.shown == shown) QCoreApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(cashier.driver.shownAt - start).count();
        state.SetIterationTime(seconds);
        enter.push_back(seconds);
        bare.push_back(cashier.BareQuery(typed));
    }
    cashier.driver.cancel = false;
    state.counters["enter_median_ms"] = 1000 * Median(enter);
    state.counters["bare_39_median_ms"] = 1000 * Median(bare);
    state.counters["ratio"] = Median(enter) / Median(bare);
}
BENCHMARK(BM_EnterToOpeningShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3);

// A card program's swipe (WM_COPYDATA 5158 to the cashier's window) for an account that is open
// to its answer, 2; each beside a bare 39 of the same number.
void BM_SwipeToAnswer(benchmark::State& state) {
    Cashier& cashier = Shared();
    if (!cashier.started) return state.SkipWithError("the server did not start");
    // A swipe names the card text's last 8 characters.
    static int repetition = 0;
    if (!cashier.OpenAccount(std::to_string(70000000 + ++repetition)))
        return state.SkipWithError("the account did not open");
    CardRecord card;
    card.CardNumber = "SWIPE" + cashier.lastNumber;
    card.CardKind = 1;
    card.ReaderStatus = 1;
    const std::string bytes = card.ToBytes();
    const std::string number = CardLogonNumber(card);
    if (number != cashier.lastNumber) return state.SkipWithError("the card names another number");
    const auto window = static_cast<ipc::WindowHandle>(cashier.frame->WindowHandle());
    std::vector<double> swipe, bare;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto answer = std::async(std::launch::async, [&] {
            return ipc::SendCopyData(window, 0, 5158, bytes.data(), bytes.size());
        });
        while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (answer.get() != 2) return state.SkipWithError("the swipe was not answered 2");
        state.SetIterationTime(seconds);
        swipe.push_back(seconds);
        bare.push_back(cashier.BareQuery(number));
    }
    state.counters["swipe_median_ms"] = 1000 * Median(swipe);
    state.counters["bare_39_median_ms"] = 1000 * Median(bare);
    state.counters["ratio"] = Median(swipe) / Median(bare);
}
BENCHMARK(BM_SwipeToAnswer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3);

constexpr int kRecords = 100000;

std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A log of 100,000 records of every kind, written once.
const base_testing::ScratchFolder& LogFolder() {
    static base_testing::ScratchFolder folder;
    static bool written = [] {
        std::ofstream file(folder.Path() + "/DeskEvent.dat", std::ios::binary);
        for (int i = 0; i < kRecords; ++i) {
            const DeskEventRecord record{
                std::to_string(10000 + i % 5000), 46095.0 + i / 1440.0, 1 + i % 12,
                (i % 200) * kYuan / 4,
                i % 3 ? "普通用户" : "开始时间：2026/03/14_08:00，应收款：￥12.50"};
            const auto bytes = record.ToBytes();
            file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        return true;
    }();
    (void)written;
    return folder;
}

void BM_StartUpLoadOf100000Records(benchmark::State& state) {
    const auto& folder = LogFolder();
    std::size_t heap = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto view = std::make_unique<CTillornView>(folder.Path());
        view->OnInitialUpdate();
        heap = HeapInUse() - before;
        if (view->GetListCtrl().GetItemCount() != kRecords)
            return state.SkipWithError("not every record was shown");
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["records"] = kRecords;
    state.counters["list_heap_MB"] = static_cast<double>(heap) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StartUpLoadOf100000Records)->Unit(benchmark::kMillisecond)->Iterations(3);

// One read of the same file into its records.
void BM_ReadOf100000Records(benchmark::State& state) {
    const std::string path = LogFolder().Path() + "/DeskEvent.dat";
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        const auto records = ReadDeskEvents(bytes);
        if (records.size() != static_cast<std::size_t>(kRecords))
            return state.SkipWithError("the file is short");
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_ReadOf100000Records)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Shanghai");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_cashier.reset();
    return 0;
}
