// The desk at the scale of a busy cafe, measured from outside against the real Corvala process
// with its window (offscreen), each figure beside its reference of the same run:
//
//   StartToFirstReply/N  the start to the first reply on 18020 with N open accounts and 3,000
//                        machines; N = 0 is the reference (counter first_reply_s);
//   LogOnAgainstEcho     a log-on (22) back to back and isolated, with 1,000 accounts listed,
//                        against a bare loopback TCP echo made the same way (connect, 168 bytes
//                        there and back, close): logon_*_ms, echo_*_ms, ratio_*; and one
//                        durable commit on the same disk (durable_commit_ms);
//   ThousandLogOnsAtOnce 1,000 PCs logging on at the same moment: last_reply_ms, answered;
//   PassAgainstPollLoop/N a refresh pass over N PCs (first to last poll, clock at 20 times real
//                        speed, every account inside the money threshold so its charge is
//                        computed afresh, a tenth with goods) against a bare loop sending the
//                        same polls to the same PCs: pass_ms, poll_loop_ms, ratio; and
//                        unanswered_per_pass, the PCs polled a second time (no report read),
//                        and datagrams_dropped, the report socket's drop counter as logged;
//   QuietMinutesOfAThousand 1,000 logged-on PCs, half of the accounts priced over their use
//                        history: fsyncs per cafe minute outside the pass (the list refresh
//                        30 s after it), and the desk thread's longest stall per second in
//                        the seconds without a pass (and, apart, in those with one);
//   LogOnAfterLongHistory a log-on of an account with 100,000 earlier use segments against one
//                        of a fresh account: long_ms, fresh_ms, ratio.
//
// Run from a Release build: build-release/bin/corvala_scale_bench.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common_net/NetCommands.h"
#include "corvala_process.h"
#include "tcp_echo_thread.h"

namespace {

using namespace corvala_bench;
using namespace std::chrono_literals;

// Waits for the listener and the desk: the first request that gets a reply. Seconds since
// `started`, or a negative value when none came within the limit.
double FirstReply(Clock::time_point started, int limitSeconds) {
    while (Clock::now() - started < std::chrono::seconds(limitSeconds)) {
        if (Ask(1, LogOnRequest("nobody")))
            return std::chrono::duration<double>(Clock::now() - started).count();
        std::this_thread::sleep_for(2ms);
    }
    return -1;
}

void StartToFirstReply(benchmark::State& state) {
    CorvalaFolder folder;
    Cafe cafe;
    cafe.machines = 3000;
    cafe.accounts = static_cast<int>(state.range(0));
    Furnish(folder, cafe);
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto started = Clock::now();
        const Corvala server = StartCorvala(folder, 1);
        const double first = FirstReply(started, 300);
        if (server) server->Stop();
        if (first < 0) {
            state.SkipWithError("no reply");
            break;
        }
        state.SetIterationTime(first);
        seconds.push_back(first);
    }
    state.counters["first_reply_s"] = Percentile(seconds, 0.5);
}
BENCHMARK(StartToFirstReply)
    ->Arg(0)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One row in a WAL transaction with synchronous=FULL on the same disk, as the databases commit:
// the median of 50, in milliseconds.
double DurableCommitMs(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t(x);",
                 nullptr, nullptr, nullptr);
    std::vector<double> commits;
    for (int i = 0; i < 50; ++i) {
        const auto begun = Clock::now();
        sqlite3_exec(db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
        commits.push_back(MillisecondsBetween(begun, Clock::now()));
    }
    sqlite3_close(db);
    return Percentile(commits, 0.5);
}

