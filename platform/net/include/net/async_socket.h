// An IPv4 socket in the shape the system's network code expects: POSIX underneath, with
// accept, receive, send, connect and close notifications delivered on the event loop of the
// thread that selected them (also inside modal loops).
//
// Invariants:
//  (1) A socket with notifications selected is non-blocking; cancelling them (AsyncSelect(0))
//      leaves it so until IOCtl(FIONBIO, 0).
//  (2) One notification of a socket runs to its end before the next one of that socket starts.
//  (3) A read notification comes only while data (or the peer's close) is pending; for a stream
//      the peer's close arrives as OnClose, never as an OnReceive that reads nothing.
//  (4) A datagram longer than the receive buffer is consumed and reported as WSAEMSGSIZE, never
//      handed over cut short.
//  (5) A send to 255.255.255.255 goes to the configured broadcast address, or fails with
//      WSAENETUNREACH when none is configured.
#pragma once

#include <memory>
#include <string>

#include <sys/ioctl.h>
#include <sys/socket.h>

#include "net/winsock.h"

class SocketNotifiers;

class CAsyncSocket {
public:
    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // Socket, then (for a stream) SO_REUSEADDR before the bind so a restarted server does not
    // wait out the TIME_WAIT of its old connections (their sockets inherit the option), then
    // Bind to the address (any when null or empty).
    BOOL Create(UINT port = 0, int type = SOCK_STREAM, long events = FD_ALL_EVENTS,
                const char* address = nullptr);
    BOOL Socket(int type = SOCK_STREAM, long events = FD_ALL_EVENTS);
    BOOL Bind(UINT port, const char* address = nullptr);
    BOOL Listen(int backlog = 5);
    // The accepted socket gets the listener's notification mask.
    virtual BOOL Accept(CAsyncSocket& connected, sockaddr* address = nullptr,
                        socklen_t* addressLength = nullptr);
    // A non-blocking connect in progress returns FALSE with WSAEWOULDBLOCK and ends in
    // OnConnect.
    BOOL Connect(const char* host, UINT port);
    BOOL Connect(const sockaddr* address, socklen_t addressLength);

    virtual int Receive(void* buffer, int length, int flags = 0);
    virtual int Send(const void* buffer, int length, int flags = 0);
    int ReceiveFrom(void* buffer, int length, std::string& host, UINT& port, int flags = 0);
    int ReceiveFrom(void* buffer, int length, sockaddr* address, socklen_t* addressLength,
                    int flags = 0);
    int SendTo(const void* buffer, int length, UINT port, const char* host = nullptr,
               int flags = 0);
    int SendTo(const void* buffer, int length, const sockaddr* address, socklen_t addressLength,
               int flags = 0);

    BOOL ShutDown(int how = SD_SEND);
    virtual void Close();

    BOOL AsyncSelect(long events = FD_ALL_EVENTS);
    // FIONBIO only: a non-zero argument makes the socket non-blocking.
    BOOL IOCtl(long command, unsigned long* argument);
    // SO_REUSEADDR on a datagram socket is accepted and ignored: on Linux it would let a second
    // program bind the same UDP port and take part of its datagrams.
    BOOL SetSockOpt(int option, const void* value, int valueLength, int level = SOL_SOCKET);
    BOOL GetSockOpt(int option, void* value, int* valueLength, int level = SOL_SOCKET);
    // The address as dotted decimal text, as inet_ntoa gives it.
    BOOL GetPeerName(std::string& host, UINT& port);
    BOOL GetSockName(std::string& host, UINT& port);

    static int GetLastError();
    static void SetLastError(int error);

    // Where broadcasts go; empty forbids them. Starts from NESTIVA_BROADCAST when set.
    static void SetBroadcastAddress(const std::string& address);
    static std::string BroadcastAddress();

    SOCKET m_hSocket = INVALID_SOCKET;

protected:
    virtual void OnReceive(int errorCode);
    virtual void OnSend(int errorCode);
    virtual void OnOutOfBandData(int errorCode);
    virtual void OnAccept(int errorCode);
    virtual void OnConnect(int errorCode);
    virtual void OnClose(int errorCode);

    // Settles a connect that was in progress once the socket is writable: 0 when it is now
    // connected, else the Windows Sockets error that ended it (also set as the last error).
    int FinishConnect();

private:
    friend class SocketNotifiers;
    enum class State { Closed, Open, Listening, Connecting, Connected };

    void Dispatch(int kind);
    int FailedSend();
    void RearmAfter(int kind);
    void UpdateNotifiers();

    int type_ = 0;
    long events_ = 0;
    State state_ = State::Closed;
    bool peerClosed_ = false;
    bool writeArmed_ = false;
    bool busy_[3] = {false, false, false};
    std::shared_ptr<bool> alive_;
    std::unique_ptr<SocketNotifiers> notifiers_;
};
