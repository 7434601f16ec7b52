/*
 * Checks the datagram side of CAsyncSocket over loopback UDP: sizes, ports in use, broadcast and
 * nested event loops. PacketReceiver turns each readable notification into one number, a byte
 * count or a negated error, and the tests compare those numbers after the loop has run. The
 * broadcast tests share the fixture's sending socket and an address set through a static function
 * rather than on one socket, so TearDown resets it for the next test.
 */
#include "net/async_socket.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "event_loop_fixture.h"

namespace {

constexpr int kPacketSize = 168;

UINT LocalPort(CAsyncSocket& socket) {
    std::string host;
    UINT port = 0;
    EXPECT_TRUE(socket.GetSockName(host, port));
    return port;
}

// Takes one datagram per notification into a buffer of exactly one packet.
class PacketReceiver : public CAsyncSocket {
public:
    std::vector<int> results;

protected:
    void OnReceive(int) override {
        char buffer[kPacketSize];
        std::string host;
        UINT port = 0;
        int count = ReceiveFrom(buffer, sizeof buffer, host, port);
        // A negated error cannot be mistaken for a length, as lengths start at 0.
        results.push_back(count < 0 ? -GetLastError() : count);
    }
};

class DatagramTest : public EventLoopFixture {
protected:
    void TearDown() override { CAsyncSocket::SetBroadcastAddress(""); }

    // A datagram socket allowed to broadcast.
    void OpenBroadcaster() {
        ASSERT_TRUE(broadcaster.Create(0, SOCK_DGRAM, 0));
        int on = 1;
        // With this permission granted, a refused broadcast comes from the address setting and not
        // from a missing SO_BROADCAST.
        ASSERT_TRUE(broadcaster.SetSockOpt(SO_BROADCAST, &on, sizeof on));
    }

    CAsyncSocket broadcaster;
    char packet[kPacketSize] = {};
};

TEST_F(DatagramTest, DatagramLongerThanTheBufferIsReportedAsAnErrorNotCut) {
    PacketReceiver receiver;
    ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1"));
    CAsyncSocket sender;
    ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, 0));
    std::vector<char> bytes(kPacketSize + 1, 'x');
    ASSERT_EQ(sender.SendTo(bytes.data(), kPacketSize + 1, LocalPort(receiver), "127.0.0.1"),
              kPacketSize + 1);
    ASSERT_EQ(sender.SendTo(bytes.data(), kPacketSize, LocalPort(receiver), "127.0.0.1"),
              kPacketSize);
    ASSERT_TRUE(RunUntil([&] { return receiver.results.size() >= 2; }));
    Drain(50);
    // The failed read uses up the long datagram: the next result is the full 168 bytes of the
    // second one, not the byte left over from the first.
    EXPECT_EQ(receiver.results, (std::vector<int>{-WSAEMSGSIZE, kPacketSize}));
}

TEST_F(DatagramTest, SecondProgramCannotBindAUdpPortInUseEvenWithReuseAddress) {
    int on = 1;
    CAsyncSocket first;
    // Socket and Bind are called apart because Create would bind at once, leaving no moment to set
    // the option before.
    ASSERT_TRUE(first.Socket(SOCK_DGRAM, FD_READ));
    EXPECT_TRUE(first.SetSockOpt(SO_REUSEADDR, &on, sizeof on));
    ASSERT_TRUE(first.Bind(0, "127.0.0.1"));
    EXPECT_TRUE(first.SetSockOpt(SO_REUSEADDR, &on, sizeof on));

    CAsyncSocket second;
    ASSERT_TRUE(second.Socket(SOCK_DGRAM, FD_READ));
    // On Linux two UDP sockets that both have SO_REUSEADDR can share a port. Setting the option
    // succeeds here, yet the Bind below must still be refused.
    EXPECT_TRUE(second.SetSockOpt(SO_REUSEADDR, &on, sizeof on));
    EXPECT_FALSE(second.Bind(LocalPort(first), "127.0.0.1"));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEADDRINUSE);
}

