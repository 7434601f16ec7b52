// The one socket class of the system's network code: the asynchronous socket plus operations
// that wait at most a number of milliseconds for the socket to become ready, and two loops that
// move a whole buffer within one time budget.
//
// Results: 0 when the wait timed out, -1 (SOCKET_ERROR) with the Windows Sockets error when it
// failed, otherwise the result of the base operation. A time-out of -1 is a poll that returns
// at once (after the default, for the operations that take one).
#pragma once

#include <functional>
#include <string>

#include "net/async_socket.h"

class CTimeoutSocket : public CAsyncSocket {
public:
    CTimeoutSocket();
    ~CTimeoutSocket() override;

    using CAsyncSocket::Connect;
    using CAsyncSocket::Receive;
    using CAsyncSocket::ReceiveFrom;
    using CAsyncSocket::Send;
    using CAsyncSocket::SendTo;

    virtual int SendTo(const void* buffer, int length, UINT port, const char* host, int flags,
                       int timeoutMs);
    virtual int SendTo(const void* buffer, int length, const sockaddr* address,
                       socklen_t addressLength, int flags, int timeoutMs);
    virtual int ReceiveFrom(void* buffer, int length, std::string& host, UINT& port, int flags,
                            int timeoutMs);
    virtual int ReceiveFrom(void* buffer, int length, sockaddr* address, socklen_t* addressLength,
                            int flags, int timeoutMs);
    // Non-zero once connected. A refused connection returns 0 as soon as the refusal is known
    // (WSAECONNREFUSED), never success; otherwise 0 after the time-out.
    virtual int Connect(const char* host, UINT port, int timeoutMs);
    virtual int Connect(const sockaddr* address, socklen_t addressLength, int timeoutMs);
    virtual int Receive(void* buffer, int length, int flags, int timeoutMs);
    virtual int Send(const void* buffer, int length, int flags, int timeoutMs);

    // The requested length on success; 0 when the first wait timed out or the peer closed;
    // -1 on error, with WSAETIMEDOUT when the budget ran out between two pieces.
    int ReceiveAll(void* buffer, int length, int flags, int timeoutMs);
    int SendAll(const void* buffer, int length, int flags, int timeoutMs);

    int m_nSendTimeout = -1;  // used when a caller passes -1
    int m_nReceiveTimeout = -1;

private:
    enum class Readiness { Read, Write };
    // 1 ready, 0 timed out, -1 failed.
    int Wait(Readiness readiness, int timeoutMs);
    int ConnectWithin(const std::function<BOOL()>& start, bool cancelFirst, int timeoutMs);
    // Waits for a connect in progress: 1 connected, 0 timed out or refused, -1 failed.
    int AwaitConnect(int timeoutMs);
    // Every notification on again, which leaves the socket non-blocking.
    int BackToAsynchronous(bool cancelFirst);
};
