// The request port of the running server as a cafe's PCs meet it: the real program as a process
// on an address of this test's own, PCs connecting from the addresses of its machine table, a
// monitor listening on port 18021 of another, and the rows the requests write read back from
// the program's databases.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <thread>

#include "base_testing/local_time.h"
#include "base_testing/wait_until.h"
#include "clock/clock.h"
#include "common_settings/ClientSetting.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "network/TestAgent.h"
#include "network/TestRequester.h"
#include "price/PriceFile.h"
#include "profile/private_profile.h"

namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kSentinel = "qmtrvlqmtr";
constexpr long long kYuan = 10000;  // CURRENCY units

// 2026/3/14 09:00 local time, half an hour before the program's clock.
const std::time_t kOpenedAt = base_testing::LocalTime(2026, 3, 14, 9);

std::uint32_t AddressNumber(const std::string& dotted) {
    std::uint32_t number = 0;
    std::size_t from = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = dotted.find('.', from);
        number = (number << 8) | static_cast<std::uint32_t>(std::stoul(dotted.substr(from, dot)));
        from = dot + 1;
    }
    return number;
}

// (The program folder is named after the test, and the frame's window socket lives in it: test
// names stay short enough for a socket path.)
class CorvalaRequests : public ::testing::Test {
protected:
    // Three PCs (machines 1, 2, 3 on hosts 10, 11, 12), the monitor on host 50, two ordinary
    // accounts left open at the desk and two stored-value members on file.
    void SetUp() override {
        WritePrivateProfileString("GASoft", "IPAddr", LoopbackAddress(50).c_str(),
                                  folder.CfgPath().c_str());
        // Members pay 2 yuan an hour, at least 1 yuan, charges cut to the fen.
        PriceTariff tariff;
        tariff.PrecisionDegree = 2;
        tariff.CarryAmount = 10;
        PriceSchemeData members;
        members.SchemeName = "会员";
        members.UnitPrice = CY{2 * kYuan};
        members.MinCharge = CY{kYuan};
        for (std::int16_t mode : {1, 2})
            members.MatchItems.push_back(PriceMatchItem{0, "会员", mode});
        tariff.Schemes.push_back(members);
        WritePriceFile(tariff, folder.PathOf("price.cfg"));

        std::tm opened{};
        ::localtime_r(&kOpenedAt, &opened);
        const std::string begin = std::to_string(timekeeping::OleDateFromLocal(opened));
        // 0031 has not logged on yet; 0032 chose "abc" and has a complete registration.
        ASSERT_TRUE(folder.Execute(
            "Control.mdb",
            "INSERT INTO CurTab_UserProp (UserID, UserType, Pswd, BeginTm, Timer, TimerType, "
            "AdvPaymentCash, AdvPaymentRsv, UseMode, UseModeChangedNum, MachineID, PriceChanged, "
            "Registered) VALUES ('0031', '普通用户', '', " +
                begin + ", 0, 2, 100000, 0, 2, 0, '', 0, 2), ('0032', '普通用户', 'abc', " + begin +
                ", 0, 2, 100000, 0, 2, 0, '', 0, 2);"
                "INSERT INTO CurTab_Registry (UserID, Name, CertificateType, CertificateID, "
                "Company, Country, Detail, RegisterTm) VALUES ('0032', '李雷', '11', "
                "'110101199001011234', '星海公司', '中国', '三楼', " +
                begin + ")"));
        ASSERT_TRUE(folder.Execute(
            "Member.mdb",
            "INSERT INTO MemTab_Member (MemberID, MemberType, Name, CertificateType, "
            "CertificateID, Company, Country, Detail, Pswd, OpenDate, RemainMoney, PubTitle, "
            "Remark) VALUES ('7001', '会员', '韩梅', '11', '110102', 'Co', 'CN', '', 'pw', " +
                begin +
                ", 300000, 'Nestiva', ''), ('7002', '会员', '林涛', '11', '110103', 'Co', 'CN', "
                "'', 'pw', " +
                begin +
                ", 300000, 'Nestiva', '');"
                "INSERT INTO MemTab_LimitTm (MemberID, BeginTm, EndTm, Flag) VALUES "
                "('7001', " +
                begin + ", 0, 0), ('7002', " + begin + ", 0, 0)"));
        for (int host : {10, 11, 12, 50}) {
            agents[host] = std::make_unique<TestAgent>(LoopbackAddress(host));
            ASSERT_TRUE(agents[host]->Bound()) << host;
        }
    }

