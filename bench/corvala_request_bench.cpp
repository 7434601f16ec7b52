// The request port: one log-on (22) of an ordinary user over loopback, from connect to the
// closed connection (200 accounts taking turns at one PC), quiet and beside 4 slow peers and 70
// idle strangers, against a bare TCP
// connect-send-receive-close to a trivial echo; 200 client PCs logging on at once (the time
// until the last reply, and how many were answered); and one top-up (98) of a member from a
// cashier point, with the commits it makes.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "CRequestListener.h"
#include "CashierRequests.h"
#include "CommitCounter.h"
#include "HarroletPtr.h"
#include "NetworkFixture.h"
#include "RequestFrame.h"
#include "common_members/CMemberDotRule.h"
#include "common_net/CashierBodies.h"
#include "profile/private_profile.h"
#include "tcp_echo_thread.h"

#include <QTimer>

namespace {

std::string BenchAddress(int third, int fourth) {
    return "127." + std::to_string((::getpid() & 127) + 100) + "." + std::to_string(third) + "." +
           std::to_string(fourth);
}

class BenchRequestFrame : public RequestFrame {
public:
    com::ComPtr<IUnknown> NewUserEventSink() override { return sink; }
    void AddUserRow(const Ibus_UserCPtr&) override {}
    void UpdateMachineOfUser(const std::string&, const std::string&) override {}
    std::int32_t LimitTmMachineAllowed(const std::string&) override { return 1; }
    CMemberDotRule& MemberDotRule() override { return points; }

    com::ComPtr<IUnknown> sink;
    CMemberDotRule points;
};

// A cafe of `count` machines at BenchAddress(1 + i / 250, 1 + i % 250), an ordinary account
// "U<i+1>" for each, and the request listener on the server's address.
struct RequestCafe : NetworkServer {
    explicit RequestCafe(int count) {
        EnsureApplication();
        profile::ProfileBatch batch;
        batch.WriteString("IPAddr", "Num", std::to_string(count));
        for (int i = 0; i < count; ++i) {
            std::array<unsigned char, 42> record{};
            const std::string id = std::to_string(i + 1);
            const std::string ip = BenchAddress(1 + i / 250, 1 + i % 250);
            std::memcpy(record.data(), id.data(), id.size());
            std::memcpy(record.data() + 17, ip.data(), ip.size());
            batch.WriteStruct("IPAddr", "IP" + std::to_string(i), record.data(), record.size());
        }
        batch.Commit(folder.CfgPath().c_str(), true);
        RunServer(BenchAddress(254, 1));
        const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
        for (int i = 0; i < count; ++i)
            users.AddNormalUser("U" + std::to_string(i + 1), context->NormalUserTypeName,
                                timekeeping::NowDate(), 0, 2, CY{5000000}, 1,
                                context->ConnControl.get());
        requests.sink = sink;
        listener = std::make_unique<CRequestListener>(0, *context, *manager, requests);
        listener->Open(BenchAddress(254, 1), netport::Request);
    }
    BenchRequestFrame requests;
    std::unique_ptr<CRequestListener> listener;
};

int ConnectFrom(const std::string& from, const std::string& server, unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    // The port chosen at the connect: a bind to port 0 would search past every closing connection.
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, server.c_str(), &to.sin_addr);
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return fd;
}

NetPacket Logon(const std::string& userID) {
    NetPacket request(CmdLogon);
    request.SetText(0, 17, userID);
    return request;
}

// One exchange, the server's loop run on this thread: connect, send, read to the end, close.
// The number of bytes received.
std::size_t Exchange(const std::string& from, const std::string& server, unsigned port,
                     const NetPacket& request, bool pumpEvents) {
    const int fd = ConnectFrom(from, server, port);
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 1000);
    ::send(fd, request.Bytes(), NetPacket::kSize, MSG_NOSIGNAL);
    std::size_t received = 0;
    for (;;) {
        if (pumpEvents) QCoreApplication::processEvents(QEventLoop::AllEvents);
        pollfd r{fd, POLLIN, 0};
        if (::poll(&r, 1, pumpEvents ? 0 : 1000) <= 0) continue;
        unsigned char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return received;
}

