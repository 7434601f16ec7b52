// The network service: one refresh cycle over 1,000 machines with 1,000 logged-on accounts
// (polls sent, charges computed, rows updated, no check-out), and the round trip of one poll
// to a simulated client PC and its report back against a plain UDP echo on loopback.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "CommitCounter.h"
#include "NetworkFixture.h"
#include "RefreshCycle.h"
#include "price/PriceFile.h"
#include "profile/private_profile.h"
#include "text/gbk.h"

namespace {

std::string BenchAddress(int third, int fourth) {
    return "127." + std::to_string((::getpid() & 127) + 100) + "." + std::to_string(third) + "." +
           std::to_string(fourth);
}

// A server with its machine table, its accounts and the machine view shown.
struct Cafe : NetworkServer {
    // Machines i = 0..count-1 at BenchAddress(1 + i / 250, 1 + i % 250); every odd one is of
    // machine type 1.
    Cafe(int count, bool accounts) {
        EnsureApplication();
        PriceTariff tariff;
        for (std::int16_t type : {0, 1}) {
            PriceSchemeData scheme;
            scheme.SchemeName = "type " + std::to_string(type);
            scheme.UnitPrice = CY{60000};
            scheme.MatchItems.push_back(PriceMatchItem{type, "普通用户", 2});
            tariff.Schemes.push_back(scheme);
        }
        WritePriceFile(tariff, folder.PathOf("price.cfg"));
        const std::string cfg = folder.CfgPath();
        profile::ProfileBatch batch;
        batch.WriteString("IPAddr", "Num", std::to_string(count));
        for (int i = 0; i < count; ++i) {
            std::array<unsigned char, 42> record{};
            const std::string id = std::to_string(i + 1);
            const std::string ip = BenchAddress(1 + i / 250, 1 + i % 250);
            std::memcpy(record.data(), id.data(), id.size());
            std::memcpy(record.data() + 17, ip.data(), ip.size());
            record[34] = static_cast<unsigned char>(i % 2);
            batch.WriteStruct("IPAddr", "IP" + std::to_string(i), record.data(), record.size());
        }
        batch.Commit(cfg.c_str(), true);

        RunServer(BenchAddress(254, 1));
        // Every account is inside the money threshold, so each cycle computes it afresh.
        context->MemberLestMoney = CY{100000000};
        if (accounts) {
            const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
            const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context->NetPub.GetMachines());
            for (int i = 0; i < count; ++i) {
                const std::string id = std::to_string(i + 1);
                users.AddNormalUser("U" + id, context->NormalUserTypeName, timekeeping::NowDate(),
                                    0, 2, CY{5000000}, 2, context->ConnControl.get());
                const auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("U" + id));
                const auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(id));
                user.Logon(nullptr, machine.get(), "", context->ConnControl.get());
            }
        }
        manager->ShowMachineView();
    }
};

void RefreshCycleThousandMachines(benchmark::State& state) {
    timekeeping::ClockGuard clock(NetworkFixture::StartTime());
    Cafe cafe(1000, true);
    timekeeping::AdvanceClock(60);
    long long commits = 0;
    {
        CommitCounter counter(cafe.folder.PathOf("Database/Control.mdb"));
        cafe.manager->RefreshMachines();
        commits = counter.Count();
    }
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(cafe.context->NetPub.GetMachines());
    // The column the operator sorts by: 0 the machine number, 3 the state (every row moves).
    cafe.manager->SortMachines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        timekeeping::AdvanceClock(60);
        // Every PC answered the last poll, so each row changes again in this pass.
        for (int i = 1; i <= 1000; ++i) {
            const std::string id = std::to_string(i);
            InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(id)).PutState(2);
            cafe.manager->UpdateMachineState(id, 2, 3, 1000);
        }
        state.ResumeTiming();
        RefreshMachines(*cafe.manager, cafe.frame);
    }
    state.counters["commits_per_cycle"] = static_cast<double>(commits);
    state.counters["checkouts"] = static_cast<double>(cafe.frame.checkOuts.size());
}
BENCHMARK(RefreshCycleThousandMachines)
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A client PC on a thread of its own: it answers every datagram with a status report (the
// poll) or with the same bytes (the echo).
class PeerThread {
public:
    PeerThread(const std::string& address, bool report, const std::string& server)
        : report_(report), server_(server) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(netport::ClientCommand);
        ::inet_pton(AF_INET, address.c_str(), &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        thread_ = std::thread([this] { Run(); });
    }
    ~PeerThread() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

private:
    void Run() {
        pollfd p{fd_, POLLIN, 0};
        while (!stop_) {
            if (::poll(&p, 1, 50) <= 0) continue;
            unsigned char buffer[NetPacket::kSize];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (n <= 0) continue;
            if (!report_) {
                ::sendto(fd_, buffer, n, 0, reinterpret_cast<sockaddr*>(&from), length);
                continue;
            }
            NetPacket answer(CmdStatusReport);
            answer.SetNetInt16(0, 3);
            answer.SetNetInt32(4, 1000);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(netport::ServerDatagram);
            ::inet_pton(AF_INET, server_.c_str(), &to.sin_addr);
            ::sendto(fd_, answer.Bytes(), NetPacket::kSize, 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to);
        }
    }

    int fd_ = -1;
    bool report_;
    std::string server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void PollAndReportRoundTrip(benchmark::State& state) {
    Cafe cafe(1, false);
    PeerThread agent(BenchAddress(1, 1), true, BenchAddress(254, 1));
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(cafe.context->NetPub.GetMachines());
    const auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("1"));
    // Argument 0: the machine view shows the row, which changes twice per round trip;
    // 1: the user view is shown and no row is touched.
    if (state.range(0) == 1) cafe.context->NetPub.PutActiveView(1);
    for (auto _ : state) {
        cafe.manager->RefreshMachine("1");  // state 1, the poll
        while (machine.GetState() != 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            100);
    }
}
BENCHMARK(PollAndReportRoundTrip)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void PlainUdpEcho(benchmark::State& state) {
    PeerThread echo(BenchAddress(2, 1), false, {});
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, BenchAddress(254, 2).c_str(), &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(netport::ClientCommand);
    ::inet_pton(AF_INET, BenchAddress(2, 1).c_str(), &to.sin_addr);
    NetPacket packet(CmdPollStatus);
    unsigned char buffer[NetPacket::kSize];
    pollfd p{fd, POLLIN, 0};
    for (auto _ : state) {
        ::sendto(fd, packet.Bytes(), NetPacket::kSize, 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
        ::poll(&p, 1, 1000);
        ::recv(fd, buffer, sizeof buffer, 0);
    }
    ::close(fd);
}
BENCHMARK(PlainUdpEcho)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