    // Starts the program, its clock standing at the time, and waits until its request port
    // answers.
    void Run(const std::vector<std::string>& more = {},
             const std::string& clock = "2026-03-14 09:30:00@0") {
        corvala.Program().clock = clock;
        corvala.Program().environment = more;
        corvala.Program().messageLog = folder.PathOf("server.log");
        ASSERT_TRUE(corvala.Start()) << folder.Take("server.log");
        ASSERT_TRUE(Ask(10, NetPacket(CmdGetAutoCloseTm))) << "the request port did not answer";
    }
    bool Running() { return corvala.Running(); }

    // The bytes the server sent on one connection from the host before it ended its side.
    std::vector<unsigned char> Exchange(int host, const void* bytes, std::size_t length) {
        TestRequester peer(LoopbackAddress(host), LoopbackAddress(1), netport::Request);
        if (!peer.Connected() || !peer.Send(bytes, length)) return {};
        base_testing::WaitUntil([&] { return peer.Ended(); }, 10s, 5ms);
        return peer.received;
    }
    std::optional<NetPacket> Ask(int host, const NetPacket& request) {
        const auto bytes = Exchange(host, request.Bytes(), NetPacket::kSize);
        return NetPacket::FromBytes(bytes.data(), bytes.size());
    }
    static NetPacket Logon(const std::string& number, const std::string& password) {
        NetPacket request(CmdLogon);
        request.SetText(0, 17, number);
        request.SetText(17, 17, password);
        return request;
    }
    static std::int16_t Result(const std::optional<NetPacket>& reply) {
        return reply ? reply->NetInt16(0) : -1;
    }
    // The datagrams of one code that reached the host, waiting up to 10 s for the first.
    std::vector<NetPacket> Received(int host, std::uint32_t cmd) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            auto packets = agents.at(host)->Of(cmd);
            if (!packets.empty() || std::chrono::steady_clock::now() > end) return packets;
            agents.at(host)->Collect(50);
        }
    }
    Rows Account(const std::string& userID) {
        return folder.Query("Control.mdb",
                            "SELECT Pswd, MachineID, AdvPaymentRsv FROM CurTab_UserProp WHERE "
                            "UserID = '" +
                                userID + "'");
    }

    process_testing::InstalledFolder folder;
    // Three PCs: machines 1, 2, 3 on hosts 10, 11, 12.
    process_testing::CorvalaProcess corvala{
        folder,
        LoopbackAddress(1),
        {{"1", LoopbackAddress(10)}, {"2", LoopbackAddress(11)}, {"3", LoopbackAddress(12)}}};
    std::map<int, std::unique_ptr<TestAgent>> agents;
};

