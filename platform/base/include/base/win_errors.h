// The Windows error codes that more than one family of calls returns (the registry's and the
// IP helper's), defined once so that a caller may use both families in one file.
#pragma once

#include "base/win_types.h"

inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
