// The real program, started from its installed folder as a cafe starts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "CorvalaFolder.h"
#include "CorvalaProcess.h"
#include "common_settings/ClientSetting.h"
#include "network/TestAgent.h"
#include "network/TestRequester.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "registry/winreg.h"

namespace {

using namespace std::chrono_literals;

class CorvalaProgram : public ::testing::Test {
protected:
    // The server's sockets on an address of this test's own, and one PC in its machine table.
    void ConfigureNetwork() { folder.SetCafeNetwork(TestAddress(1), {TestAddress(10)}); }
    pid_t Start(const std::string& messageLog) { return processes.Start(messageLog); }
    int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
        return processes.WaitExit(pid, limit);
    }
    bool WaitFor(const std::string& file, std::chrono::milliseconds limit) {
        return CorvalaProcesses::WaitFor(file, limit);
    }

    CorvalaFolder folder;
    CorvalaProcesses processes{folder};
};

TEST_F(CorvalaProgram, ASecondStartRefusesWithTheMessageAndLeavesTheFirstRunning) {
    ConfigureNetwork();
    const pid_t first = Start(folder.PathOf("first.log"));
    ASSERT_TRUE(WaitFor(folder.PathOf("UserCount.tmp"), 30s)) << "the server did not load";
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "Version"),
              "4.3.0.3");
    EXPECT_EQ(
        registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "ServerTitle"),
        "Nestiva4 服务版");
    const auto configured = std::filesystem::last_write_time(folder.CfgPath());

    const pid_t second = Start(folder.PathOf("second.log"));
    const int status = WaitExit(second, 20s);
    ASSERT_NE(status, -1) << "the second instance did not end";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder.Take("second.log"), "提示\tNestiva4服务版已经运行！\n");

    EXPECT_EQ(WaitExit(first, 200ms), -1) << "the first instance ended";
    EXPECT_EQ(std::filesystem::last_write_time(folder.CfgPath()), configured);
    EXPECT_EQ(folder.Take("first.log"), "");
}

TEST_F(CorvalaProgram, AMissingDatabaseEndsWithTheMessageAndTouchesNothing) {
    std::filesystem::remove(folder.PathOf("Database/Business.mdb"));
    const pid_t server = Start(folder.PathOf("server.log"));
    const int status = WaitExit(server, 30s);
    ASSERT_NE(status, -1) << "the server did not end";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(folder.Take("server.log"),
              "Nestiva4 服务版\t数据库文件不存在或密码不正确，请重新安装服务版！\n");
    EXPECT_FALSE(std::filesystem::exists(folder.CfgPath()));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("UserCount.tmp")));
    EXPECT_LE(folder.CountRows("Business.mdb", "BusTab_Event"), 0);
}

TEST_F(CorvalaProgram, ALibraryThatCannotBeCreatedEndsStartUpNamingIt) {
    const std::string command = folder.PathOf("regsvr") + " --registry '" + folder.RegistryPath() +
                                "' -u '" + folder.PathOf("Sappeta.so") + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const pid_t server = Start(folder.PathOf("server.log"));
    const int status = WaitExit(server, 30s);
    ASSERT_NE(status, -1) << "the server did not end";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string log = folder.Take("server.log");
    EXPECT_EQ(log.rfind("错误\t", 0), 0u) << log;
    EXPECT_NE(log.find("Sappeta"), std::string::npos) << log;
    EXPECT_NE(log.find("bus_NetPubC"), std::string::npos) << log;
}

TEST(InstallScript, WritesThePasswordOnceOwnerOnlyAndNeverReplacesItOrTheDatabases) {
    const auto target =
        std::filesystem::temp_directory_path() / ("corvala-install-" + std::to_string(getpid()));
    std::filesystem::remove_all(target);
    const std::string install = std::string(NESTIVA_SOURCE_DIR) + "/scripts/install.sh '" +
                                target.string() + "' '" + NESTIVA_BUILD_DIR + "' > '" +
                                target.string() + ".log' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const auto read = [&](const std::string& name) {
        std::ifstream in(target / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string settings = read("install.cfg");
    const auto key = settings.find("DatabasePassword=");
    ASSERT_NE(key, std::string::npos);
    const std::string password = settings.substr(key + 17, settings.find('\r', key) - key - 17);
    EXPECT_EQ(password.size(), 24u);
    EXPECT_EQ(
        std::filesystem::status(target / "install.cfg").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read(target.string() + ".log").find(password), std::string::npos);
    const std::string control = read("Database/Control.mdb");

    ASSERT_EQ(std::system(install.c_str()), 0);
    EXPECT_EQ(read("install.cfg"), settings);
    EXPECT_EQ(read("Database/Control.mdb"), control);
    std::filesystem::remove_all(target);
    std::filesystem::remove(target.string() + ".log");
}

}  // namespace

TEST_F(CorvalaProgram, TheRunningServerAnswersItsPcsOnTheConfiguredAddress) {
    ConfigureNetwork();
    TestAgent pc(TestAddress(10));
    ASSERT_TRUE(pc.Bound());
    Start(folder.PathOf("server.log"));
    ASSERT_TRUE(WaitFor(folder.PathOf("UserCount.tmp"), 30s)) << "the server did not load";
    // The receiver may open just after the context is loaded: ask again until it answers.
    bool answered = false;
    for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
        pc.Send(TestAddress(1), NetPacket(CmdFindServer));
        answered =
            !pc.Of(CmdServerAddr).empty() || (pc.Collect(100), !pc.Of(CmdServerAddr).empty());
    }
    EXPECT_TRUE(answered) << "no answer to a PC looking for its server";
}