void LogOnAgainstEcho(benchmark::State& state) {
    constexpr int kListed = 1000, kBackToBack = 200, kIsolated = 40;
    CorvalaFolder folder;
    Cafe cafe;
    cafe.machines = kListed + kBackToBack + kIsolated;
    cafe.accounts = kListed;
    cafe.waiting = kBackToBack + kIsolated;
    cafe.waitingTimerType = 2;
    cafe.waitingPrepaymentYuan = 50;
    Furnish(folder, cafe);
    const auto started = Clock::now();
    const Corvala server = StartCorvala(folder, 1);
    if (FirstReply(started, 120) < 0) state.SkipWithError("no reply");
    const TcpEchoThread echo(Address(0, 2), 18020);
    std::vector<double> logonNear, echoNear, logonApart, echoApart;
    int next = 0;
    const auto logOn = [&](std::vector<double>& into) {
        ++next;
        const auto begun = Clock::now();
        if (!Ask(kListed + next, LogOnRequest("N" + std::to_string(next))))
            state.SkipWithError("no answer to a log-on");
        into.push_back(MillisecondsBetween(begun, Clock::now()));
    };
    for (auto _ : state) {
        for (int i = 0; i < kBackToBack; ++i)
            echoNear.push_back(echo.RoundTrip(PcAddress(kListed + 1)));
        for (int i = 0; i < kBackToBack; ++i) logOn(logonNear);
        for (int i = 0; i < kIsolated; ++i) {
            std::this_thread::sleep_for(100ms);
            echoApart.push_back(echo.RoundTrip(PcAddress(kListed + 1)));
            std::this_thread::sleep_for(100ms);
            logOn(logonApart);
        }
    }
    if (server) server->Stop();
    state.counters["durable_commit_ms"] = DurableCommitMs(folder.PathOf("commit-probe.db"));
    const double ln = Percentile(logonNear, 0.5), en = Percentile(echoNear, 0.5);
    const double la = Percentile(logonApart, 0.5), ea = Percentile(echoApart, 0.5);
    state.counters["logon_back_to_back_ms"] = ln;
    state.counters["echo_back_to_back_ms"] = en;
    state.counters["ratio_back_to_back"] = en > 0 ? ln / en : 0;
    state.counters["logon_isolated_ms"] = la;
    state.counters["echo_isolated_ms"] = ea;
    state.counters["ratio_isolated"] = ea > 0 ? la / ea : 0;
}
BENCHMARK(LogOnAgainstEcho)->Unit(benchmark::kMillisecond)->Iterations(1);

void ThousandLogOnsAtOnce(benchmark::State& state) {
    constexpr int kPcs = 1000;
    CorvalaFolder folder;
    Cafe cafe;
    cafe.machines = kPcs;
    cafe.waiting = kPcs;
    cafe.waitingTimerType = 2;
    cafe.waitingPrepaymentYuan = 50;
    Furnish(folder, cafe);
    LightTestAgents::RaiseFileLimit(2 * kPcs + 256);
    const auto started = Clock::now();
    const Corvala server = StartCorvala(folder, 1);
    if (FirstReply(started, 120) < 0) state.SkipWithError("no reply");
    for (auto _ : state) {
        std::atomic<int> answered{0};
        std::vector<std::thread> pcs;
        std::promise<void> start;
        const std::shared_future<void> go = start.get_future().share();
        std::vector<Clock::time_point> replied(kPcs);
        for (int i = 0; i < kPcs; ++i) {
            pcs.emplace_back([&, i] {
                go.wait();
                if (Ask(i + 1, LogOnRequest("N" + std::to_string(i + 1)))) {
                    replied[static_cast<std::size_t>(i)] = Clock::now();
                    ++answered;
                }
            });
        }
        std::this_thread::sleep_for(200ms);
        const auto begun = Clock::now();
        start.set_value();
        for (auto& pc : pcs) pc.join();
        const auto last = *std::max_element(replied.begin(), replied.end());
        state.SetIterationTime(std::chrono::duration<double>(last - begun).count());
        state.counters["last_reply_ms"] = MillisecondsBetween(begun, last);
        state.counters["answered"] = answered.load();
    }
    if (server) server->Stop();
}
BENCHMARK(ThousandLogOnsAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The datagrams the server's report socket dropped since its start, as its log says.
double DropsLogged(const std::string& log) {
    std::ifstream file(log);
    double drops = 0;
    const std::string mark = " since the start)";
    for (std::string line; std::getline(file, line);) {
        const auto at = line.rfind(mark);
        const auto open = at == std::string::npos ? at : line.rfind('(', at);
        if (open != std::string::npos) drops = std::atof(line.c_str() + open + 1);
    }
    return drops;
}

// The bare loop: the same polls, one datagram to each PC from one socket.
double PollLoop(CafeAgents& agents, int pcs) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, Address(0, 3).c_str(), &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    agents.TakePolls();
    NetPacket poll(CmdPollStatus);
    for (int machine = 1; machine <= pcs; ++machine) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(netport::ClientCommand);
        ::inet_pton(AF_INET, PcAddress(machine).c_str(), &to.sin_addr);
        ::sendto(fd, poll.Bytes(), NetPacket::kSize, 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
    }
    std::vector<Clock::time_point> polls;
    RestOfPass(agents, polls, 100);
    ::close(fd);
    return polls.size() < 2 ? 0 : MillisecondsBetween(polls.front(), polls.back());
}

