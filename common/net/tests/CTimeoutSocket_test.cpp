/*
 * Drives CTimeoutSocket over real loopback sockets and checks what connecting, sending and
 * receiving report when their time-out in milliseconds is kept or runs out. The stream tests share
 * a fixture that builds a connected pair before each test, so the peer can send in pieces, stop
 * reading or close while the client is measured. The connect and datagram tests build their own
 * sockets. Where a call fails, the reason is read from the last error, which must be looked at
 * before another socket call can change it.
 */
#include "common_net/CTimeoutSocket.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base_testing/wait_until.h"

namespace {

using Clock = std::chrono::steady_clock;

// The cast drops fractions, so a wait of 299.9 ms counts as 299 and fails a check for at least
// 300.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// 127.(pid>>8).(pid&255).1: a port left free there stays free, whatever runs beside.
std::string OwnAddress() {
    // Process 4660 (0x1234) gets 127.18.52.1. Both parts are masked to 8 bits, so the address
    // stays valid for process numbers above 65535.
    const unsigned pid = static_cast<unsigned>(::getpid());
    return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + ".1";
}

// Sockets here are created with port 0, which lets the system choose; this asks which port it
// chose. A failed query is recorded but does not end the test.
UINT LocalPort(CAsyncSocket& socket) {
    std::string host;
    UINT port = 0;
    EXPECT_TRUE(socket.GetSockName(host, port));
    return port;
}

// A connected pair on 127.0.0.1: `client` is the socket under test, `peer` the other end.
class ConnectedPair : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes the framework skip the test body, so the tests can rely on
    // both ends being connected.
    void SetUp() override {
        ASSERT_TRUE(listener.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
        ASSERT_TRUE(listener.Listen(5));
        ASSERT_TRUE(client.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
        // The system completes the connection against the listen queue, so one thread can connect
        // first and accept afterwards. Connect returns non-zero on success.
        ASSERT_NE(client.Connect("127.0.0.1", LocalPort(listener), 3000), 0);
        ASSERT_TRUE(listener.Accept(peer));
    }

    CAsyncSocket listener;
    CAsyncSocket peer;
    CTimeoutSocket client;
};

using TimeoutSocketTest = ConnectedPair;

TEST_F(TimeoutSocketTest, ConnectLeavesTheSocketAsynchronous) {
    char byte = 0;
    // Calling the base class's Receive by name goes round the waiting of the derived class.
    // Nothing has been sent, so a non-blocking socket answers WSAEWOULDBLOCK, while one left
    // blocking would hang here.
    EXPECT_EQ(client.CAsyncSocket::Receive(&byte, 1), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
}

TEST_F(TimeoutSocketTest, ReceiveAllJoinsTwoPiecesThatArriveWithinTheTimeOut) {
    std::vector<char> sent(168);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        sent[i] = static_cast<char>(i);
    }
    // The pause between the pieces makes the receiver wait a second time, for the last 68 bytes.
    // The thread touches peer and sent while the main thread uses client, and it is joined before
    // sent is compared or destroyed.
    std::thread sender([&] {
        peer.Send(sent.data(), 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer.Send(sent.data() + 100, 68);
    });
    std::vector<char> received(168);
    EXPECT_EQ(client.ReceiveAll(received.data(), 168, 0, 3000), 168);
    sender.join();
    EXPECT_EQ(received, sent);
}

TEST_F(TimeoutSocketTest, ReceiveAllWhoseFirstWaitTimesOutReturnsZeroNotAnError) {
    char buffer[168];
    Clock::time_point start = Clock::now();
    EXPECT_EQ(client.ReceiveAll(buffer, 168, 0, 200), 0);
    EXPECT_GE(MsSince(start), 200);
}

TEST_F(TimeoutSocketTest, ReceiveAllWhoseBudgetRunsOutBetweenPiecesFailsWithTimedOut) {
    // A budget of 0, or -1 with the default unset, is a poll: the first piece is taken, then
    // nothing is left for the rest.
    for (int timeout : {0, -1}) {
        ASSERT_EQ(peer.Send("0123456789", 10), 10);
        char buffer[168];
        // Cleared in each round, so that the WSAETIMEDOUT left by the first cannot satisfy the
        // check of the second.
        CAsyncSocket::SetLastError(0);
        // With 10 of 168 bytes taken and no time left for the other 158, the result is the error
        // and not the partial count.
        EXPECT_EQ(client.ReceiveAll(buffer, 168, 0, timeout), SOCKET_ERROR) << timeout;
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAETIMEDOUT) << timeout;
    }
}

TEST_F(TimeoutSocketTest, ReceiveAllReturnsZeroWhenThePeerCloses) {
    peer.Close();
    char buffer[168];
    // A close by the peer gives the same 0 as a first wait that times out, so the return value
    // alone does not tell the two apart.
    EXPECT_EQ(client.ReceiveAll(buffer, 168, 0, 1000), 0);
}

TEST_F(TimeoutSocketTest, ReceiveWaitsTheWholeTimeOutOfSecondsAndMilliseconds) {
    char buffer[16];
    Clock::time_point start = Clock::now();
    // 1500 needs both parts of the time-out: losing the seconds would end the wait after 500 ms,
    // losing the milliseconds after 1000.
    EXPECT_EQ(client.Receive(buffer, sizeof buffer, 0, 1500), 0);
    EXPECT_GE(MsSince(start), 1500);
}

TEST_F(TimeoutSocketTest, SendAllToAPeerThatStopsReadingEndsWithoutTheWholeBuffer) {
    int small = 4096;
    // Small buffers at both ends cannot hold the 4 MiB sent below, so with a peer that never
    // reads, the sending must stall.
    ASSERT_TRUE(client.SetSockOpt(SO_SNDBUF, &small, sizeof small));
    ASSERT_TRUE(peer.SetSockOpt(SO_RCVBUF, &small, sizeof small));
    std::vector<char> bytes(4 * 1024 * 1024, 'x');
    int result = client.SendAll(bytes.data(), static_cast<int>(bytes.size()), 0, 300);
    // The first wait succeeded, so the loop stops at a timed-out wait (0) or an empty budget.
    EXPECT_LE(result, 0);
    if (result == SOCKET_ERROR) {
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAETIMEDOUT);
    }
    // A plain send then finds no room at once.
    EXPECT_EQ(client.Send(bytes.data(), 1024, 0, 0), 0);
}

TEST_F(TimeoutSocketTest, SendAllMovesAPacketAndThePeerReceivesIt) {
    char packet[168] = {1, 2, 3};
    EXPECT_EQ(client.SendAll(packet, 168, 0, 1000), 168);
    char received[168] = {};
    int total = 0;
    // A stream keeps no message boundaries, so the 168 bytes may come in several pieces. The
    // ASSERT ends the test on 0 or an error, which would otherwise keep the loop from finishing.
    while (total < 168) {
        int count = peer.Receive(received + total, 168 - total);
        ASSERT_GT(count, 0);
        total += count;
    }
    EXPECT_EQ(received[2], 3);
}

TEST(TimeoutSocketConnectTest, RefusedConnectionIsReportedAsZeroNeverAsConnected) {
    const std::string address = OwnAddress();
    UINT port = 0;
    {
        // Borrows a free port from the system and gives it back when the block ends. The connect
        // must come after that, when nothing is bound to the port and the system refuses.
        CAsyncSocket unused;
        ASSERT_TRUE(unused.Create(0, SOCK_STREAM, 0, address.c_str()));
        port = LocalPort(unused);
    }
    CTimeoutSocket socket;
    ASSERT_TRUE(socket.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    Clock::time_point start = Clock::now();
    EXPECT_EQ(socket.Connect(address.c_str(), port, 3000), 0);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAECONNREFUSED);
    // Linux reports the refusal at once; it never takes longer than the time-out.
    EXPECT_LT(MsSince(start), 3000);
    char byte = 0;
    // The refused socket must also fail to send, so a caller that overlooked the 0 still gets an
    // error.
    EXPECT_EQ(socket.Send(&byte, 1, 0, 0), SOCKET_ERROR);
}

TEST(TimeoutSocketConnectTest, ConnectThatGetsNoAnswerReturnsZeroAfterTheTimeOut) {
    // A listener whose accept queue is full drops further connection requests unanswered.
    CAsyncSocket listener;
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
    // The shortest possible queue, which the four fillers below use up because nobody accepts
    // them.
    ASSERT_TRUE(listener.Listen(0));
    std::vector<std::unique_ptr<CAsyncSocket>> fillers;
    for (int i = 0; i < 4; ++i) {
        auto filler = std::make_unique<CAsyncSocket>();
        ASSERT_TRUE(filler->Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
        filler->Connect("127.0.0.1", LocalPort(listener));
        // Held until the test ends: destroying a filler would close its socket during the measured
        // connect.
        fillers.push_back(std::move(filler));
    }
    // Gives the fillers' connection requests time to take their places in the queue before the
    // measured connect starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CTimeoutSocket socket;
    ASSERT_TRUE(socket.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    Clock::time_point start = Clock::now();
    EXPECT_EQ(socket.Connect("127.0.0.1", LocalPort(listener), 300), 0);
    EXPECT_GE(MsSince(start), 300);
}

TEST(TimeoutSocketDatagramTest, ReceiveFromWithTheDefaultUnsetPollsForAPendingDatagram) {
    CTimeoutSocket receiver;
    ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, FD_ALL_EVENTS, "127.0.0.1"));
    char buffer[168];
    std::string host;
    UINT port = 0;
    // With nothing pending, the poll gives 0 and not an error.
    EXPECT_EQ(receiver.ReceiveFrom(buffer, 168, host, port, 0, -1), 0);

    CAsyncSocket sender;
    ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, 0, "127.0.0.1"));
    char packet[168] = {};
    ASSERT_EQ(sender.SendTo(packet, 168, LocalPort(receiver), "127.0.0.1"), 168);
    int got = 0;
    // Each call only polls, so it is repeated until the datagram is there. An error also ends the
    // repetition, and the check for 168 then reports it.
    EXPECT_TRUE(base_testing::WaitUntil([&] {
        got = receiver.ReceiveFrom(buffer, 168, host, port, 0, -1);
        return got != 0;
    }));
    EXPECT_EQ(got, 168);
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, LocalPort(sender));
}

TEST(TimeoutSocketDatagramTest, DatagramOf169BytesIsDroppedByA168ByteReceive) {
    CTimeoutSocket receiver;
    ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, FD_ALL_EVENTS, "127.0.0.1"));
    CAsyncSocket sender;
    ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, 0, "127.0.0.1"));
    char bytes[169] = {};
    ASSERT_EQ(sender.SendTo(bytes, 169, LocalPort(receiver), "127.0.0.1"), 169);
    char buffer[168];
    std::string host;
    UINT port = 0;
    // One byte too many must give an error; a cut datagram returned as 168 bytes would look like a
    // whole packet.
    EXPECT_EQ(receiver.ReceiveFrom(buffer, 168, host, port, 0, 1000), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEMSGSIZE);
    // Dropped, not left behind for the next receive.
    EXPECT_EQ(receiver.ReceiveFrom(buffer, 168, host, port, 0, 0), 0);
}

}  // namespace
