// The cashier's one exchange with the server: a connection to TCP 18020, one 168-byte packet
// out, one back, the connection shut down and closed on every path.
//
// Only the first bytes of a request's body that its command sends leave the cashier, and only
// the first bytes of the reply that it keeps are read (the rest stay zero), so a body filled
// by the codec carries no stray bytes either way.
#pragma once

#include <cstdint>
#include <string>

class NetPacket;

// The server's address, dotted, at most 16 characters; empty: none set. One for the program,
// set from Desk.cfg at start and by the server-address command.
extern std::string g_strServerIPAddr;
// The address requests leave from (install.cfg [Install] CashierAddress); empty: any.
extern std::string g_strCashierAddress;

// The bytes of the body a command sends and keeps; 0 and 0 for a command that is no cashier's.
struct ServerRequestShape {
    std::size_t requestBytes;
    std::size_t replyBytes;  // 0: no reply is awaited (42)
    bool known;
};
ServerRequestShape ShapeOfRequest(std::uint32_t command);

// A dotted IPv4 address ("192.168.0.1"); a name or anything else is none.
bool IsDottedAddress(const std::string& text);

// 0 when the exchange completed and *reply holds the kept part of the reply (for 42: once the
// packet is sent); -1 without a server address (or with one that is no dotted address), without a
// connection, when the packet was not sent whole or the command is not the cashier's; otherwise the
// socket error (10060 for a time-out) when no whole reply came. The caller reads the reply's result
// itself.
int SendServerRequest(std::uint32_t command, const NetPacket* request, NetPacket* reply);