TEST_F(CorvalaRequests, LogOnsPasswordsAndTheRegistration) {
    Run();
    // A wrong password: result 3 and the account stays off every PC.
    EXPECT_EQ(Result(Ask(10, Logon("0032", "xyz"))), 3);
    EXPECT_EQ(Account("0032"), (Rows{{"abc", "", "0"}}));
    // The right one from machine 1: the use mode, the start time, the account on the machine,
    // and the complete registration reported to the monitor.
    const auto reply = Ask(10, Logon("0032", "abc"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Cmd(), CmdLogon);
    EXPECT_EQ(Result(reply), 2);
    EXPECT_EQ(reply->NetInt32(4), static_cast<std::int32_t>(kOpenedAt));
    EXPECT_EQ(Account("0032"), (Rows{{"abc", "1", "0"}}));
    const auto registrations = Received(50, CmdGASoftRegisterInfo);
    ASSERT_EQ(registrations.size(), 1u);
    const NetPacket& report = registrations[0];
    EXPECT_EQ(static_cast<std::uint32_t>(report.IntelInt32(0)), AddressNumber(LoopbackAddress(10)));
    EXPECT_EQ(report.Text(4, 11), "0032");
    EXPECT_EQ(report.Text(15, 3), "11");
    EXPECT_EQ(report.Text(18, 19), "110101199001011234");
    EXPECT_EQ(report.Text(37, 31), "李雷");
    EXPECT_EQ(report.Text(68, 31), "星海公司");
    EXPECT_EQ(report.Text(99, 21), "中国");
    EXPECT_EQ(report.Text(120, 32), "三楼");

    // A PC that is not in the machine table gets nothing, and the account stays where it is;
    // the query of a released cashier at the same address is answered.
    EXPECT_TRUE(Exchange(99, Logon("0032", "abc").Bytes(), NetPacket::kSize).empty());
    EXPECT_EQ(Account("0032"), (Rows{{"abc", "1", "0"}}));
    WritePrivateProfileString("CashierIPAddrs", "Num", "1", folder.CfgPath().c_str());
    WritePrivateProfileString("CashierIPAddrs", "IP0", LoopbackAddress(99).c_str(),
                              folder.CfgPath().c_str());
    NetPacket query(CmdQueryUser);
    query.SetText(0, 12, "0032");
    const auto answer = Ask(99, query);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Cmd(), CmdQueryUser);
    EXPECT_EQ(answer->Text(4, 17), "普通用户");

    // A first log-on without a password stores the sentinel, which then admits any password;
    // the second log-on moves the account to the other PC.
    EXPECT_EQ(Result(Ask(11, Logon("0031", ""))), 2);
    EXPECT_EQ(Account("0031"), (Rows{{kSentinel, "2", "0"}}));
    EXPECT_EQ(Result(Ask(12, Logon("0031", "anything"))), 2);
    EXPECT_EQ(Account("0031"), (Rows{{kSentinel, "3", "0"}}));

    // An ordinary account may not check itself out.
    EXPECT_EQ(Result(Ask(10, NetPacket(CmdSelfCheckOut))), 3);
    EXPECT_EQ(Account("0032"), (Rows{{"abc", "1", "0"}}));
    EXPECT_TRUE(Running());
}

TEST_F(CorvalaRequests, AMemberOpensAndChecksOutOntoItsBalance) {
    Run();
    // A member on file is opened on the spot; a refusal opens nothing.
    EXPECT_EQ(Result(Ask(12, Logon("7001", "bad"))), 3);
    EXPECT_TRUE(Account("7001").empty());
    EXPECT_GE(Result(Ask(12, Logon("7001", "pw"))), 1);
    EXPECT_EQ(Account("7001"), (Rows{{"pw", "3", std::to_string(30 * kYuan)}}))
        << "the balance moves into the account";

    // 7002 opens at the other PC; the server is restarted an hour later (the accounts come back
    // from its rows), and 7002 asks what its stay costs and checks itself out: the charge is
    // taken from the stored value, the change stays on file.
    ASSERT_GE(Result(Ask(11, Logon("7002", "pw"))), 1);
    ASSERT_NE(corvala.Stop(), -1) << "the server did not end";
    Run({}, "2026-03-14 10:30:00@0");
    const auto info = Ask(11, NetPacket(CmdGetConsumeInfo));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->NetInt16(0), 1);
    const std::int64_t fee = info->Currency(16);
    EXPECT_EQ(fee, 2 * kYuan) << "an hour";
    EXPECT_EQ(info->Currency(24), 30 * kYuan - fee);
    EXPECT_EQ(info->Currency(32), 0) << "no cash due";
    EXPECT_EQ(Result(Ask(11, NetPacket(CmdSelfCheckOut))), 1);
    EXPECT_TRUE(Account("7002").empty());
    EXPECT_EQ(
        folder.Query("Member.mdb", "SELECT RemainMoney FROM MemTab_Member WHERE MemberID = '7002'"),
        (Rows{{std::to_string(30 * kYuan - fee)}}));
    EXPECT_EQ(Result(Ask(11, NetPacket(CmdSelfCheckOut))), 4) << "nobody left on the PC";
    EXPECT_EQ(Account("7001"), (Rows{{"pw", "3", std::to_string(30 * kYuan)}}));

    // The release goes to the monitor with the PC's address; no program takes the lock notice
    // on the PC, so the use ends there by command 2.
    const auto releases = Received(50, CmdGASoftMachineLock);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].Text(0, 17), LoopbackAddress(11));
    EXPECT_EQ(Received(11, CmdEndSession).size(), 1u);
    EXPECT_TRUE(agents.at(12)->Of(CmdEndSession).empty());
}