namespace {

// One request to the running server from a loopback address of this test: the reply, or no
// packet when the server ended the connection without one.
std::optional<NetPacket> AskServer(int host, const NetPacket& request) {
    TestRequester peer(TestAddress(host), TestAddress(1), netport::Request);
    if (!peer.Connected() || !peer.Send(request.Bytes(), NetPacket::kSize)) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!peer.Ended() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    return NetPacket::FromBytes(peer.received.data(), peer.received.size());
}

NetPacket MemberAmount(std::uint32_t cmd, const std::string& id, std::int64_t amount) {
    NetPacket request(cmd);
    request.SetText(0, 16, id);
    request.SetCurrency(16, amount);
    return request;
}

}  // namespace

TEST_F(CorvalaProgram, TheRunningServerServesTheRemoteCashierAndTheLayoutMap) {
    constexpr int kCashier = 20, kPc = 10;
    constexpr std::int64_t kYuan = 10000;
    ConfigureNetwork();
    // A top-up of 100 yuan earns 20 more.
    std::array<unsigned char, 24> bonus{};
    const std::int64_t paid = 100 * kYuan, extra = 20 * kYuan;
    std::memcpy(bonus.data(), &paid, sizeof paid);
    std::memcpy(bonus.data() + 8, &extra, sizeof extra);
    WritePrivateProfileString("RsvLargress", "Count", "1", folder.CfgPath().c_str());
    WritePrivateProfileStruct("RsvLargress", "Item0", bonus.data(), bonus.size(),
                              folder.CfgPath().c_str());
    Start(folder.PathOf("server.log"));
    ASSERT_TRUE(WaitFor(folder.PathOf("UserCount.tmp"), 30s)) << "the server did not load";
    // The layout map's count, from a PC's address: the listener may open just after the load.
    std::optional<NetPacket> count;
    for (int attempt = 0; attempt < 100 && !count; ++attempt) {
        count = AskServer(kPc, NetPacket(CmdGetMachineCount));
        if (!count) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(count) << "the layout map got no answer";
    EXPECT_EQ(count->Cmd(), CmdGetMachineCount);
    EXPECT_EQ(count->NetInt32(0), 1);

    // 96: a new member with 50 yuan, as the cashier lays the record out.
    NetPacket member(CmdAddMember);
    member.SetText(0, 13, "7001");
    member.SetText(13, 17, "会员");
    member.SetText(30, 11, "韩梅梅");
    member.SetDate(104, 46095.375);
    member.SetCurrency(112, 50 * kYuan);
    auto reply = AskServer(kCashier, member);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Cmd(), CmdAddMember);
    EXPECT_EQ(reply->NetInt16(0), 0);

    // 98 from a PC's address: no reply, nothing booked; from the cashier: booked.
    EXPECT_FALSE(AskServer(kPc, MemberAmount(CmdAddMemberRsv, "7001", 100 * kYuan)));
    reply = AskServer(kCashier, MemberAmount(CmdAddMemberRsv, "7001", 100 * kYuan));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 0);
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT Name, RemainMoney FROM MemTab_Member WHERE MemberID='7001'"),
              (Rows{{"韩梅梅", "1700000"}}));
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT Event, EventMoney FROM MemTab_History "
                           "WHERE MemberID='7001' ORDER BY ID"),
              (Rows{{"1", "500000"}, {"2", "1200000"}}))
        << "the bonus is the member's";
    EXPECT_EQ(folder.Query("Business.mdb",
                           "SELECT IncomeType, ResultMoney FROM BusTab_CashIncome "
                           "WHERE UserID='7001' ORDER BY ID"),
              (Rows{{"4", "500000"}, {"4", "1000000"}}))
        << "the cash book has what was paid";

    // 102: the member record comes back.
    NetPacket info(CmdGetMemberInfo);
    info.SetText(0, 11, "7001");
    reply = AskServer(kCashier, info);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text(0, 13), "7001");
    EXPECT_EQ(reply->Text(30, 11), "韩梅梅");
    EXPECT_EQ(reply->Currency(112), 170 * kYuan);
    EXPECT_EQ(reply->Date(104), 46095.375);

    // 40 opens an ordinary account, 39 then shows it open, 41 closes it.
    NetPacket open(CmdOpenAccount);
    open.SetText(13, 11, "0012");
    open.SetText(24, 24, "普通用户");
    open.SetCurrency(56, 10 * kYuan);
    open.SetNetInt16(64, 2);
    open.SetNetInt16(66, 2);
    EXPECT_FALSE(AskServer(kPc, open)) << "not from a PC";
    reply = AskServer(kCashier, open);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 0);
    NetPacket query(CmdQueryUser);
    query.SetText(0, 12, "0012");
    reply = AskServer(kCashier, query);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 2);
    EXPECT_EQ(reply->Text(4, 17), "普通用户");
    NetPacket checkOut(CmdCheckOut);
    checkOut.SetText(0, 16, "0012");
    checkOut.SetCurrency(16, 10 * kYuan);
    checkOut.SetCurrency(40, -10 * kYuan);
    checkOut.SetCurrency(48, -10 * kYuan);
    reply = AskServer(kCashier, checkOut);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 0);
    reply = AskServer(kCashier, query);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 1) << "closed";
    EXPECT_EQ(folder.Query("Control.mdb", "SELECT count(*) FROM CurTab_UserProp"), (Rows{{"0"}}));
}
