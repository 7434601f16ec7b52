// The machine types of corvala.cfg: section [MachineType], Count and the 20-byte items
// MachineType0, MachineType1, ... Every program that shows a machine type by name reads them
// here; the server's settings sheet writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common_fields/RecordFields.h"

class CorvalaConfig;

// One item, key MachineType%d.
struct MachineTypeItem {
    static constexpr std::size_t kSize = 20;
    using Bytes = std::array<unsigned char, kSize>;

    std::string Name;       // 0, char[18]
    std::int16_t Code = 0;  // 18

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Name, 0, 18);
        walk.Int16(r.Code, 18);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<MachineTypeItem> Decode(const Bytes& bytes) {
        return fields::TryRead<MachineTypeItem>(bytes);
    }
};

namespace settings {

// The name of the first readable item with this code; empty when none has it.
std::string MachineTypeName(const CorvalaConfig& file, std::int16_t code);
// The code of the first readable item with this name; 0 when none has it.
std::int16_t MachineTypeCode(const CorvalaConfig& file, const std::string& name);

}  // namespace settings
