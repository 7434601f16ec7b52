#include "WakeOnLanPacket.h"

#include <cstring>

std::array<unsigned char, kWakeOnLanSize> WakeOnLanPacket(const unsigned char (&mac)[6]) {
    std::array<unsigned char, kWakeOnLanSize> packet{};
    std::memcpy(packet.data(), "C6H*", 4);
    std::memset(packet.data() + 4, 0xFF, 6);
    for (std::size_t i = 0; i < 16; ++i) std::memcpy(packet.data() + 10 + 6 * i, mac, 6);
    return packet;
}