TEST_F(CorvalaRequests, AChangedMemberPasswordHoldsAcrossARestart) {
    Run();
    ASSERT_GE(Result(Ask(12, Logon("7001", "pw"))), 1);
    NetPacket change(CmdChangeMemberPswd);
    change.SetText(0, 17, "pw");
    change.SetText(17, 17, "n3w");
    ASSERT_EQ(Result(Ask(12, change)), 2);
    ASSERT_NE(corvala.Stop(), -1) << "the server did not end";

    Run({}, "2026-03-14 09:40:00@0");
    EXPECT_EQ(Result(Ask(10, Logon("7001", "pw"))), 3) << "the old one is gone";
    EXPECT_GE(Result(Ask(10, Logon("7001", "n3w"))), 1);
    EXPECT_EQ(Account("7001"), (Rows{{"n3w", "1", std::to_string(30 * kYuan)}}));
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT Pswd FROM MemTab_Member WHERE MemberID = '7001'"),
              (Rows{{"n3w"}}));
}

// The request port and the report port held by another program: the server says so at once,
// tries every minute (a minute of its fast clock here) and serves the PCs once they are free.
TEST_F(CorvalaRequests, APortThatCannotBeBoundIsSaidAndTriedAgain) {
    auto hold = [&](int type, unsigned port) {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, LoopbackAddress(1).c_str(), &address.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (type == SOCK_STREAM) ::listen(fd, 1);
        return fd;
    };
    const int tcp = hold(SOCK_STREAM, netport::Request);
    const int udp = hold(SOCK_DGRAM, netport::ServerDatagram);
    corvala.Program().output = folder.PathOf("corvala-errors.log");
    corvala.Program().messageLog = folder.PathOf("server.log");
    corvala.Program().clock = "2026-03-14 09:30:00@30";
    // Started without waiting for the request port: the test's own socket holds it.
    ASSERT_TRUE(corvala.Program().Start());
    auto logSays = [&](const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            if (folder.Take("corvala-errors.log").find(text) != std::string::npos) return true;
            if (!Running()) return false;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    EXPECT_TRUE(
        logSays("TCP 18020 cannot be bound on " + LoopbackAddress(1) + ": Address already in use"))
        << folder.Take("corvala-errors.log");
    EXPECT_TRUE(
        logSays("UDP 18022 cannot be bound on " + LoopbackAddress(1) + ": Address already in use"));
    ::close(tcp);
    ::close(udp);
    EXPECT_TRUE(logSays("the PCs are served again"))
        << folder.Take("corvala-errors.log") << folder.Take("server.log");
    EXPECT_EQ(Result(Ask(10, Logon("0032", "abc"))), 2) << "a PC is served";
}

TEST_F(CorvalaRequests, AOneCardConsoleHearsWhoLeftTheMachine) {
    folder.UseGCardDouble();
    folder.SetGCardDouble("CardConsoleType", "1");
    Run({"NESTIVA_GCARD_DOUBLE=" + folder.PathOf("gcard-double.cfg")});
    ASSERT_GE(Result(Ask(12, Logon("7001", "pw"))), 1);
    ASSERT_EQ(Result(Ask(12, NetPacket(CmdSelfCheckOut))), 1);
    // The report goes before the machine is freed, so it still names the member.
    const auto releases = Received(50, CmdGASoftMachineLockUser);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].Text(0, 21), LoopbackAddress(12));
    EXPECT_EQ(releases[0].Text(21, 15), "7001");
    EXPECT_TRUE(agents.at(50)->Of(CmdGASoftMachineLock).empty());
}

