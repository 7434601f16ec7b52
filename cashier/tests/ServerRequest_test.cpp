// The cashier's one exchange with a scripted server on a loopback address of the test: what
// leaves, what is kept of the reply, and every way an exchange fails.
#include "ServerRequest.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ScriptedCashierServer.h"
#include "base_testing/wait_until.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/Loopback.h"
#include "net/winsock.h"

namespace {

using namespace std::chrono_literals;
using process_testing::LoopbackAddress;

// One value throughout the body shows where a byte came from: 0xAA is the request's, 0x55 the
// server's, and 0 was never copied.
NetPacket Filled(std::uint32_t command, unsigned char value) {
    NetPacket packet(command);
    std::string body(NetPacket::kBodySize, static_cast<char>(value));
    packet.SetBytes(0, body.data(), body.size());
    return packet;
}

class ServerRequestTest : public ::testing::Test {
protected:
    // Host 1 is where the requests go and host 2 where they leave from. Both are process-wide
    // variables, which is why TearDown empties them again.
    void SetUp() override {
        AfxSocketInit();
        g_strServerIPAddr = LoopbackAddress(1);
        g_strCashierAddress = LoopbackAddress(2);
    }
    void TearDown() override {
        g_strServerIPAddr.clear();
        g_strCashierAddress.clear();
    }
};

TEST_F(ServerRequestTest, EachCommandSendsAndKeepsItsOwnBytes) {
    struct Case {
        std::uint32_t command;
        std::size_t sent;
        std::size_t kept;  // 0: no reply awaited
    };
    // The counts are bytes of the body. CmdCheckOut, for example, sends bytes 0 to 87 and keeps
    // bytes 0 to 7 of the reply; CmdGetMemberTypes sends a body of zeros only.
    const Case cases[] = {
        {CmdQueryUser, 24, 152},
        {CmdOpenAccount, 80, 8},
        {CmdCheckOut, 88, 8},
        {CmdUpdateRegisterInfo, 157, 0},
        {CmdGetAdminPswd, 11, 14},
        {CmdAddMember, 152, 8},
        {CmdAddMemberRsv, 40, 8},
        {CmdExtendMemberLimitTm, 40, 8},
        {CmdUpdateMemberPswd, 35, 44},
        {CmdQueryMemberForRsv, 11, 48},
        {CmdGetMemberInfo, 11, 152},
        {CmdRsvToCash, 40, 8},
        {CmdGetMemberTypes, 0, 136},
        {CmdQueryMemberForPswd, 22, 44},
        {CmdQueryMemberForCash, 11, 64},
        {CmdGetAdvPayment, 11, 48},
        {CmdAddAdvPayment, 48, 8},
    };
    // The reply's body is full to its end, so a client that keeps a byte too many is caught as
    // well as one that keeps too few.
    ScriptedCashierServer server(LoopbackAddress(1), [](const NetPacket& request) {
        return std::optional(ScriptedCashierServer::Whole(Filled(request.Cmd(), 0x55)));
    });
    std::size_t count = 0;
    for (const auto& c : cases) {
        const NetPacket request = Filled(c.command, 0xAA);
        NetPacket reply;
        // A null reply goes with the command that awaits none; the others need a record to fill.
        ASSERT_EQ(SendServerRequest(c.command, &request, c.kept ? &reply : nullptr), 0)
            << c.command;
        ++count;
        // 42 returns once sent, perhaps before the server has it.
        base_testing::WaitUntil([&] { return server.Requests().size() >= count; }, 3s);
        const auto received = server.Requests();
        // ASSERT, because back() on an empty list in the next step would be undefined.
        ASSERT_EQ(received.size(), count);
        const NetPacket& out = received.back().packet;
        EXPECT_EQ(out.Cmd(), c.command);
        // The request was filled with 0xAA to the end, so the zeros behind the sent part show that
        // the surplus was held back and the packet still went out at full length.
        for (std::size_t i = 0; i < NetPacket::kBodySize; ++i)
            ASSERT_EQ(out.Body()[i], i < c.sent ? 0xAA : 0x00) << c.command << " byte " << i;
        EXPECT_EQ(received.back().peer, LoopbackAddress(2)) << "leaves from CashierAddress";
        if (c.kept == 0) continue;
        // The reply record starts as zeros and must still be zero from the first byte that is not
        // kept.
        for (std::size_t i = 0; i < NetPacket::kBodySize; ++i)
            ASSERT_EQ(reply.Body()[i], i < c.kept ? 0x55 : 0x00) << c.command << " byte " << i;
    }
}

TEST_F(ServerRequestTest, AReplyInPiecesIsReadWhole) {
    ScriptedCashierServer server(LoopbackAddress(1), [](const NetPacket& request) {
        const std::string whole =
            ScriptedCashierServer::Whole(Filled(request.Cmd(), 0x33))[0].bytes;
        // Three bytes, then a hundred, then the rest. The pauses of 150 ms keep the pieces apart
        // on the wire, so a single receive cannot return the whole packet.
        return std::optional(std::vector<ScriptedCashierServer::Piece>{
            {whole.substr(0, 3)}, {whole.substr(3, 100), 150ms}, {whole.substr(103), 150ms}});
    });
    const NetPacket request(CmdQueryUser);
    NetPacket reply;
    ASSERT_EQ(SendServerRequest(CmdQueryUser, &request, &reply), 0);
    EXPECT_EQ(reply.Body()[0], 0x33);
    // The last of the 152 bytes this command keeps; it travels in the third piece.
    EXPECT_EQ(reply.Body()[151], 0x33);
}

TEST_F(ServerRequestTest, EveryFailureIsNonZeroAndNothingIsReadOfIt) {
    // A server that takes the request and never answers: the receive times out.
    ScriptedCashierServer silent(LoopbackAddress(1), [](const NetPacket&) {
        return std::optional<std::vector<ScriptedCashierServer::Piece>>();
    });
    const NetPacket request(CmdQueryUser);
    // A value that neither a fresh packet nor the server would put there, so any write to the
    // record on failure shows.
    NetPacket reply = Filled(CmdQueryUser, 0x77);
    // The timeout keeps its own error code, while the refusals further down give -1.
    EXPECT_EQ(SendServerRequest(CmdQueryUser, &request, &reply), WSAETIMEDOUT);
    EXPECT_EQ(reply.Body()[0], 0x77) << "the reply record is left as it was";
    // 42 awaits nothing: sent is done.
    const NetPacket info(CmdUpdateRegisterInfo);
    // Succeeds against the same silent server, which shows that no answer is waited for.
    EXPECT_EQ(SendServerRequest(CmdUpdateRegisterInfo, &info, nullptr), 0);
    // It returned before the server took it; the server has it a moment later.
    base_testing::WaitUntil([&] { return silent.Requests().size() >= 2; }, 3s);
    EXPECT_EQ(silent.Requests().size(), 2u);

    // A command that is not the cashier's, and a missing reply record, never connect.
    EXPECT_EQ(SendServerRequest(CmdLogon, &request, &reply), -1);
    EXPECT_EQ(SendServerRequest(CmdQueryUser, &request, nullptr), -1);
    // Still the two connections made above. Connections are counted here because a request list
    // would not show one that was opened and sent nothing.
    EXPECT_EQ(silent.Connections(), 2);

    // No address: no traffic at all.
    g_strServerIPAddr.clear();
    EXPECT_EQ(SendServerRequest(CmdQueryUser, &request, &reply), -1);
    EXPECT_EQ(silent.Connections(), 2);

    // Nobody listening there.
    g_strServerIPAddr = LoopbackAddress(3);
    // No server listens on host 3, so the connection attempt itself fails.
    EXPECT_EQ(SendServerRequest(CmdQueryUser, &request, &reply), -1);
}

TEST_F(ServerRequestTest, AServerThatClosesBeforeAWholeReplyIsAFailure) {
    ScriptedCashierServer server(LoopbackAddress(1), [](const NetPacket& request) {
        const std::string whole = ScriptedCashierServer::Whole(NetPacket(request.Cmd()))[0].bytes;
        // After 100 bytes the server ends the stream. That is more than the 48 body bytes this
        // command keeps, yet a reply that is not whole counts as a failure.
        return std::optional(std::vector<ScriptedCashierServer::Piece>{{whole.substr(0, 100)}});
    });
    const NetPacket request(CmdGetAdvPayment);
    NetPacket reply;
    EXPECT_NE(SendServerRequest(CmdGetAdvPayment, &request, &reply), 0);
}

}  // namespace
