// A cafe's busiest minute against the real Corvala process, started from its installed program
// folder: 200 PCs, simulated by one light test agent (LightTestAgents: a UDP socket per PC on
// 127.<pid>.1.N, answering every poll with a status report, as the agent does) and 150
// customers logged on. Measured from outside the process: the refresh cycle (from the first
// poll of a pass to the last), the round trip of the next customer's log-on sent the moment a
// pass begins, the desk's user-interface latency (the longest time per second its thread
// processed no events, from the program's NESTIVA_EVENT_GAP_LOG seam), and the memory of
// Corvala holding 1,000 logged-on accounts.
//
// The server's clock runs 60 times real speed, so its minute pass comes every second (the
// window timers follow the clock's rate); the work of a pass is the same.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_settings/ClientSetting.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "profile/private_profile.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string Address(int third, int fourth) {
    const unsigned pid = static_cast<unsigned>(::getpid());
    return "127." + std::to_string(pid & 255) + "." + std::to_string(third) + "." +
           std::to_string(fourth);
}
std::string ServerAddress() { return Address(0, 1); }
std::string PcAddress(int machine) {
    return Address(1 + (machine - 1) / 250, 1 + (machine - 1) % 250);
}

// The PCs of the cafe, light: no windows, no helper, only the protocol's poll and report.
class LightTestAgents {
public:
    explicit LightTestAgents(int count) {
        for (int machine = 1; machine <= count; ++machine) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(netport::ClientCommand);
            ::inet_pton(AF_INET, PcAddress(machine).c_str(), &local.sin_addr);
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
            fds_.push_back({fd, POLLIN, 0});
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~LightTestAgents() {
        stop_ = true;
        thread_.join();
        for (const auto& p : fds_) ::close(p.fd);
    }
    // The times polls arrived since the last call.
    std::vector<Clock::time_point> TakePolls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(polls_, {});
    }

private:
    void Run() {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(netport::ServerDatagram);
        ::inet_pton(AF_INET, ServerAddress().c_str(), &server.sin_addr);
        while (!stop_) {
            if (::poll(fds_.data(), fds_.size(), 50) <= 0) continue;
            for (auto& p : fds_) {
                if ((p.revents & POLLIN) == 0) continue;
                unsigned char buffer[NetPacket::kSize];
                while (::recv(p.fd, buffer, sizeof buffer, 0) == NetPacket::kSize) {
                    const auto packet = NetPacket::FromBytes(buffer, sizeof buffer);
                    if (!packet || packet->Cmd() != CmdPollStatus) continue;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        polls_.push_back(Clock::now());
                    }
                    NetPacket report(CmdStatusReport);
                    report.SetNetInt16(0, 3);
                    report.SetNetInt32(4, 20000);
                    report.SetNetInt32(8, packet->NetInt32(4));
                    ::sendto(p.fd, report.Bytes(), NetPacket::kSize, 0,
                             reinterpret_cast<sockaddr*>(&server), sizeof server);
                }
            }
        }
    }

    std::vector<pollfd> fds_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Clock::time_point> polls_;
    std::thread thread_;
};

// One request on the request port from a PC's address; the reply, or nothing.
std::optional<NetPacket> Ask(int machine, const NetPacket& request) {
    return process_testing::AskServer(PcAddress(machine), ServerAddress(), request);
}

// The cafe's program folder: its machine table, its price, and `loggedOn` accounts on the
// first machines, `waiting` more opened at the desk and not logged on yet ("N1", ...).
void Furnish(process_testing::InstalledFolder& folder, int machines, int loggedOn, int waiting) {
    const std::string cfg = folder.CfgPath();
    auto client = settings::ClientSetting::Defaults(0, "Nestiva");
    client.ServerIPAddr = ServerAddress();
    const auto bytes = client.Encode();
    WritePrivateProfileStruct("ClientSetting", "ClientSetting", bytes.data(), bytes.size(),
                              cfg.c_str());
    profile::ProfileBatch batch;
    batch.WriteString("IPAddr", "Num", std::to_string(machines));
    for (int i = 1; i <= machines; ++i) {
        std::array<unsigned char, 42> record{};
        const std::string id = std::to_string(i), ip = PcAddress(i);
        std::memcpy(record.data(), id.data(), id.size());
        std::memcpy(record.data() + 17, ip.data(), ip.size());
        batch.WriteStruct("IPAddr", "IP" + std::to_string(i - 1), record.data(), record.size());
    }
    batch.Commit(cfg.c_str(), true);
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;
    PriceSchemeData scheme;
    scheme.SchemeName = "标准";
    scheme.UnitPrice = CY{60000};
    for (std::int16_t mode : {1, 2})
        scheme.MatchItems.push_back(PriceMatchItem{0, "普通用户", mode});
    tariff.Schemes.push_back(scheme);
    WritePriceFile(tariff, folder.PathOf("price.cfg"));

    // 2026-03-14 09:00, half an hour before the server starts.
    constexpr double kBegin = 46095.375;
    std::ostringstream sql;
    sql << "BEGIN;";
    for (int i = 1; i <= loggedOn; ++i) {
        sql << "INSERT INTO CurTab_UserProp VALUES ('U" << i << "', '普通用户', '', " << kBegin
            << ", 0, 2, 5000000, 0, 1, 0, '" << i << "', 0, 2);"
            << "INSERT INTO CurTab_UseHistory VALUES ('U" << i << "', '普通用户', " << kBegin
            << ", " << kBegin << ", 1, '" << i << "', 0, '" << PcAddress(i) << "', 1);";
    }
    for (int i = 1; i <= waiting; ++i)
        sql << "INSERT INTO CurTab_UserProp VALUES ('N" << i << "', '普通用户', '', " << kBegin
            << ", 0, 3, 100000, 0, 1, 0, '', 0, 2);";
    sql << "COMMIT;";
    if (!folder.Execute("Control.mdb", sql.str())) std::fprintf(stderr, "accounts not stored\n");
}

