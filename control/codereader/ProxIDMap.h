// The card map "ProxIDMap.dat", written by the cafe's card-issuing software: a 20-byte header
// whose int32 at offset 8 counts the 22-byte records that follow (card number, user number:
// two NUL-terminated 11-byte text slots). Integers are little-endian.
#pragma once

#include <map>
#include <string>

namespace prox_id_map {

inline constexpr std::size_t kHeaderSize = 20;
inline constexpr std::size_t kCountOffset = 8;
inline constexpr std::size_t kRecordSize = 22;
inline constexpr std::size_t kSlotSize = 11;

// Adds the file's records to `map` (GBK bytes both sides); a card number already present keeps
// its user number. A negative count reads as 0, a file cut short adds the records it has, and a
// slot without its NUL gives its first 10 bytes. False when the file cannot be opened.
bool Read(const std::string& path, std::map<std::string, std::string>& map);

}  // namespace prox_id_map