// Peers that hold the request port's connections on threads of their own: four hosts that send
// one byte and fall silent, again and again, and seventy strangers that connect, say nothing,
// and connect again once they are closed.
class HostilePeers {
public:
    explicit HostilePeers(const std::string& server) {
        for (int i = 0; i < 4; ++i)
            threads_.emplace_back([this, server, from = BenchAddress(3, 1 + i)] {
                while (!stop_) Hold(from, server, 1, 200);
            });
        for (int i = 0; i < 70; ++i)
            threads_.emplace_back([this, server, from = BenchAddress(2, 1 + i)] {
                while (!stop_) Hold(from, server, 0, 5000);
            });
    }
    // Runs the server's loop until the peers' last connects are taken.
    ~HostilePeers() {
        stop_ = true;
        while (done_ < static_cast<int>(threads_.size()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (auto& thread : threads_) thread.join();
    }

private:
    void Hold(const std::string& from, const std::string& server, std::size_t bytes, int limitMs) {
        const int fd = ConnectFrom(from, server, netport::Request);
        pollfd w{fd, POLLOUT, 0};
        ::poll(&w, 1, 1000);
        const unsigned char one = CmdLogon;
        if (bytes > 0) ::send(fd, &one, 1, MSG_NOSIGNAL);
        for (int waited = 0; waited < limitMs && !stop_; waited += 20) {
            pollfd r{fd, POLLIN, 0};
            if (::poll(&r, 1, 20) <= 0) continue;
            unsigned char buffer[64];
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
        }
        ::close(fd);
        if (stop_) ++done_;
    }

    std::atomic<bool> stop_{false};
    std::atomic<int> done_{0};
    std::vector<std::thread> threads_;
};

// Argument 1: beside the hostile peers; the figure is to stay within twice the quiet one.
void LogonEndToEnd(benchmark::State& state) {
    // The clock runs as a cafe's does: the pauses of silent addresses end after their time.
    timekeeping::ClockGuard clock(NetworkFixture::StartTime(), 1.0);
    // The accounts take turns at the PC, as a cafe's customers do: one account logging on
    // thousands of times would measure its own use history, every row of which a log-on sets
    // to "earlier".
    constexpr int kAccounts = 200;
    RequestCafe cafe(kAccounts);
    std::unique_ptr<HostilePeers> hostile;
    if (state.range(0) != 0) {
        hostile = std::make_unique<HostilePeers>(BenchAddress(254, 1));
        while (cafe.listener->ConnectionCount() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    int turn = 0;
    for (auto _ : state) {
        const NetPacket request = Logon("U" + std::to_string(turn++ % kAccounts + 1));
        if (Exchange(BenchAddress(1, 1), BenchAddress(254, 1), netport::Request, request, true) !=
            NetPacket::kSize)
            state.SkipWithError("no reply");
    }
    state.SetLabel(hostile ? "4 slow peers, 70 idle strangers" : "quiet");
    hostile.reset();
}
BENCHMARK(LogonEndToEnd)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A trivial echo on its own thread: accept, read 168 bytes, write them back, close.
void BareTcpEcho(benchmark::State& state) {
    const std::string address = BenchAddress(253, 1);
    const TcpEchoThread echo(address, 18020);
    const NetPacket request = Logon("U1");
    for (auto _ : state) Exchange(BenchAddress(253, 2), address, 18020, request, false);
}
BENCHMARK(BareTcpEcho)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 200 PCs connect and send their log-on at once from a thread of their own; the server's loop
// runs here until every connection has ended. With argument 0 each PC closes its connection as
// soon as the reply has ended, as the agent does; with 1 the PCs keep theirs open until all are
// done (the server has to let answered connections go to take the waiting peers).
void TwoHundredLogonsAtOnce(benchmark::State& state) {
    timekeeping::ClockGuard clock(NetworkFixture::StartTime());
    constexpr int kPcs = 200;
    const bool holdOpen = state.range(0) != 0;
    RequestCafe cafe(kPcs);
    double answered = 0;
    for (auto _ : state) {
        std::atomic<int> replies{0}, ended{0};
        std::thread pcs([&] {
            std::vector<int> fds;
            for (int i = 0; i < kPcs; ++i)
                fds.push_back(ConnectFrom(BenchAddress(1 + i / 250, 1 + i % 250),
                                          BenchAddress(254, 1), netport::Request));
            std::vector<bool> sent(kPcs, false), done(kPcs, false);
            std::vector<std::size_t> got(kPcs, 0);
            const auto end = [&](int i) {
                done[i] = true;
                ++ended;
                if (!holdOpen) ::close(fds[i]);
            };
            while (ended < kPcs) {
                std::vector<pollfd> polls;
                for (int i = 0; i < kPcs; ++i)
                    polls.push_back(
                        {done[i] ? -1 : fds[i], static_cast<short>(sent[i] ? POLLIN : POLLOUT), 0});
                ::poll(polls.data(), polls.size(), 50);
                for (int i = 0; i < kPcs; ++i) {
                    if (done[i] || polls[i].revents == 0) continue;
                    if (!sent[i] && (polls[i].revents & (POLLERR | POLLHUP)) != 0) {
                        end(i);  // the connect failed: lost
                        continue;
                    }
                    if (!sent[i]) {
                        const NetPacket request = Logon("U" + std::to_string(i + 1));
                        sent[i] = ::send(fds[i], request.Bytes(), NetPacket::kSize, MSG_NOSIGNAL) ==
                                  NetPacket::kSize;
                        continue;
                    }
                    unsigned char buffer[512];
                    const ssize_t n = ::recv(fds[i], buffer, sizeof buffer, 0);
                    if (n > 0) {
                        got[i] += static_cast<std::size_t>(n);
                        continue;
                    }
                    if (got[i] == NetPacket::kSize) ++replies;
                    end(i);
                }
            }
            if (holdOpen)
                for (int fd : fds) ::close(fd);
        });
        // The loop sleeps until the server has something to do; the timer only wakes it to see
        // whether the PCs are done.
        QTimer wake;
        wake.start(10);
        while (ended < kPcs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        pcs.join();
        answered = replies;
        // The next round starts with no connection of this one left on the server.
        while (cafe.listener->ConnectionCount() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    state.counters["answered"] = answered;
}
BENCHMARK(TwoHundredLogonsAtOnce)
    ->ArgName("hold_open")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// A top-up (98) of a member not logged on, from a cashier point outside the machine table, end
// to end from connect to the closed connection; `commits` counts the database commits of one.
void TopUpEndToEnd(benchmark::State& state) {
    timekeeping::ClockGuard clock(NetworkFixture::StartTime());
    RequestCafe cafe(1);
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add("M1", "会员", "", "", "", "", "", "", "", timekeeping::NowDate(), CY{0}, "Nestiva", "",
             cafe.context->ConnMember.get());
    // The desk the administrator released.
    EnrolCashierPoint(cafe.folder.CfgPath(), BenchAddress(2, 1));
    NetPacket request(CmdAddMemberRsv);
    request.Put(requestbody::MemberAmount{"M1", Money::FromUnits(10000)});
    CommitCounter commits({cafe.folder.PathOf("Database/Member.mdb"),
                           cafe.folder.PathOf("Database/Business.mdb"),
                           cafe.folder.PathOf("Database/Control.mdb")});
    const long long before = commits.Count();
    long long topUps = 0;
    for (auto _ : state) {
        if (Exchange(BenchAddress(2, 1), BenchAddress(254, 1), netport::Request, request, true) !=
            NetPacket::kSize)
            state.SkipWithError("no reply");
        ++topUps;
    }
    state.counters["commits"] =
        topUps ? static_cast<double>(commits.Count() - before) / static_cast<double>(topUps) : 0;
}
BENCHMARK(TopUpEndToEnd)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
