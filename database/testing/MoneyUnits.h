// Money in tests, named by its unit so that a figure cannot be read in the wrong one:
// Yuan(4.5) and TenThousandths(45000) are the same amount.
#pragma once

#include <cmath>
#include <cstdint>

#include "com/types.h"

namespace testing_support {

inline CY TenThousandths(std::int64_t count) { return CY{count}; }

// Exact for amounts with at most four decimals, as the tests write them.
inline CY Yuan(double amount) { return CY{std::llround(amount * 10000)}; }

}  // namespace testing_support
