// Profile structures: a record stored as its bytes in two upper-case hex digits each, then two
// hex digits of the sum of the bytes modulo 256.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace profile {

std::string EncodeProfileStruct(const void* record, std::size_t size);

// Fills record only when the value has exactly 2 * size + 2 hex digits (either case) and the
// checksum matches; otherwise the record is left as it was and the result is false.
bool DecodeProfileStruct(std::string_view value, void* record, std::size_t size);

}  // namespace profile
