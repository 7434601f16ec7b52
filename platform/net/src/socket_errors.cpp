/*
 * Keeps the last socket error of each thread and translates between errno values, Windows Sockets
 * numbers and text. Callers convert errno with WsaErrorFromErrno and store the result with
 * WSASetLastError; WsaErrorText searches the same mapping backwards, so the two stay in step when
 * a case is added.
 */
#include "net/winsock.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// An error must be read on the thread where the call failed.
thread_local int lastError = 0;
}

int WsaErrorFromErrno(int error) {
    switch (error) {
        case 0:
            return 0;
        case EINTR:
            return WSAEINTR;
        case EBADF:
            // A descriptor that is not open counts as not being a socket, so this mapping does not
            // produce WSAEBADF.
            return WSAENOTSOCK;
        case EACCES:
            return WSAEACCES;
        case EPERM:
            return WSAEACCES;
        case EFAULT:
            return WSAEFAULT;
        case EINVAL:
            return WSAEINVAL;
        case EMFILE:
            return WSAEMFILE;
        case EAGAIN:
            return WSAEWOULDBLOCK;
        case EINPROGRESS:
            // Windows Sockets reports a non-blocking connect under way as WSAEWOULDBLOCK, and
            // callers of Connect test for that number.
            return WSAEWOULDBLOCK;
        case EALREADY:
            return WSAEALREADY;
        case ENOTSOCK:
            return WSAENOTSOCK;
        case EDESTADDRREQ:
            return WSAEDESTADDRREQ;
        case EMSGSIZE:
            return WSAEMSGSIZE;
        case EPROTOTYPE:
            return WSAEPROTOTYPE;
        case ENOPROTOOPT:
            return WSAENOPROTOOPT;
        case EPROTONOSUPPORT:
            return WSAEPROTONOSUPPORT;
        case EOPNOTSUPP:
            return WSAEOPNOTSUPP;
        case EAFNOSUPPORT:
            return WSAEAFNOSUPPORT;
        case EADDRINUSE:
            return WSAEADDRINUSE;
        case EADDRNOTAVAIL:
            return WSAEADDRNOTAVAIL;
        case ENETDOWN:
            return WSAENETDOWN;
        case ENETUNREACH:
            return WSAENETUNREACH;
        case ENETRESET:
            return WSAENETRESET;
        case ECONNABORTED:
            return WSAECONNABORTED;
        case ECONNRESET:
            return WSAECONNRESET;
        case EPIPE:
            return WSAECONNRESET;
        case ENOBUFS:
            return WSAENOBUFS;
        case ENOMEM:
            return WSAENOBUFS;
        case EISCONN:
            return WSAEISCONN;
        case ENOTCONN:
            return WSAENOTCONN;
        case ESHUTDOWN:
            return WSAESHUTDOWN;
        case ETIMEDOUT:
            return WSAETIMEDOUT;
        case ECONNREFUSED:
            return WSAECONNREFUSED;
        case EHOSTUNREACH:
            return WSAEHOSTUNREACH;
        default:
            return error;
    }
}

int WSAGetLastError() { return lastError; }

void WSASetLastError(int error) { lastError = error; }

std::string WsaErrorText(int wsaError) {
    // The lowest matching errno wins where several share a number: 10035 gets the text of EAGAIN,
    // not of EINPROGRESS. Numbers that no errno maps to, such as 11001, and 0 fall through to the
    // generic text.
    for (int error = 1; error < 256; ++error)
        if (WsaErrorFromErrno(error) == wsaError) return std::strerror(error);
    return "Windows Sockets error " + std::to_string(wsaError);
}

bool AfxSocketInit() {
    // A datagram socket needs no peer or port, so making one tests the socket layer without
    // network traffic. A failure here does not set the last error.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) return false;
    ::close(probe);
    return true;
}
