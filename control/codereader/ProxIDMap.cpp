/*
 * Walks a fixed-layout card-map file front to back and adds each record's two text slots to the
 * caller's map as key and value.
 */
#include "codereader/ProxIDMap.h"

#include <cstdint>
#include <fstream>

#include "text/gbk.h"

namespace prox_id_map {

namespace {

std::string Slot(const char* slot) {
    // At most the slot's size less its terminator, cut at a character boundary.
    return text::CutGbk(text::ReadSlot(slot, kSlotSize), kSlotSize - 1);
}

}  // namespace

bool Read(const std::string& path, std::map<std::string, std::string>& map) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    char header[kHeaderSize];
    if (!file.read(header, sizeof header)) return true;
    // Put together from the highest byte down, so the host's byte order does not matter: bytes 02
    // 01 00 00 give 0x0102, or 258.
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(header[kCountOffset + i]);
    const std::int32_t count = static_cast<std::int32_t>(bits);
    char record[kRecordSize];
    for (std::int32_t i = 0; i < count && file.read(record, sizeof record); ++i)
        map.emplace(Slot(record), Slot(record + kSlotSize));
    return true;
}

}  // namespace prox_id_map