// Corvala from the folder, its clock 60 times real speed, nobody at its desk.
std::unique_ptr<process_testing::ProgramProcess> StartCorvala(
    const process_testing::InstalledFolder& folder) {
    auto corvala = std::make_unique<process_testing::ProgramProcess>(folder, "Corvala");
    corvala->clock = "2026-03-14 09:30:00@60";
    corvala->messageLog = folder.PathOf("messages.log");
    corvala->output = "/dev/null";
    // The longest time per second the desk's user-interface thread processed no events.
    corvala->environment = {"NESTIVA_EVENT_GAP_LOG=" + folder.PathOf("event-gaps.log")};
    if (!corvala->Start()) return nullptr;
    return corvala;
}

// Kilobytes of a /proc/PID/status line ("VmRSS", "VmHWM").
double StatusKb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    return 0;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The polls of one pass: a burst after a quiet gap, ended by the next quiet gap.
std::vector<Clock::time_point> NextPass(LightTestAgents& agents, Clock::time_point* started) {
    std::vector<Clock::time_point> pass;
    const auto end = Clock::now() + 20s;
    agents.TakePolls();  // a pass already under way is not measured
    // Quiet first.
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < 200ms && Clock::now() < end) {
        if (!agents.TakePolls().empty()) quietSince = Clock::now();
        std::this_thread::sleep_for(1ms);
    }
    while (pass.empty() && Clock::now() < end) {
        pass = agents.TakePolls();
        if (pass.empty()) std::this_thread::sleep_for(200us);
    }
    if (started != nullptr) *started = Clock::now();
    return pass;
}

void BusiestMinute(benchmark::State& state) {
    process_testing::InstalledFolder folder;
    constexpr int kMachines = 200, kLoggedOn = 150, kWaiting = 50;
    Furnish(folder, kMachines, kLoggedOn, kWaiting);
    LightTestAgents agents(kMachines);
    const auto server = StartCorvala(folder);
    if (!server) return state.SkipWithError("Corvala did not start");
    std::vector<double> cycles, logons;
    int next = 0;
    for (auto _ : state) {
        Clock::time_point begun;
        std::vector<Clock::time_point> pass = NextPass(agents, &begun);
        // The next customer logs on at a free PC the moment the pass begins.
        std::optional<NetPacket> reply;
        double logonMs = 0;
        if (next < kWaiting) {
            ++next;
            NetPacket request(CmdLogon);
            request.SetText(0, 17, "N" + std::to_string(next));
            request.SetText(17, 17, "pw");
            const auto sent = Clock::now();
            reply = Ask(kLoggedOn + next, request);
            logonMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            if (!reply) state.SkipWithError("no answer to the log-on");
        }
        // The rest of the pass.
        auto quietSince = Clock::now();
        while (Clock::now() - quietSince < 200ms) {
            auto more = agents.TakePolls();
            if (!more.empty()) {
                pass.insert(pass.end(), more.begin(), more.end());
                quietSince = Clock::now();
            }
            std::this_thread::sleep_for(1ms);
        }
        std::sort(pass.begin(), pass.end());
        const double cycleMs =
            std::chrono::duration<double, std::milli>(pass.back() - pass.front()).count();
        state.SetIterationTime(cycleMs / 1000.0);
        cycles.push_back(cycleMs);
        if (reply) logons.push_back(logonMs);
        state.counters["polls_per_pass"] = static_cast<double>(pass.size());
    }
    state.counters["cycle_median_ms"] = Percentile(cycles, 0.5);
    state.counters["cycle_worst_ms"] = Percentile(cycles, 1.0);
    state.counters["logon_median_ms"] = Percentile(logons, 0.5);
    state.counters["logon_worst_ms"] = Percentile(logons, 1.0);
    server->Stop();
    // The seconds of the measured passes (the first ones load the cafe).
    std::vector<double> gaps;
    std::ifstream log(folder.PathOf("event-gaps.log"));
    for (std::string line; std::getline(log, line);) gaps.push_back(std::atof(line.c_str()) / 1000);
    if (gaps.size() > 5) gaps.erase(gaps.begin(), gaps.begin() + 5);
    state.counters["ui_stall_median_ms"] = Percentile(gaps, 0.5);
    state.counters["ui_stall_worst_ms"] = Percentile(gaps, 1.0);
}
BENCHMARK(BusiestMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void MemoryWithAThousandAccounts(benchmark::State& state) {
    // A socket per PC.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    ::setrlimit(RLIMIT_NOFILE, &files);
    process_testing::InstalledFolder folder;
    Furnish(folder, 1000, 1000, 0);
    LightTestAgents agents(1000);
    const auto server = StartCorvala(folder);
    if (!server) return state.SkipWithError("Corvala did not start");
    for (auto _ : state) {
        // Loaded once the first whole pass polled every PC.
        std::vector<Clock::time_point> pass;
        for (int attempt = 0; attempt < 5 && pass.size() < 1000; ++attempt) {
            pass = NextPass(agents, nullptr);
            std::this_thread::sleep_for(300ms);
            auto more = agents.TakePolls();
            pass.insert(pass.end(), more.begin(), more.end());
        }
        state.counters["polls_per_pass"] = static_cast<double>(pass.size());
    }
    state.counters["rss_mb"] = StatusKb(server->Pid(), "VmRSS") / 1024.0;
    state.counters["peak_rss_mb"] = StatusKb(server->Pid(), "VmHWM") / 1024.0;
    server->Stop();
}
BENCHMARK(MemoryWithAThousandAccounts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
