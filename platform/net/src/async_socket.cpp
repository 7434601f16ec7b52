/*
 * Gives an IPv4 socket an event-driven interface: calls report failure by their return value plus
 * a Windows Sockets number kept per thread, and readiness arrives through the On... handlers.
 * AsyncSelect stores the wanted mask and creates the notifiers. UpdateNotifiers derives the
 * watched kinds from the mask, state_, type_, writeArmed_, peerClosed_ and busy_, and Dispatch
 * turns a notification into a handler call. When one of those fields changes on a socket with
 * notifiers, UpdateNotifiers has to run afterwards, or the watched kinds go stale. Handlers may
 * close or delete the socket, which is what alive_ is for.
 */
#include "net/async_socket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include "socket_notifiers.h"

namespace {

// Guards the two variables below, which all sockets of the process share.
std::mutex broadcastMutex;
// Kept apart from the text because an empty address is a valid result and must not cause another
// look at the environment.
bool broadcastLoaded = false;
std::string broadcastAddress;

// Must run before any other call can overwrite errno. The int methods return its result directly;
// the BOOL ones drop it and return FALSE.
int FailWithErrno() {
    WSASetLastError(WsaErrorFromErrno(errno));
    return SOCKET_ERROR;
}

// An empty host means any local address, dotted text is parsed on the spot, and anything else goes
// to the resolver, which can block the calling thread. Only the low 16 bits of the port count:
// 65616 becomes 80.
bool ResolveIPv4(const char* host, UINT port, sockaddr_in& address) {
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (host == nullptr || *host == '\0') {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    if (::inet_pton(AF_INET, host, &address.sin_addr) == 1) {
        return true;
    }
    addrinfo hints{};
    // Restricts the answers to IPv4, which makes the cast to sockaddr_in below valid. The first
    // answer is taken.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return false;
    }
    address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

// The limited broadcast address becomes the configured one; false when none is configured.
bool RouteBroadcast(sockaddr_in& address) {
    if (address.sin_addr.s_addr != htonl(INADDR_BROADCAST)) {
        return true;
    }
    std::string configured = CAsyncSocket::BroadcastAddress();
    // Only sin_addr is overwritten, so the port survives. Text that is not a dotted address counts
    // as none configured; host names are not looked up here.
    if (configured.empty() || ::inet_pton(AF_INET, configured.c_str(), &address.sin_addr) != 1) {
        WSASetLastError(WSAENETUNREACH);
        return false;
    }
    return true;
}

std::string DottedText(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// The peer's or the socket's own address, by getpeername or getsockname.
BOOL AddressOf(int (*query)(int, sockaddr*, socklen_t*), SOCKET socket, std::string& host,
               UINT& port) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (query(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        FailWithErrno();
        return FALSE;
    }
    // Written only after success, so a failed query leaves the caller's values as they were.
    host = DottedText(address.sin_addr);
    port = ntohs(address.sin_port);
    return TRUE;
}

}  // namespace

// The notifier callback and a running Dispatch refer to this flag, not to the object, to learn
// whether the object still exists.
CAsyncSocket::CAsyncSocket() : alive_(std::make_shared<bool>(true)) {}

// May run inside a handler called by Dispatch, whose own reference to the flag then tells it to
// touch no member.
CAsyncSocket::~CAsyncSocket() {
    *alive_ = false;
    Close();
}

BOOL CAsyncSocket::Create(UINT port, int type, long events, const char* address) {
    if (!Socket(type, events)) {
        return FALSE;
    }
    if (type == SOCK_STREAM) {
        // The options have to be set before the bind to have an effect on it.
        int on = 1;
        ::setsockopt(m_hSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Without a port of its own the port is chosen at the connect, for the peer it goes to:
        // a bind would have to find one that no connection to any peer holds, a search that
        // grows with the connections still closing (a program that polls many PCs has many).
        if (port == 0) ::setsockopt(m_hSocket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    }
    if (!Bind(port, address)) {
        // Saved so that the caller sees why the bind failed, whatever the cleanup does to the last
        // error.
        int error = WSAGetLastError();
        Close();
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// Refuses to replace a handle that is still open. With events of 0 the socket stays blocking and
// gets no notifiers.
BOOL CAsyncSocket::Socket(int type, long events) {
    if (m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    m_hSocket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (m_hSocket == INVALID_SOCKET) {
        FailWithErrno();
        return FALSE;
    }
    type_ = type;
    state_ = State::Open;
    peerClosed_ = false;
    return events == 0 ? TRUE : AsyncSelect(events);
}

BOOL CAsyncSocket::Bind(UINT port, const char* address) {
    sockaddr_in local;
    if (!ResolveIPv4(address, port, local)) {
        // Replaces the resolver's host-not-found number: a bad local address is reported as an
        // invalid argument.
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (::bind(m_hSocket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        FailWithErrno();
        return FALSE;
    }
    UpdateNotifiers();
    return TRUE;
}

BOOL CAsyncSocket::Listen(int backlog) {
    if (::listen(m_hSocket, backlog) != 0) {
        FailWithErrno();
        return FALSE;
    }
    // From here on a readable socket means a waiting connection, so FD_ACCEPT and not FD_READ
    // decides whether it is watched.
    state_ = State::Listening;
    UpdateNotifiers();
    return TRUE;
}

// The target must hold no handle. It takes over the listener's type and event mask.
BOOL CAsyncSocket::Accept(CAsyncSocket& connected, sockaddr* address, socklen_t* addressLength) {
    if (connected.m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    int socket = ::accept4(m_hSocket, address, addressLength, SOCK_CLOEXEC);
    if (socket < 0) {
        FailWithErrno();
        return FALSE;
    }
    connected.m_hSocket = socket;
    connected.type_ = type_;
    connected.state_ = State::Connected;
    connected.peerClosed_ = false;
    // On Linux an accepted socket does not inherit the non-blocking mode; AsyncSelect sets it, and
    // arms a first OnSend if the mask has FD_WRITE.
    return events_ == 0 ? TRUE : connected.AsyncSelect(events_);
}

BOOL CAsyncSocket::Connect(const char* host, UINT port) {
    sockaddr_in remote;
    // Checked here because ResolveIPv4 would turn an empty host into INADDR_ANY instead of
    // failing.
    if (host == nullptr || *host == '\0') {
        WSASetLastError(WSAEDESTADDRREQ);
        return FALSE;
    }
    if (!ResolveIPv4(host, port, remote)) {
        return FALSE;
    }
    return Connect(reinterpret_cast<sockaddr*>(&remote), sizeof remote);
}

// On a non-blocking socket FALSE with WSAEWOULDBLOCK means the connect is under way. Its outcome
// comes later, through Dispatch, FinishConnect and OnConnect. An immediate success returns TRUE
// without an OnConnect.
BOOL CAsyncSocket::Connect(const sockaddr* address, socklen_t addressLength) {
    if (::connect(m_hSocket, address, addressLength) == 0) {
        state_ = State::Connected;
        writeArmed_ = (events_ & FD_WRITE) != 0;
        UpdateNotifiers();
        return TRUE;
    }
    // Copied first, as UpdateNotifiers may make system calls that change errno.
    int error = errno;
    if (error == EINPROGRESS) {
        state_ = State::Connecting;
        // Writability marks the end of a connect. FD_WRITE alone needs the watch too, since
        // otherwise nothing would move the state on to Connected.
        writeArmed_ = (events_ & (FD_CONNECT | FD_WRITE)) != 0;
        UpdateNotifiers();
    }
    WSASetLastError(WsaErrorFromErrno(error));
    return FALSE;
}

// Returns 0 when connected, including when that was settled before, and WSAENOTCONN when no
// connect was started.
int CAsyncSocket::FinishConnect() {
    if (state_ != State::Connecting) {
        return state_ == State::Connected ? 0 : WSAENOTCONN;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so the result has to be kept from this one call.
    if (::getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
    }
    state_ = error == 0 ? State::Connected : State::Open;
    // Arms the first OnSend. During Dispatch the write kind is still busy, so it comes after
    // OnConnect has returned.
    writeArmed_ = error == 0 && (events_ & FD_WRITE) != 0;
    UpdateNotifiers();
    int wsaError = WsaErrorFromErrno(error);
    if (wsaError != 0) {
        WSASetLastError(wsaError);
    }
    return wsaError;
}

int CAsyncSocket::Receive(void* buffer, int length, int flags) {
    // Datagrams take the other path for its check on messages longer than the buffer. For a
    // stream, 0 means the peer has finished sending.
    if (type_ == SOCK_DGRAM) {
        return ReceiveFrom(buffer, length, nullptr, nullptr, flags);
    }
    ssize_t received = ::recv(m_hSocket, buffer, static_cast<size_t>(length), flags);
    if (received < 0) {
        return FailWithErrno();
    }
    return static_cast<int>(received);
}

int CAsyncSocket::Send(const void* buffer, int length, int flags) {
    // MSG_NOSIGNAL makes a write to a broken connection fail with EPIPE instead of raising
    // SIGPIPE, which by default ends the process.
    ssize_t sent = ::send(m_hSocket, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    if (sent < 0) {
        return FailedSend();
    }
    return static_cast<int>(sent);
}

int CAsyncSocket::ReceiveFrom(void* buffer, int length, std::string& host, UINT& port, int flags) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    int received =
        ReceiveFrom(buffer, length, reinterpret_cast<sockaddr*>(&from), &fromLength, flags);
    // An empty datagram gives 0 and still has a sender, hence >= and not >.
    if (received >= 0) {
        host = DottedText(from.sin_addr);
        port = ntohs(from.sin_port);
    }
    return received;
}

int CAsyncSocket::ReceiveFrom(void* buffer, int length, sockaddr* address, socklen_t* addressLength,
                              int flags) {
    // With MSG_TRUNC the call returns a datagram's full length even if the buffer is smaller. A
    // 1500-byte datagram read into 512 bytes gives 1500, so the check below fails with
    // WSAEMSGSIZE; the buffer holds the first 512 bytes and the rest is lost.
    int truncationFlag = type_ == SOCK_DGRAM ? MSG_TRUNC : 0;
    ssize_t received = ::recvfrom(m_hSocket, buffer, static_cast<size_t>(length),
                                  flags | truncationFlag, address, addressLength);
    if (received < 0) {
        return FailWithErrno();
    }
    // A peek removes nothing, so it may return the full length, and a caller can use it to size
    // the buffer.
    if (type_ == SOCK_DGRAM && received > length && (flags & MSG_PEEK) == 0) {
        WSASetLastError(WSAEMSGSIZE);
        return SOCKET_ERROR;
    }
    return static_cast<int>(received);
}

int CAsyncSocket::SendTo(const void* buffer, int length, UINT port, const char* host, int flags) {
    sockaddr_in remote;
    // No host means broadcast here, not the any-address that ResolveIPv4 would give. The other
    // SendTo then swaps in the configured address.
    if (host == nullptr || *host == '\0') {
        std::memset(&remote, 0, sizeof remote);
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<std::uint16_t>(port));
        remote.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    } else if (!ResolveIPv4(host, port, remote)) {
        return SOCKET_ERROR;
    }
    return SendTo(buffer, length, reinterpret_cast<sockaddr*>(&remote), sizeof remote, flags);
}

int CAsyncSocket::SendTo(const void* buffer, int length, const sockaddr* address,
                         socklen_t addressLength, int flags) {
    // Checked before the memcpy, which reads a whole sockaddr_in.
    if (address == nullptr || addressLength < static_cast<socklen_t>(sizeof(sockaddr_in)) ||
        address->sa_family != AF_INET) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    // A copy, because RouteBroadcast may rewrite the address and the caller's is const.
    sockaddr_in remote;
    std::memcpy(&remote, address, sizeof remote);
    if (!RouteBroadcast(remote)) {
        return SOCKET_ERROR;
    }
    ssize_t sent = ::sendto(m_hSocket, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                            reinterpret_cast<sockaddr*>(&remote), sizeof remote);
    if (sent < 0) {
        return FailedSend();
    }
    return static_cast<int>(sent);
}

// Call it straight after the failed send, while errno still belongs to that call.
int CAsyncSocket::FailedSend() {
    // A full send buffer: OnSend tells when there is room again.
    if (errno == EAGAIN && (events_ & FD_WRITE) != 0) {
        // Kept across UpdateNotifiers, which may change errno, so that the caller still gets
        // WSAEWOULDBLOCK.
        int error = errno;
        writeArmed_ = true;
        UpdateNotifiers();
        errno = error;
    }
    return FailWithErrno();
}

BOOL CAsyncSocket::ShutDown(int how) {
    if (::shutdown(m_hSocket, how) != 0) {
        FailWithErrno();
        return FALSE;
    }
    return TRUE;
}

// Can be repeated, and the object can be used for a new socket afterwards: alive_ stays true.
void CAsyncSocket::Close() {
    // Goes before the close: the watch is removed while the descriptor is still valid, and the
    // system may hand the same number to another socket right after.
    notifiers_.reset();
    if (m_hSocket != INVALID_SOCKET) {
        ::close(m_hSocket);
        m_hSocket = INVALID_SOCKET;
    }
    state_ = State::Closed;
    events_ = 0;
    peerClosed_ = false;
    writeArmed_ = false;
}

// The mask replaces the earlier one and is not added to it. A mask of 0 stops the notifications
// but leaves the socket non-blocking.
BOOL CAsyncSocket::AsyncSelect(long events) {
    if (m_hSocket == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    events_ = events;
    if (events != 0) {
        unsigned long on = 1;
        if (!IOCtl(FIONBIO, &on)) {
            return FALSE;
        }
        if (!notifiers_) {
            // The callback captures this, so it checks the flag before using the object. The weak
            // reference does not keep the flag alive.
            std::weak_ptr<bool> alive = alive_;
            notifiers_ = std::make_unique<SocketNotifiers>(m_hSocket, [this, alive](int kind) {
                if (auto still = alive.lock(); still && *still) {
                    Dispatch(kind);
                }
            });
        }
        bool writable =
            state_ == State::Connected || (type_ == SOCK_DGRAM && state_ == State::Open);
        // Each call arms OnSend afresh if the socket can send now. FD_READ | FD_WRITE on a
        // connected stream arms it; on a listening one it does not. While connecting, FD_CONNECT
        // alone is enough.
        writeArmed_ = ((events & FD_WRITE) != 0 && writable) ||
                      ((events & (FD_CONNECT | FD_WRITE)) != 0 && state_ == State::Connecting);
    } else {
        writeArmed_ = false;
    }
    UpdateNotifiers();
    return TRUE;
}

BOOL CAsyncSocket::IOCtl(long command, unsigned long* argument) {
    if (command != static_cast<long>(FIONBIO) || argument == nullptr) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    int flags = ::fcntl(m_hSocket, F_GETFL);
    if (flags < 0) {
        FailWithErrno();
        return FALSE;
    }
    // Changes just the one bit, so the descriptor's other status flags are kept.
    const int wanted = *argument != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (wanted == flags) {
        return TRUE;
    }
    if (::fcntl(m_hSocket, F_SETFL, wanted) != 0) {
        FailWithErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::SetSockOpt(int option, const void* value, int valueLength, int level) {
    // Accepted but not applied: on Linux the option would let two datagram sockets bind the same
    // port when both set it. Without it the second bind fails.
    if (level == SOL_SOCKET && option == SO_REUSEADDR && type_ == SOCK_DGRAM) {
        return TRUE;
    }
    if (::setsockopt(m_hSocket, level, option, value, static_cast<socklen_t>(valueLength)) != 0) {
        FailWithErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::GetSockOpt(int option, void* value, int* valueLength, int level) {
    // In and out: the buffer's size going in, the size of the value coming back. It is left alone
    // on failure.
    socklen_t length = static_cast<socklen_t>(*valueLength);
    if (::getsockopt(m_hSocket, level, option, value, &length) != 0) {
        FailWithErrno();
        return FALSE;
    }
    *valueLength = static_cast<int>(length);
    return TRUE;
}

BOOL CAsyncSocket::GetPeerName(std::string& host, UINT& port) {
    return AddressOf(::getpeername, m_hSocket, host, port);
}

BOOL CAsyncSocket::GetSockName(std::string& host, UINT& port) {
    return AddressOf(::getsockname, m_hSocket, host, port);
}

int CAsyncSocket::GetLastError() { return WSAGetLastError(); }

void CAsyncSocket::SetLastError(int error) { WSASetLastError(error); }

void CAsyncSocket::SetBroadcastAddress(const std::string& address) {
    std::lock_guard lock(broadcastMutex);
    // Keeps a later BroadcastAddress from replacing this value with the environment's, even when
    // the value is empty.
    broadcastLoaded = true;
    broadcastAddress = address;
}

// The environment is read at the first use only; later changes to it have no effect. The result is
// a copy, usable without the lock.
std::string CAsyncSocket::BroadcastAddress() {
    std::lock_guard lock(broadcastMutex);
    if (!broadcastLoaded) {
        broadcastLoaded = true;
        const char* configured = std::getenv("NESTIVA_BROADCAST");
        broadcastAddress = configured != nullptr ? configured : "";
    }
    return broadcastAddress;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

// Works everything out again from the current fields, so it can be called after any change and
// does nothing harmful when repeated.
void CAsyncSocket::UpdateNotifiers() {
    if (!notifiers_ || !notifiers_->Active()) {
        return;
    }
    bool read = false;
    bool exception = false;
    switch (state_) {
        case State::Listening:
            read = (events_ & FD_ACCEPT) != 0;
            break;
        case State::Connected:
            // A stream whose peer has closed stays readable for good; without peerClosed_ it would
            // be reported again and again.
            read = type_ == SOCK_DGRAM ? (events_ & FD_READ) != 0
                                       : (events_ & FD_READ) != 0 && !peerClosed_;
            exception = (events_ & FD_OOB) != 0 && type_ == SOCK_STREAM;
            break;
        case State::Open:
            read = type_ == SOCK_DGRAM && (events_ & FD_READ) != 0;
            break;
        // A connecting socket is not read, but writeArmed_ still applies to it below.
        default:
            break;
    }
    // A kind is off while its own handler runs, so a handler that runs a nested event loop is not
    // entered again. The other kinds can still arrive.
    notifiers_->Enable(SocketNotifiers::Read, read && !busy_[SocketNotifiers::Read]);
    notifiers_->Enable(SocketNotifiers::Write, writeArmed_ && !busy_[SocketNotifiers::Write]);
    notifiers_->Enable(SocketNotifiers::Exception, exception && !busy_[SocketNotifiers::Exception]);
}

void CAsyncSocket::Dispatch(int kind) {
    // A strong reference of its own: the flag must outlive the object if a handler deletes it.
    std::shared_ptr<bool> alive = alive_;
    busy_[kind] = true;
    UpdateNotifiers();
    if (kind == SocketNotifiers::Read) {
        if (state_ == State::Listening) {
            OnAccept(0);
        } else if (type_ == SOCK_DGRAM) {
            OnReceive(0);
        } else {
            char byte = 0;
            // Looks at one byte without consuming it, to tell data from a close. Unread data keeps
            // this above 0, so OnClose comes only after everything has been read.
            ssize_t pending = ::recv(m_hSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (pending > 0) {
                OnReceive(0);
            } else if (pending == 0 || errno != EAGAIN) {
                // An orderly close gives OnClose(0), a reset gives OnClose(10054). EAGAIN is a
                // wake-up with nothing to read and is passed over.
                int error = pending == 0 ? 0 : WsaErrorFromErrno(errno);
                // Set before OnClose, which may delete the object or open a new socket in it; set
                // afterwards, it would mark the new connection as closed.
                peerClosed_ = true;
                if ((events_ & FD_CLOSE) != 0) {
                    OnClose(error);
                }
            }
        }
    } else if (kind == SocketNotifiers::Write) {
        // Cleared before the handler, so that a Send inside OnSend that fills the buffer can arm
        // it again.
        writeArmed_ = false;
        if (state_ == State::Connecting) {
            int error = FinishConnect();
            if ((events_ & FD_CONNECT) != 0) {
                OnConnect(error);
            }
        } else if ((events_ & FD_WRITE) != 0) {
            OnSend(0);
        }
    } else {
        OnOutOfBandData(0);
    }
    // After a handler has deleted the object, only this local reference may be touched.
    if (!*alive) {
        return;
    }
    busy_[kind] = false;
    // Turns the kind on again if it is still wanted. If the handler closed the socket there are no
    // notifiers, and this returns at once.
    UpdateNotifiers();
}
