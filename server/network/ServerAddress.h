// The address the server's sockets are bound to: its own address from the client parameters,
// which the client PCs are also told; empty (all addresses) when none is configured.
#pragma once

#include <string>

class CServerContext;

std::string ServerBindAddress(const CServerContext& context);
