#include "common_net/CTimeoutSocket.h"

#include <cerrno>
#include <chrono>
#include <functional>

#include <poll.h>

namespace {

// A monotonic tick in milliseconds: the budget must not follow changes of the wall clock.
long long TickMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Moves `length` bytes in pieces, all within one budget of milliseconds.
int MoveAll(int length, int budget, const std::function<int(int, int, int)>& step) {
    int total = 0;
    long long started = TickMs();
    int result = step(0, length, budget);
    for (;;) {
        if (result <= 0) {
            return result;
        }
        total += result;
        long long now = TickMs();
        budget -= static_cast<int>(now - started);
        if (total >= length) {
            return total;
        }
        if (budget < 1) {
            WSASetLastError(WSAETIMEDOUT);
            return SOCKET_ERROR;
        }
        started = now;
        result = step(total, length - total, budget);
    }
}

}  // namespace

CTimeoutSocket::CTimeoutSocket() = default;

CTimeoutSocket::~CTimeoutSocket() = default;

int CTimeoutSocket::Wait(Readiness readiness, int timeoutMs) {
    pollfd entry{};
    entry.fd = m_hSocket;
    entry.events = readiness == Readiness::Read ? POLLIN : POLLOUT;
    int limit = timeoutMs < 0 ? 0 : timeoutMs;
    long long deadline = TickMs() + limit;
    for (;;) {
        int ready = ::poll(&entry, 1, limit);
        if (ready > 0) {
            if ((entry.revents & POLLNVAL) != 0) {
                SetLastError(WSAENOTSOCK);
                return SOCKET_ERROR;
            }
            return 1;
        }
        if (ready == 0) {
            return 0;
        }
        if (errno != EINTR) {
            SetLastError(WsaErrorFromErrno(errno));
            return SOCKET_ERROR;
        }
        limit = static_cast<int>(deadline - TickMs());
        if (limit < 0) {
            limit = 0;
        }
    }
}

int CTimeoutSocket::SendTo(const void* buffer, int length, UINT port, const char* host, int flags,
                           int timeoutMs) {
    if (timeoutMs == -1) {
        timeoutMs = m_nSendTimeout;
    }
    int ready = Wait(Readiness::Write, timeoutMs);
    return ready <= 0 ? ready : CAsyncSocket::SendTo(buffer, length, port, host, flags);
}

int CTimeoutSocket::SendTo(const void* buffer, int length, const sockaddr* address,
                           socklen_t addressLength, int flags, int timeoutMs) {
    if (timeoutMs == -1) {
        timeoutMs = m_nSendTimeout;
    }
    int ready = Wait(Readiness::Write, timeoutMs);
    return ready <= 0 ? ready : CAsyncSocket::SendTo(buffer, length, address, addressLength, flags);
}

int CTimeoutSocket::ReceiveFrom(void* buffer, int length, std::string& host, UINT& port, int flags,
                                int timeoutMs) {
    if (timeoutMs == -1) {
        timeoutMs = m_nReceiveTimeout;
    }
    int ready = Wait(Readiness::Read, timeoutMs);
    return ready <= 0 ? ready : CAsyncSocket::ReceiveFrom(buffer, length, host, port, flags);
}

int CTimeoutSocket::ReceiveFrom(void* buffer, int length, sockaddr* address,
                                socklen_t* addressLength, int flags, int timeoutMs) {
    if (timeoutMs == -1) {
        timeoutMs = m_nReceiveTimeout;
    }
    int ready = Wait(Readiness::Read, timeoutMs);
    return ready <= 0 ? ready
                      : CAsyncSocket::ReceiveFrom(buffer, length, address, addressLength, flags);
}

int CTimeoutSocket::AwaitConnect(int timeoutMs) {
    int ready = Wait(Readiness::Write, timeoutMs);
    if (ready <= 0) {
        return ready;
    }
    // A refused connect turns writable at once here; its pending error says it failed.
    return FinishConnect() == 0 ? 1 : 0;
}

int CTimeoutSocket::Connect(const char* host, UINT port, int timeoutMs) {
    return ConnectWithin([&] { return CAsyncSocket::Connect(host, port); }, true, timeoutMs);
}

int CTimeoutSocket::Connect(const sockaddr* address, socklen_t addressLength, int timeoutMs) {
    return ConnectWithin([&] { return CAsyncSocket::Connect(address, addressLength); }, false,
                         timeoutMs);
}

int CTimeoutSocket::ConnectWithin(const std::function<BOOL()>& start, bool cancelFirst,
                                  int timeoutMs) {
    unsigned long on = 1;
    if (!IOCtl(FIONBIO, &on)) {
        return 0;
    }
    // Connected at once, or failed at once: the result as it is, the socket still non-blocking.
    BOOL started = start();
    if (started || GetLastError() != WSAEWOULDBLOCK) {
        return started;
    }
    int ready = AwaitConnect(timeoutMs);
    return ready == 1 ? BackToAsynchronous(cancelFirst) : ready;
}

int CTimeoutSocket::BackToAsynchronous(bool cancelFirst) {
    if (cancelFirst) {
        AsyncSelect(0);
    }
    // Blocking mode would be undone at once by turning the notifications on, which leaves the
    // socket non-blocking: it is not set in between.
    return AsyncSelect(FD_ALL_EVENTS);
}

int CTimeoutSocket::Receive(void* buffer, int length, int flags, int timeoutMs) {
    int ready = Wait(Readiness::Read, timeoutMs);
    return ready <= 0 ? ready : CAsyncSocket::Receive(buffer, length, flags);
}

int CTimeoutSocket::Send(const void* buffer, int length, int flags, int timeoutMs) {
    int ready = Wait(Readiness::Write, timeoutMs);
    return ready <= 0 ? ready : CAsyncSocket::Send(buffer, length, flags);
}

int CTimeoutSocket::ReceiveAll(void* buffer, int length, int flags, int timeoutMs) {
    char* bytes = static_cast<char*>(buffer);
    return MoveAll(length, timeoutMs == -1 ? m_nReceiveTimeout : timeoutMs,
                   [&](int done, int remaining, int budget) {
                       return Receive(bytes + done, remaining, flags, budget);
                   });
}

int CTimeoutSocket::SendAll(const void* buffer, int length, int flags, int timeoutMs) {
    const char* bytes = static_cast<const char*>(buffer);
    return MoveAll(length, timeoutMs == -1 ? m_nSendTimeout : timeoutMs,
                   [&](int done, int remaining, int budget) {
                       return Send(bytes + done, remaining, flags, budget);
                   });
}
