// The lock notice to a client PC.
#pragma once

#include <cstdint>
#include <string>

#include "ui/win_types.h"

// Posted to the main frame when a client PC cannot be reached.
inline constexpr UINT WM_CLIENTUNREACHABLE = WM_USER + 4113;

// Connects to port `port` of the address (first octet in the high byte) within 3,000 ms and
// sends the 168-byte notice (code 51) within 1,000 ms. 0 when sent; otherwise posts
// WM_CLIENTUNREACHABLE (wParam the address in network order) to the window, when one is given,
// and returns 1 (no connection) or the socket error.
int NotifyClient(std::uint32_t address, std::uintptr_t window, unsigned port);
// The same on a thread of its own; nothing waits for it.
void StartNotifyClientThread(std::uint32_t address, std::uintptr_t window, unsigned port);
