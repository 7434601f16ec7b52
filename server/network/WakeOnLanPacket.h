// The 106-byte Wake-on-LAN datagram the desk sends to UDP port 9: the characters "C6H*", six
// bytes 0xFF, then the network-card address sixteen times (the standard magic packet behind a
// four-byte tag).
#pragma once

#include <array>
#include <cstddef>

inline constexpr std::size_t kWakeOnLanSize = 106;

std::array<unsigned char, kWakeOnLanSize> WakeOnLanPacket(const unsigned char (&mac)[6]);
