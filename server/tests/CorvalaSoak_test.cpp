// The real server as a cafe's busiest evening meets it, as a process on loopback addresses of
// this test's own: 200 PCs answering its polls at a fast clock, 20 of them logging on and off,
// a remote cashier opening and checking out accounts, and hostile peers all the while (slow
// bytes, idle connections, garbage of every code, datagram floods); then the same cashier's work
// with the program killed at random moments and started again. The books are read back from
// the program's databases.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "network/TestAgent.h"
#include "network/TestRequester.h"
#include "price/PriceFile.h"
#include "profile/private_profile.h"

namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::vector<std::string>>;

constexpr long long kYuan = 10000;  // CURRENCY units
constexpr int kServer = 1, kFirstPc = 2, kPcs = 200, kCashier = 202, kFirstSlow = 203,
              kFirstStranger = 207, kStrangers = 35, kGarbage = 242, kFlood = 243;

int Connect(const std::string& from, const std::string& to, int timeoutMs) {
    return ConnectBlocking(from, to, netport::Request, timeoutMs);
}

// One request on its own connection; the reply, if one came within the limit.
std::optional<NetPacket> Ask(int host, const NetPacket& request, int limitMs = 5000) {
    const int fd = Connect(LoopbackAddress(host), LoopbackAddress(kServer), limitMs);
    if (fd < 0) return std::nullopt;
    std::optional<NetPacket> reply;
    if (::send(fd, request.Bytes(), NetPacket::kSize, MSG_NOSIGNAL) ==
        static_cast<ssize_t>(NetPacket::kSize)) {
        const auto bytes = ReadToEnd(fd, limitMs);
        reply = NetPacket::FromBytes(bytes.data(), bytes.size());
    }
    ::close(fd);
    return reply;
}

std::int16_t Result(const std::optional<NetPacket>& reply) {
    return reply ? reply->NetInt16(0) : -1;
}

NetPacket OpenAccount(const std::string& id, const std::string& type, long long cash) {
    NetPacket open(CmdOpenAccount);
    open.SetText(13, 11, id);
    open.SetText(24, 24, type);
    open.SetCurrency(56, cash);
    open.SetNetInt16(64, 2);
    open.SetNetInt16(66, 2);
    return open;
}

// Of an ordinary account: the prepayment, 1 yuan for the PC, the rest back in cash. Of a
// member: 4 yuan from the stored value.
NetPacket CheckOut(const std::string& id, bool member) {
    NetPacket checkOut(CmdCheckOut);
    checkOut.SetText(0, 16, id);
    checkOut.SetCurrency(16, member ? 0 : 10 * kYuan);
    checkOut.SetCurrency(24, (member ? 4 : 1) * kYuan);
    checkOut.SetCurrency(40, member ? 0 : -9 * kYuan);
    checkOut.SetCurrency(48, member ? 0 : -9 * kYuan);
    checkOut.SetCurrency(56, member ? 4 * kYuan : 0);
    checkOut.SetCurrency(72, member ? 4 * kYuan : 0);
    return checkOut;
}

NetPacket Logon(const std::string& number) {
    NetPacket request(CmdLogon);
    request.SetText(0, 17, number);
    return request;
}

// The 200 PCs: a datagram socket each on port 18021 of its address, answering every poll.
class PolledPcs {
public:
    PolledPcs() {
        for (int i = 0; i < kPcs; ++i)
            agents_.push_back(std::make_unique<TestAgent>(LoopbackAddress(kFirstPc + i)));
        thread_ = std::thread([this] {
            std::vector<pollfd> polls;
            while (!stop_) {
                for (auto& agent : agents_) {
                    for (const auto& got : agent->Collect()) {
                        if (got.bytes.size() == NetPacket::kSize &&
                            got.Packet().Cmd() == CmdPollStatus) {
                            agent->Report(LoopbackAddress(kServer), 3, 2048, 0);
                            ++polls_;
                        }
                    }
                    agent->Clear();
                }
                std::this_thread::sleep_for(10ms);
            }
        });
    }
    ~PolledPcs() {
        stop_ = true;
        thread_.join();
    }
    long Polls() const { return polls_; }
    bool Bound() const {
        return std::all_of(agents_.begin(), agents_.end(), [](auto& a) { return a->Bound(); });
    }

private:
    std::vector<std::unique_ptr<TestAgent>> agents_;
    std::atomic<bool> stop_{false};
    std::atomic<long> polls_{0};
    std::thread thread_;
};