void PassAgainstPollLoop(benchmark::State& state) {
    const int pcs = static_cast<int>(state.range(0));
    CorvalaFolder folder;
    Cafe cafe;
    cafe.machines = pcs;
    cafe.accounts = pcs;
    cafe.prepaymentYuan = 20;  // 3 yuan used by the start; inside the threshold
    cafe.lestMoneyYuan = 1000;
    Furnish(folder, cafe);
    // Goods on a tenth of the accounts.
    std::string goods = "BEGIN;";
    for (int i = 10; i <= pcs; i += 10)
        goods +=
            "INSERT INTO CurTab_Commodity(UserID,CommodityName,UnitPrice,Quantity,"
            "IsChangeStock) VALUES ('U" +
            std::to_string(i) + "', '可乐', 25000, 1, 0);";
    folder.Execute("Control.mdb", goods + "COMMIT;");
    CafeAgents agents(pcs);
    // A pass every 3 s: room between the passes of the largest cafe for the quiet gaps.
    const Corvala server = StartCorvala(folder, 20);
    std::vector<double> passes, loops, unanswered;
    for (int warm = 0; warm < 3; ++warm) NextPass(agents);  // the cafe loaded, every PC answered
    for (auto _ : state) {
        const std::vector<Clock::time_point> pass = NextPass(agents);
        if (pass.size() < static_cast<std::size_t>(pcs)) {
            state.SkipWithError("a pass polled fewer PCs than the cafe has");
            break;
        }
        // The first poll of each PC ends the pass; the rest are second polls 3 s later.
        const double passMs = MillisecondsBetween(pass.front(), pass[pcs - 1]);
        state.SetIterationTime(passMs / 1000.0);
        passes.push_back(passMs);
        unanswered.push_back(static_cast<double>(pass.size()) - pcs);
        loops.push_back(PollLoop(agents, pcs));
    }
    if (server) server->Stop();
    const double passMs = Percentile(passes, 0.5), loopMs = Percentile(loops, 0.5);
    state.counters["pass_ms"] = passMs;
    state.counters["poll_loop_ms"] = loopMs;
    state.counters["ratio"] = loopMs > 0 ? passMs / loopMs : 0;
    state.counters["unanswered_per_pass"] = Percentile(unanswered, 1.0);
    state.counters["datagrams_dropped"] = DropsLogged(folder.PathOf("corvala.log"));
}
BENCHMARK(PassAgainstPollLoop)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

