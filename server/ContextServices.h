// The free helpers of the context's services, shared by the server and its tools.
#pragma once

#include <cstdint>
#include <string>

#include "common_settings/RegistryKeys.h"

// A decimal text with an optional sign and at most two decimals, as a count of hundredths,
// parsed as integers: "12.34" -> 1234, "0.29" -> 29, "-5.00" -> -500. 0 when it holds no digit.
std::int32_t CentsFromDecimalText(const std::string& text);
