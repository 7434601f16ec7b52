/*
 * Drives CAsyncSocket over loopback TCP and checks which notifications arrive, in what order and
 * how often. Small subclasses record what they are told; the tests turn the event loop with
 * RunUntil until the wanted record is there, then with Drain so that a surplus one would show.
 * Sockets made with event mask 0 are used by direct calls instead. LocalPort gives the number the
 * system chose for port 0, so no fixed port has to be free.
 */
#include "net/async_socket.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_loop_fixture.h"

namespace {

// Records what the event loop delivered to one accepted connection.
class RecordingConnection : public CAsyncSocket {
public:
    std::vector<std::string> events;
    std::string received;

protected:
    void OnReceive(int error) override {
        char buffer[64];
        // One read per notification, with its count in the event text: a close told as readable
        // would show up as "receive 0 0".
        int count = Receive(buffer, sizeof buffer);
        events.push_back("receive " + std::to_string(error) + " " + std::to_string(count));
        if (count > 0) {
            received.append(buffer, static_cast<size_t>(count));
        }
    }
    void OnClose(int error) override { events.push_back("close " + std::to_string(error)); }
};

class RecordingListener : public CAsyncSocket {
public:
    // Held by pointer, so a reference to a connection stays good when a later accept makes the
    // vector grow.
    std::vector<std::unique_ptr<RecordingConnection>> connections;

protected:
    void OnAccept(int) override {
        auto connection = std::make_unique<RecordingConnection>();
        if (Accept(*connection)) {
            connections.push_back(std::move(connection));
        }
    }
};

class RecordingClient : public CAsyncSocket {
public:
    std::vector<std::string> events;

protected:
    void OnConnect(int error) override { events.push_back("connect " + std::to_string(error)); }
    void OnSend(int error) override { events.push_back("send " + std::to_string(error)); }
};

UINT LocalPort(CAsyncSocket& socket) {
    std::string host;
    UINT port = 0;
    EXPECT_TRUE(socket.GetSockName(host, port));
    return port;
}

class AsyncSocketTest : public EventLoopFixture {};

TEST_F(AsyncSocketTest, AcceptReceiveAndPeerCloseArriveOnTheEventLoopInOrder) {
    RecordingListener listener;
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    ASSERT_TRUE(listener.Listen(5));

    RecordingClient client;
    ASSERT_TRUE(client.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    // The connection may still be under way when Connect returns, so success and WSAEWOULDBLOCK
    // are both accepted; the outcome comes through OnConnect.
    if (!client.Connect("127.0.0.1", LocalPort(listener))) {
        ASSERT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    }
    ASSERT_TRUE(RunUntil([&] { return client.events.size() >= 2; }));
    EXPECT_EQ(client.events[0], "connect 0");
    EXPECT_EQ(client.events[1], "send 0");

    ASSERT_EQ(client.Send("hello", 5), 5);
    // The emptiness check comes first because connections[0] does not exist until the accept is
    // told. Waiting for the text keeps the close apart from the data.
    ASSERT_TRUE(RunUntil([&] {
        return !listener.connections.empty() && listener.connections[0]->received == "hello";
    }));
    client.Close();

    RecordingConnection& connection = *listener.connections[0];
    ASSERT_TRUE(RunUntil([&] { return connection.events.size() >= 2; }));
    // Two events end the wait, but a third could still be on its way; this gives it time to spoil
    // the exact comparison.
    Drain();
    // The peer's close is one OnClose, not an OnReceive that reads nothing.
    EXPECT_EQ(connection.events, (std::vector<std::string>{"receive 0 5", "close 0"}));
}

TEST_F(AsyncSocketTest, ConnectionMayDeleteItselfInsideItsCloseNotification) {
    class SelfDeleting : public CAsyncSocket {
    public:
        explicit SelfDeleting(bool& closed) : closed_(closed) {}

    protected:
        void OnClose(int) override {
            closed_ = true;
            // Nothing of the object may be touched after this, so the flag, which lives in the
            // listener, is set first. The code that called OnClose must also finish without the
            // object.
            delete this;
        }

    private:
        bool& closed_;
    };
    class Listener : public CAsyncSocket {
    public:
        bool closed = false;

    protected:
        void OnAccept(int) override {
            auto* connection = new SelfDeleting(closed);
            // Once accepted, the connection frees itself in OnClose; only a failed Accept leaves
            // it to the listener to delete.
            if (!Accept(*connection)) {
                delete connection;
            }
        }
    };
    Listener listener;
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    ASSERT_TRUE(listener.Listen(5));
    {
        CAsyncSocket client;
        ASSERT_TRUE(client.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
        ASSERT_TRUE(client.Connect("127.0.0.1", LocalPort(listener)));
        // Lets the accept be handled while the client is still open; the client ends with the
        // closing brace.
        Drain(50);
    }
    EXPECT_TRUE(RunUntil([&] { return listener.closed; }));
    Drain(50);
}

TEST_F(AsyncSocketTest, RestartedServerBindsItsPortWhileOldConnectionsWaitInTimeWait) {
    UINT port = 0;
    {
        CAsyncSocket listener;
        ASSERT_TRUE(listener.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
        ASSERT_TRUE(listener.Listen(5));
        port = LocalPort(listener);
        CAsyncSocket client;
        ASSERT_TRUE(client.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
        ASSERT_TRUE(client.Connect("127.0.0.1", port));
        CAsyncSocket accepted;
        ASSERT_TRUE(listener.Accept(accepted));
        // The server closes first, so its side of the connection stays in TIME_WAIT.
        accepted.Close();
        char byte;
        // Reading 0 bytes proves that the server's close reached the client before the client
        // closes in turn, which fixes who closed first.
        EXPECT_EQ(client.Receive(&byte, 1), 0);
    }
    CAsyncSocket restarted;
    // The test sets no option itself: binding over a connection in TIME_WAIT has to work through
    // Create alone.
    EXPECT_TRUE(restarted.Create(port, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"))
        << "error " << CAsyncSocket::GetLastError();
}

TEST_F(AsyncSocketTest, SecondListenerOnAPortInUseIsRefused) {
    CAsyncSocket first;
    ASSERT_TRUE(first.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
    ASSERT_TRUE(first.Listen(5));
    CAsyncSocket second;
    // The limit to reusing a port: one with a live listener stays refused. LocalPort runs before
    // Create, so the error read next is Create's own.
    EXPECT_FALSE(second.Create(LocalPort(first), SOCK_STREAM, 0, "127.0.0.1"));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEADDRINUSE);
    EXPECT_EQ(second.m_hSocket, INVALID_SOCKET);
}

TEST_F(AsyncSocketTest, ErrnoValuesMapToWindowsSocketsNumbers) {
    struct Case {
        int error;
        int expected;
    };
    // Two errno values share WSAEWOULDBLOCK, so the mapping cannot be turned back; 0 stays 0.
    const Case cases[] = {
        {EAGAIN, WSAEWOULDBLOCK},        {EINPROGRESS, WSAEWOULDBLOCK}, {ETIMEDOUT, WSAETIMEDOUT},
        {ECONNREFUSED, WSAECONNREFUSED}, {EMSGSIZE, WSAEMSGSIZE},       {ECONNRESET, WSAECONNRESET},
        {EADDRINUSE, WSAEADDRINUSE},     {ENETUNREACH, WSAENETUNREACH}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(WsaErrorFromErrno(c.error), c.expected) << "errno " << c.error;
    }
}

}  // namespace