std::vector<Clock::time_point> FsyncTimes(const std::string& path) {
    std::vector<Clock::time_point> times;
    std::ifstream log(path);
    for (long long ns = 0; log >> ns;)
        times.emplace_back(
            std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
    return times;
}

void QuietMinutesOfAThousand(benchmark::State& state) {
    constexpr int kPcs = 1000, kMinutes = 5;
    CorvalaFolder folder;
    Cafe cafe;
    cafe.machines = kPcs;
    cafe.accounts = kPcs;
    cafe.priceChangedEvery = 2;
    Furnish(folder, cafe);
    CafeAgents agents(kPcs);
    const std::string fsyncs = folder.PathOf("fsyncs.log");
    // A cafe minute every 10 s: the pass, then the list refresh 5 s later, seconds apart.
    const auto started = Clock::now();
    const Corvala server =
        StartCorvala(folder, 6, {"LD_PRELOAD=" FSYNC_LOG_SHIM, "NESTIVA_FSYNC_LOG=" + fsyncs});
    NextPass(agents, 700);  // the cafe loaded
    std::vector<std::pair<Clock::time_point, Clock::time_point>> passes;
    for (auto _ : state) {
        for (int minute = 0; minute <= kMinutes; ++minute) {
            // The second poll comes half a second after the pass at this rate.
            const auto pass = NextPass(agents, 700);
            if (pass.empty()) break;
            // The pass, its second poll and its commit.
            passes.emplace_back(pass.front(), pass.back() + 20ms);
        }
    }
    if (server) server->Stop();
    const auto inPass = [&](Clock::time_point from, Clock::time_point to) {
        return std::any_of(passes.begin(), passes.end(),
                           [&](const auto& p) { return from <= p.second && p.first <= to; });
    };
    long outside = 0, inside = 0;
    for (const auto at : FsyncTimes(fsyncs)) {
        if (passes.empty() || at < passes.front().first || at >= passes.back().first) continue;
        (inPass(at, at) ? inside : outside) += 1;
    }
    const double minutes = static_cast<double>(passes.size()) - 1;
    state.counters["fsyncs_per_minute_outside_pass"] = minutes > 0 ? outside / minutes : 0;
    state.counters["fsyncs_per_minute_in_pass"] = minutes > 0 ? inside / minutes : 0;
    // The probe writes a line a second from the program's start: the seconds of the measured
    // minutes, apart from those a pass ran in.
    std::vector<double> quiet, busy;
    const std::vector<double> gaps = EventGaps(folder.PathOf("event-gaps.log"), 0);
    for (std::size_t k = 0; k < gaps.size() && !passes.empty(); ++k) {
        const auto from = started + std::chrono::seconds(k), to = from + 1s;
        if (from < passes.front().first || to > passes.back().first) continue;
        (inPass(from, to) ? busy : quiet).push_back(gaps[k]);
    }
    state.counters["ui_stall_outside_pass_median_ms"] = Percentile(quiet, 0.5);
    state.counters["ui_stall_outside_pass_worst_ms"] = Percentile(quiet, 1.0);
    state.counters["ui_stall_pass_seconds_worst_ms"] = Percentile(busy, 1.0);
}
BENCHMARK(QuietMinutesOfAThousand)->Unit(benchmark::kMillisecond)->Iterations(1);

void LogOnAfterLongHistory(benchmark::State& state) {
    constexpr int kEach = 5, kEarlier = 100000;
    CorvalaFolder folder;
    Cafe cafe;
    cafe.machines = 2 * kEach;
    cafe.waiting = 2 * kEach;
    cafe.waitingTimerType = 2;
    cafe.waitingPrepaymentYuan = 50;
    Furnish(folder, cafe);
    // N1..N5 have used the cafe for years; N6..N10 are new.
    for (int i = 1; i <= kEach; ++i) AddEarlierSegments(folder, "N" + std::to_string(i), kEarlier);
    const auto started = Clock::now();
    const Corvala server = StartCorvala(folder, 1);
    if (FirstReply(started, 120) < 0) state.SkipWithError("no reply");
    std::vector<double> longer, fresh;
    for (auto _ : state) {
        for (int i = 1; i <= kEach; ++i) {
            for (const int account : {i, kEach + i}) {
                std::this_thread::sleep_for(100ms);
                const auto begun = Clock::now();
                if (!Ask(account, LogOnRequest("N" + std::to_string(account))))
                    state.SkipWithError("no answer to a log-on");
                (account <= kEach ? longer : fresh)
                    .push_back(MillisecondsBetween(begun, Clock::now()));
            }
        }
    }
    if (server) server->Stop();
    const double l = Percentile(longer, 0.5), f = Percentile(fresh, 0.5);
    state.counters["long_history_ms"] = l;
    state.counters["fresh_ms"] = f;
    state.counters["ratio"] = f > 0 ? l / f : 0;
}
BENCHMARK(LogOnAfterLongHistory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