TEST_F(CorvalaRequests, TwoPacketsAndGarbageTouchNoAccount) {
    Run();
    // Two log-ons on one connection: only the first is carried out.
    const NetPacket first = Logon("0031", ""), second = Logon("0032", "abc");
    std::vector<unsigned char> both(2 * NetPacket::kSize);
    std::memcpy(both.data(), first.Bytes(), NetPacket::kSize);
    std::memcpy(both.data() + NetPacket::kSize, second.Bytes(), NetPacket::kSize);
    EXPECT_EQ(Exchange(10, both.data(), both.size()).size(), NetPacket::kSize);
    EXPECT_EQ(Account("0031"), (Rows{{kSentinel, "1", "0"}}));
    EXPECT_EQ(Account("0032"), (Rows{{"abc", "", "0"}}));

    // Random bodies without a terminator in every agent code from the PC with the customer.
    const Rows accounts = folder.Query("Control.mdb", "SELECT * FROM CurTab_UserProp");
    const Rows members = folder.Query("Member.mdb", "SELECT * FROM MemTab_Member");
    std::mt19937 random(1931);
    // (24, 35 and 128 act on the customer whatever their body holds: nothing to garble.)
    for (const std::uint32_t code :
         {CmdGetPatch, CmdGetClientSetting, CmdRegisterClient, CmdLogon, CmdChangeUseMode,
          CmdChangeMemberPswd, CmdGetConsumeInfo, CmdGetUrlForbid, CmdGetAutoCloseTm}) {
        NetPacket packet(code);
        for (std::size_t i = 4; i < NetPacket::kSize; ++i)
            packet.Bytes()[i] = static_cast<unsigned char>(random() | 0x80);
        Exchange(10, packet.Bytes(), NetPacket::kSize);
        ASSERT_TRUE(Running()) << code;
    }
    // Short and overlong packets, and code 0.
    Exchange(10, first.Bytes(), 40);
    std::vector<unsigned char> overlong(600, 0xFF);
    Exchange(10, overlong.data(), overlong.size());
    Exchange(10, NetPacket(0).Bytes(), NetPacket::kSize);

    EXPECT_TRUE(Running());
    EXPECT_EQ(folder.Query("Control.mdb", "SELECT * FROM CurTab_UserProp"), accounts);
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT * FROM MemTab_Member"), members);
    EXPECT_EQ(Result(Ask(11, Logon("0032", "abc"))), 2) << "the next request is answered";
}

