// The layout map's two requests to the server: the number of machines and one machine's state,
// each over a connection of its own to TCP 18020.
#pragma once

#include <cstdint>
#include <string>

#include "common_net/MachineStateRec.h"

// The server's address, dotted, at most 16 characters; empty: no server. One for the program,
// set at start from Diagram.cfg and by the server-address dialog.
extern std::string g_strServerIPAddr;

struct ServerQueryRequest {
    std::int32_t Index = 0;  // the machine's position in the server's table (command 65)
    std::int32_t Second = 0;
};

struct ServerQueryReply {
    std::int32_t Count = 0;  // command 64: the number of machines, then a second word
    std::int32_t Second = 0;
    MachineStateRec Machine;  // command 65
};

// 0 on success; -1 without a server address, when the connection or the send fails or the
// command is neither 64 nor 65; the socket error (10060 for a time-out) when no whole reply
// came.
std::int32_t QueryServer(std::uint32_t command, const ServerQueryRequest& request,
                         ServerQueryReply& reply);
