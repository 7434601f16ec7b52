// MachineItem, the 42-byte record of the machine list in [IPAddr] of corvala.cfg: machine
// number (17-byte slot), IP address (17-byte slot), int16 machine type, 6-byte network-card
// address; integers little-endian, texts GBK and NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct MachineItem {
    static constexpr std::size_t kSize = 42;
    static constexpr std::size_t kTextSlot = 17;

    std::string machineID;  // GBK, at most 16 bytes
    std::string ipAddr;     // GBK, at most 16 bytes
    std::int16_t machineType = 0;
    unsigned char mac[6] = {};

    // A slot without its NUL gives its first 16 bytes.
    static MachineItem Decode(const unsigned char (&record)[kSize]);
    void Encode(unsigned char (&record)[kSize]) const;
};
