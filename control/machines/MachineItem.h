// MachineItem, the 42-byte record of the machine list in [IPAddr] of corvala.cfg: machine
// number (17-byte slot), IP address (17-byte slot), int16 machine type, 6-byte network-card
// address; integers little-endian, texts GBK and NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common_fields/RecordFields.h"

struct MachineItem {
    static constexpr std::size_t kSize = 42;
    static constexpr std::size_t kTextSlot = 17;

    // Kept as GBK: the machine list compares and files the numbers as the file holds them.
    std::string machineID;  // at most 16 bytes
    std::string ipAddr;     // at most 16 bytes
    std::int16_t machineType = 0;
    unsigned char mac[6] = {};

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.GbkText(r.machineID, 0, kTextSlot);
        walk.GbkText(r.ipAddr, 17, kTextSlot);
        walk.Int16(r.machineType, 34);
        walk.Raw(r.mac, 36);
    }

    // A slot without its NUL gives its first 16 bytes.
    static MachineItem Decode(const unsigned char (&record)[kSize]);
    void Encode(unsigned char (&record)[kSize]) const;
};