// The remote cashier from an address outside the machine table, the layout map from a PC's:
// the member's opening and top-up (with the bonus of the running frame's table), the member
// record, and an ordinary account opened, seen open and closed; money codes from a PC's address
// get nothing and book nothing.
TEST_F(CorvalaRequests, TheRemoteCashierAndTheLayoutMap) {
    constexpr int kCashier = 20, kPc = 10;
    // A top-up of 100 yuan earns 20 more.
    std::array<unsigned char, 24> bonus{};
    const std::int64_t paid = 100 * kYuan, extra = 20 * kYuan;
    std::memcpy(bonus.data(), &paid, sizeof paid);
    std::memcpy(bonus.data() + 8, &extra, sizeof extra);
    WritePrivateProfileString("RsvLargress", "Count", "1", folder.CfgPath().c_str());
    WritePrivateProfileStruct("RsvLargress", "Item0", bonus.data(), bonus.size(),
                              folder.CfgPath().c_str());
    // The desk the administrator released.
    WritePrivateProfileString("CashierIPAddrs", "Num", "1", folder.CfgPath().c_str());
    WritePrivateProfileString("CashierIPAddrs", "IP0", LoopbackAddress(kCashier).c_str(),
                              folder.CfgPath().c_str());
    Run();

    const auto count = Ask(kPc, NetPacket(CmdGetMachineCount));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->Cmd(), CmdGetMachineCount);
    EXPECT_EQ(count->NetInt32(0), 3);

    // 96: a new member with 50 yuan, as the cashier lays the record out.
    NetPacket member(CmdAddMember);
    member.SetText(0, 13, "7100");
    member.SetText(13, 17, "会员");
    member.SetText(30, 11, "韩梅梅");
    member.SetDate(104, 46095.375);
    member.SetCurrency(112, 50 * kYuan);
    auto reply = Ask(kCashier, member);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Cmd(), CmdAddMember);
    EXPECT_EQ(Result(reply), 0);

    // 98 from a PC's address: no reply, nothing booked; from the cashier: booked.
    NetPacket topUp(CmdAddMemberRsv);
    topUp.SetText(0, 16, "7100");
    topUp.SetCurrency(16, 100 * kYuan);
    EXPECT_FALSE(Ask(kPc, topUp));
    EXPECT_EQ(Result(Ask(kCashier, topUp)), 0);
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT Name, RemainMoney FROM MemTab_Member WHERE MemberID='7100'"),
              (Rows{{"韩梅梅", "1700000"}}));
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT Event, EventMoney FROM MemTab_History "
                           "WHERE MemberID='7100' ORDER BY ID"),
              (Rows{{"1", "500000"}, {"2", "1200000"}}))
        << "the bonus is the member's";
    EXPECT_EQ(folder.Query("Business.mdb",
                           "SELECT IncomeType, ResultMoney FROM BusTab_CashIncome "
                           "WHERE UserID='7100' ORDER BY ID"),
              (Rows{{"4", "500000"}, {"4", "1000000"}}))
        << "the cash book has what was paid";

    // 102: the member record comes back.
    NetPacket info(CmdGetMemberInfo);
    info.SetText(0, 11, "7100");
    reply = Ask(kCashier, info);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text(0, 13), "7100");
    EXPECT_EQ(reply->Text(30, 11), "韩梅梅");
    EXPECT_EQ(reply->Currency(112), 170 * kYuan);
    EXPECT_EQ(reply->Date(104), 46095.375);

    // 40 opens an ordinary account, 39 then shows it open, 41 closes it.
    NetPacket open(CmdOpenAccount);
    open.SetText(13, 11, "0040");
    open.SetText(24, 24, "普通用户");
    open.SetCurrency(56, 10 * kYuan);
    open.SetNetInt16(64, 2);
    open.SetNetInt16(66, 2);
    EXPECT_FALSE(Ask(kPc, open)) << "not from a PC";
    EXPECT_EQ(Account("0040"), Rows{});
    EXPECT_EQ(Result(Ask(kCashier, open)), 0);
    EXPECT_EQ(Account("0040"), (Rows{{"", "", "0"}}));
    NetPacket query(CmdQueryUser);
    query.SetText(0, 12, "0040");
    reply = Ask(kCashier, query);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 2);
    EXPECT_EQ(reply->Text(4, 17), "普通用户");
    NetPacket checkOut(CmdCheckOut);
    checkOut.SetText(0, 16, "0040");
    checkOut.SetCurrency(16, 10 * kYuan);
    checkOut.SetCurrency(40, -10 * kYuan);
    checkOut.SetCurrency(48, -10 * kYuan);
    EXPECT_EQ(Result(Ask(kCashier, checkOut)), 0);
    reply = Ask(kCashier, query);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 1) << "closed";
    EXPECT_EQ(Account("0040"), Rows{});
}

}  // namespace
