// The two fixed records of the layout map: a placed machine of Clients.dat (548 bytes) and the
// add dialog's last geometry and bitmaps, kept in Diagram.cfg (528 bytes). Both little-endian,
// zero-filled, texts GBK in NUL-terminated slots cut at a character boundary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bitmap slots in state order: index 0 is state 1 (in use, connected) ... 3 is state 4.
using StateBitmapPaths = std::array<std::string, 4>;

struct MachineLayoutRecord {
    static constexpr std::size_t kSize = 548;
    static constexpr std::size_t kNumberSlot = 20;
    static constexpr std::size_t kPathSlot = 128;

    std::string MachineID;  // UTF-8
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    StateBitmapPaths Bitmaps;  // UTF-8 paths

    std::array<char, kSize> ToBytes() const;
    // None when a text is not GBK.
    static std::optional<MachineLayoutRecord> FromBytes(const char* bytes);
};

struct MachineDefault {
    static constexpr std::size_t kSize = 528;

    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    StateBitmapPaths Bitmaps;

    std::array<char, kSize> ToBytes() const;
    static std::optional<MachineDefault> FromBytes(const char* bytes);
};

// Clients.dat read as size / 548 records, the tail ignored. A record whose texts are not GBK is
// left out and said on standard error; the others are kept.
std::vector<MachineLayoutRecord> ReadClientsFile(const std::string& path);
// Written to a temporary file beside the target and renamed into place; false, with *error
// set and the old file as it was, when that fails.
bool WriteClientsFile(const std::string& path, const std::vector<MachineLayoutRecord>& records,
                      std::string* error);
