// The values the programs keep in the registry under their product key, and the card-reader
// flag they write there for the outside card-reader program.
#pragma once

#include <cstdint>

// The product key of the local machine where the system keeps its values.
inline constexpr const char* kNestivaKey = "Software\\Quillmoor\\nestiva";

// Sets MifareOPFlag for the outside card-reader program; a key that cannot be written is
// silently left alone.
void WriteMifareOPFlag(std::int32_t value);