TEST_F(DatagramTest, BroadcastIsRefusedUntilAnAddressIsConfigured) {
    CAsyncSocket::SetBroadcastAddress("");
    OpenBroadcaster();
    EXPECT_EQ(broadcaster.SendTo(packet, kPacketSize, 18021, "255.255.255.255"), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAENETUNREACH);
    EXPECT_EQ(broadcaster.SendTo(packet, kPacketSize, 18021, nullptr), SOCKET_ERROR);
}

TEST_F(DatagramTest, BroadcastGoesToTheConfiguredAddress) {
    PacketReceiver receiver;
    ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1"));
    CAsyncSocket::SetBroadcastAddress("127.0.0.1");
    OpenBroadcaster();
    EXPECT_EQ(broadcaster.SendTo(packet, kPacketSize, LocalPort(receiver), nullptr), kPacketSize);
    ASSERT_TRUE(RunUntil([&] { return !receiver.results.empty(); }));
    EXPECT_EQ(receiver.results[0], kPacketSize);
}

TEST_F(DatagramTest, PeekReportsTheWholeLengthOfALongDatagramAndLeavesIt) {
    CAsyncSocket receiver;
    ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, 0, "127.0.0.1"));
    CAsyncSocket sender;
    ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, 0));
    char bytes[200] = {};
    ASSERT_EQ(sender.SendTo(bytes, 200, LocalPort(receiver), "127.0.0.1"), 200);
    char buffer[kPacketSize];
    // Peeking gives the datagram's length, 200, although the buffer holds 168, so the result must
    // not be used as the count of bytes in the buffer. The plain Receive that follows fails on the
    // same datagram, which shows that it was left queued.
    EXPECT_EQ(receiver.Receive(buffer, kPacketSize, MSG_PEEK), 200);
    EXPECT_EQ(receiver.Receive(buffer, kPacketSize), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEMSGSIZE);
}

// A notification that runs a loop of its own (as a modal dialog does): the other sockets are
// served inside it, the busy socket is not told again before its notification ends, and nothing
// found before the inner loop is told again after it.
TEST_F(DatagramTest, NotificationThatRunsALoopOfItsOwnLetsTheOthersBeServedOnce) {
    class LoopingReceiver : public PacketReceiver {
    public:
        std::function<void()> inside;
        int depth = 0;
        int deepest = 0;

    protected:
        void OnReceive(int error) override {
            // A second notification inside the first would make deepest 2.
            deepest = std::max(deepest, ++depth);
            PacketReceiver::OnReceive(error);
            // Emptied before it is called, so the second datagram's notification does not start
            // another loop. The read comes first, so the inner loop does not find this
            // notification's datagram still waiting.
            if (auto run = std::exchange(inside, nullptr)) run();
            --depth;
        }
    };
    LoopingReceiver looping;
    PacketReceiver other;
    ASSERT_TRUE(looping.Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1"));
    ASSERT_TRUE(other.Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1"));
    CAsyncSocket sender;
    ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, 0));
    looping.inside = [&] {
        // Arrives while looping is still inside OnReceive, so it has to wait until that ends; the
        // Drain below gives an early notification time to show in deepest.
        ASSERT_EQ(sender.SendTo(packet, kPacketSize, LocalPort(looping), "127.0.0.1"), kPacketSize);
        ASSERT_TRUE(RunUntil([&] { return !other.results.empty(); }));
        Drain(50);
    };
    // Both pending before the loop turns: one turn finds them together.
    ASSERT_EQ(sender.SendTo(packet, kPacketSize, LocalPort(looping), "127.0.0.1"), kPacketSize);
    // Either socket may be told first: if it is other, the inner RunUntil finds its result already
    // there.
    ASSERT_EQ(sender.SendTo(packet, kPacketSize, LocalPort(other), "127.0.0.1"), kPacketSize);
    ASSERT_TRUE(RunUntil([&] { return looping.results.size() >= 2; }));
    Drain(50);
    EXPECT_EQ(looping.deepest, 1);
    EXPECT_EQ(looping.results, (std::vector<int>{kPacketSize, kPacketSize}));
    EXPECT_EQ(other.results, (std::vector<int>{kPacketSize}));
}

}  // namespace
