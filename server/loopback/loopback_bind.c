/* Preloaded into the server when it shows its window over VNC on a machine without a display:
 * Qt's VNC platform listens on every address, and a desk's screen must not be reachable from
 * the cafe's network. A bind of the wildcard address to the port in NESTIVA_LOOPBACK_PORT is
 * turned into a bind of the loopback address; every other bind is left as it is. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

typedef int (*bind_function)(int, const struct sockaddr*, socklen_t);

static int guarded_port(void) {
    const char* text = getenv("NESTIVA_LOOPBACK_PORT");
    return text ? atoi(text) : 0;
}

int bind(int fd, const struct sockaddr* address, socklen_t length) {
    static bind_function real_bind;
    if (!real_bind) real_bind = (bind_function)dlsym(RTLD_NEXT, "bind");
    const int port = guarded_port();
    if (port > 0 && address && address->sa_family == AF_INET && length >= sizeof(struct sockaddr_in)) {
        struct sockaddr_in local;
        memcpy(&local, address, sizeof local);
        if (ntohs(local.sin_port) == port && local.sin_addr.s_addr == htonl(INADDR_ANY)) {
            local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            return real_bind(fd, (const struct sockaddr*)&local, sizeof local);
        }
    }
    if (port > 0 && address && address->sa_family == AF_INET6 &&
        length >= sizeof(struct sockaddr_in6)) {
        struct sockaddr_in6 local;
        memcpy(&local, address, sizeof local);
        if (ntohs(local.sin6_port) == port && IN6_IS_ADDR_UNSPECIFIED(&local.sin6_addr)) {
            /* IPv4 loopback through the mapped address, which a dual-stack socket accepts. */
            int only6 = 0;
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only6, sizeof only6);
            inet_pton(AF_INET6, "::ffff:127.0.0.1", &local.sin6_addr);
            return real_bind(fd, (const struct sockaddr*)&local, sizeof local);
        }
    }
    return real_bind(fd, address, length);
}