// Slow bytes, idle connections, garbage of every code and datagram floods, until destroyed.
class HostilePeers {
public:
    HostilePeers() {
        for (int i = 0; i < 4; ++i)
            threads_.emplace_back([this, host = kFirstSlow + i] {
                while (!stop_) {
                    const int fd = Connect(LoopbackAddress(host), LoopbackAddress(kServer), 1000);
                    if (fd < 0) continue;
                    const unsigned char one = CmdLogon;
                    ::send(fd, &one, 1, MSG_NOSIGNAL);
                    ReadToEnd(fd, 300, &stop_);
                    ::close(fd);
                }
            });
        for (int i = 0; i < 2 * kStrangers; ++i)
            threads_.emplace_back([this, host = kFirstStranger + i % kStrangers] {
                while (!stop_) {
                    const int fd = Connect(LoopbackAddress(host), LoopbackAddress(kServer), 1000);
                    if (fd < 0) continue;
                    ReadToEnd(fd, 5000, &stop_);
                    ::close(fd);
                }
            });
        for (int host : {kGarbage, kFirstPc + kPcs - 1})
            threads_.emplace_back([this, host] {
                std::mt19937 random(static_cast<unsigned>(host));
                for (std::uint32_t code = 0; !stop_; code = (code + 1) % 256) {
                    NetPacket packet(code);
                    for (std::size_t i = 4; i < NetPacket::kSize; ++i)
                        packet.Bytes()[i] = static_cast<unsigned char>(random());
                    Ask(host, packet, 1000);
                }
            });
        threads_.emplace_back([this] {
            TestAgent flood(LoopbackAddress(kFlood), 0);
            std::mt19937 random(77);
            std::vector<unsigned char> bytes(NetPacket::kSize + 40);
            while (!stop_) {
                for (auto& b : bytes) b = static_cast<unsigned char>(random());
                bytes[0] = static_cast<unsigned char>(random() % 8);  // codes the receiver knows
                bytes[1] = bytes[2] = bytes[3] = 0;
                flood.SendBytes(LoopbackAddress(kServer), bytes.data(),
                                random() % 2 ? NetPacket::kSize : bytes.size());
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~HostilePeers() {
        stop_ = true;
        for (auto& thread : threads_) thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

long OpenDescriptors(pid_t pid) {
    std::error_code error;
    long count = 0;
    for (auto it =
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

std::vector<process_testing::Machine> PcsOfTheTable() {
    std::vector<process_testing::Machine> pcs;
    for (int i = 0; i < kPcs; ++i)
        pcs.push_back({std::to_string(i + 1), LoopbackAddress(kFirstPc + i)});
    return pcs;
}

class CorvalaSoak : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing is charged by the minute: the books hold exactly what the cashier booked.
        PriceTariff tariff;
        PriceSchemeData free;
        free.SchemeName = "免费";
        for (const char* type : {"普通用户", "会员"})
            for (std::int16_t mode : {1, 2})
                free.MatchItems.push_back(PriceMatchItem{0, type, mode});
        tariff.Schemes.push_back(free);
        WritePriceFile(tariff, folder.PathOf("price.cfg"));
        // The desk the administrator released.
        WritePrivateProfileString("CashierIPAddrs", "Num", "1", folder.CfgPath().c_str());
        WritePrivateProfileString("CashierIPAddrs", "IP0", LoopbackAddress(kCashier).c_str(),
                                  folder.CfgPath().c_str());
        corvala.Program().output = folder.PathOf("corvala-errors.log");
        corvala.Program().messageLog = folder.PathOf("server.log");
        corvala.Program().clock = "2026-03-14 09:30:00@20";
    }

    // Starts the program at a fast clock and waits until its request port answers.
    bool Run() {
        if (!corvala.Start()) return false;
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            if (Ask(kFirstPc, NetPacket(CmdGetAutoCloseTm), 1000)) return true;
            if (!corvala.Running()) return false;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    pid_t Server() { return corvala.Program().Pid(); }
    long long Number(const std::string& database, const std::string& sql) {
        const Rows rows = folder.Query(database, sql);
        return rows.empty() || rows[0].empty() || rows[0][0].empty() ? 0 : std::stoll(rows[0][0]);
    }

    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::CorvalaProcess corvala{folder, LoopbackAddress(kServer), PcsOfTheTable()};
};

TEST_F(CorvalaSoak, TwoHundredPcsAndHostilePeersKeepTheBooksAndTheLogOnsQuick) {
    PolledPcs pcs;
    ASSERT_TRUE(pcs.Bound());
    ASSERT_TRUE(Run()) << folder.Take("corvala-errors.log");
    std::this_thread::sleep_for(3s);  // the first passes
    const long descriptorsBefore = OpenDescriptors(Server());
    const long memoryBefore = ResidentKilobytes(Server());

    std::vector<double> waits;
    int rounds = 0, failures = 0;
    {
        HostilePeers hostile;
        const auto end = std::chrono::steady_clock::now() + 40s;
        for (; rounds < 12 && std::chrono::steady_clock::now() < end; ++rounds) {
            for (int i = 0; i < 20; ++i) {
                const std::string id = "S" + std::to_string(rounds) + "_" + std::to_string(i);
                failures += Result(Ask(kCashier, OpenAccount(id, "普通用户", 10 * kYuan))) != 0;
                const auto sent = std::chrono::steady_clock::now();
                const std::int16_t logon = Result(Ask(kFirstPc + i, Logon(id)));
                waits.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - sent)
                                    .count());
                // On at the PC: in its use mode, or (4) before the identity registration.
                failures += logon != 1 && logon != 2 && logon != 4;
                Ask(kFirstPc + i, NetPacket(CmdLogoff), 1000);  // no reply
                failures += Result(Ask(kCashier, CheckOut(id, false))) != 0;
            }
        }
    }
    // The hostile connections go within their 3 s, the answered ones 5 s after their reply.
    std::this_thread::sleep_for(7s);
    const long descriptorsAfter = OpenDescriptors(Server());
    const long memoryAfter = ResidentKilobytes(Server());

    std::sort(waits.begin(), waits.end());
    std::cout << rounds * 20 << " accounts; log-on median " << waits[waits.size() / 2]
              << " ms, worst " << waits.back() << " ms; " << pcs.Polls() << " polls answered; "
              << "descriptors " << descriptorsBefore << " -> " << descriptorsAfter << ", resident "
              << memoryBefore << " -> " << memoryAfter << " KiB\n";
    EXPECT_EQ(failures, 0);
    EXPECT_LT(waits.back(), 1000.0) << "no log-on waited over 1 s";
    EXPECT_GT(pcs.Polls(), kPcs) << "the PCs were polled";
    EXPECT_LE(descriptorsAfter, descriptorsBefore + 2);
#ifndef __SANITIZE_ADDRESS__
    // Under the address sanitizer freed blocks wait in its quarantine, so the resident size
    // says nothing about leaks there.
    EXPECT_LE(memoryAfter, memoryBefore + 16 * 1024);
#endif

    const long long accounts = rounds * 20;
    EXPECT_EQ(Number("Control.mdb", "SELECT Count(*) FROM CurTab_UserProp"), 0);
    EXPECT_EQ(Number("Control.mdb", "SELECT Count(*) FROM CurTab_Settlement"), 0);
    EXPECT_EQ(Number("Business.mdb", "SELECT Count(*) FROM BusTab_User"), accounts);
    EXPECT_EQ(Number("Business.mdb", "SELECT Count(DISTINCT UserID) FROM BusTab_User"), accounts);
    EXPECT_EQ(Number("Business.mdb", "SELECT SUM(ComputerConsume) FROM BusTab_User"),
              accounts * kYuan);
    EXPECT_EQ(Number("Business.mdb", "SELECT SUM(ResultMoney) FROM BusTab_CashIncome"),
              accounts * 10 * kYuan);
    EXPECT_TRUE(corvala.Running()) << "the server runs on";
}

// The cashier opens and checks out members' accounts (4 yuan from the stored value each) while
// the program is killed at random moments and started again; whatever got no reply is asked
// again. Each member's balance and settlements agree exactly: nothing lost, nothing doubled.
TEST_F(CorvalaSoak, KilledAtRandomMomentsTheBooksNeitherLoseNorDouble) {
    constexpr int kMembers = 8, kKills = 6;
    std::string members;
    for (int m = 0; m < kMembers; ++m)
        members += std::string(m ? "," : "") + "('K" + std::to_string(m) +
                   "', '会员', 'Han', '11', '1', 'Co', 'CN', '', 'pw', 46095, 1000000, 'N', '')";
    ASSERT_TRUE(folder.Execute(
        "Member.mdb",
        "INSERT INTO MemTab_Member (MemberID, MemberType, Name, CertificateType, CertificateID, "
        "Company, Country, Detail, Pswd, OpenDate, RemainMoney, PubTitle, Remark) VALUES " +
            members));
    for (int m = 0; m < kMembers; ++m)
        ASSERT_TRUE(folder.Execute("Member.mdb",
                                   "INSERT INTO MemTab_LimitTm (MemberID, BeginTm, EndTm, Flag) "
                                   "VALUES ('K" +
                                       std::to_string(m) + "', 46095, 0, 0)"));
    std::mt19937 random(35);
    int kills = 0;
    while (kills < kKills) {
        ASSERT_TRUE(Run()) << folder.Take("corvala-errors.log");
        std::atomic<bool> killed{false};
        const auto delay =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2500)(random));
        const pid_t running = Server();
        std::thread killer([&] {
            std::this_thread::sleep_for(delay);
            ::kill(running, SIGKILL);
            killed = true;
        });
        // Each member in turn: open (asked again until it is open), then check out (asked
        // again until it is done or the account is gone).
        for (int turn = 0; !killed; ++turn) {
            const std::string id = "K" + std::to_string(turn % kMembers);
            const std::int16_t opened = Result(Ask(kCashier, OpenAccount(id, "会员", 0), 2000));
            if (opened != 0 && opened != 1) continue;  // no reply: asked again next time
            Result(Ask(kCashier, CheckOut(id, true), 2000));
        }
        killer.join();
        corvala.Program().WaitExit(10s);
        ++kills;
    }
    // Started once more: every account still open is checked out, once.
    ASSERT_TRUE(Run());
    for (int m = 0; m < kMembers; ++m) {
        const std::string id = "K" + std::to_string(m);
        std::int16_t result = -1;
        for (int tries = 0; tries < 5 && result != 0 && result != 1; ++tries)
            result = Result(Ask(kCashier, CheckOut(id, true)));
        EXPECT_TRUE(result == 0 || result == 1) << id << ": " << result;
    }
    EXPECT_EQ(Number("Control.mdb", "SELECT Count(*) FROM CurTab_UserProp"), 0);
    EXPECT_EQ(Number("Control.mdb", "SELECT Count(*) FROM CurTab_Settlement"), 0);
    long long settled = 0;
    for (int m = 0; m < kMembers; ++m) {
        const std::string id = "K" + std::to_string(m);
        const long long checkOuts =
            Number("Business.mdb", "SELECT Count(*) FROM BusTab_User WHERE UserID = '" + id + "'");
        const long long balance = Number(
            "Member.mdb", "SELECT RemainMoney FROM MemTab_Member WHERE MemberID = '" + id + "'");
        const long long consumed = Number(
            "Member.mdb", "SELECT Count(*) FROM MemTab_RsvConsume WHERE MemberID = '" + id + "'");
        const long long income =
            Number("Business.mdb",
                   "SELECT SUM(SubMoney) FROM BusTab_RsvIncome WHERE UserID = '" + id + "'");
        EXPECT_EQ(balance, 100 * kYuan - checkOuts * 4 * kYuan) << id;
        EXPECT_EQ(consumed, checkOuts) << id;
        EXPECT_EQ(income, checkOuts * 4 * kYuan) << id;
        settled += checkOuts;
    }
    std::cout << kills << " kills; " << settled << " check-outs, each booked once\n";
    EXPECT_GT(settled, 0);
}

}  // namespace
