// Money arithmetic of the control objects, on the 64-bit count of 1/10,000 of a unit. Every
// charge and every money step of the cafe goes through these, so that they compute alike
// wherever they run. Sums and products wrap in two's complement instead of overflowing.
#pragma once

#include "com/types.h"

namespace currency {

// 1, 0 or -1.
SHORT Compare(CY left, CY right);
bool LargeEqual(CY left, CY right);
CY Minus(CY value);  // the most negative amount stays itself
CY Plus(CY left, CY right);
CY Subtract(CY left, CY right);
// On magnitudes, with the sign of the two operands: 2.5 x 3 is 7.5.
CY Multiply(CY value, LONG multiplier);
// Truncated toward zero (10 / 3 is 3.3333); a divider of 0 gives the most negative amount.
CY Divide(CY value, LONG divider);

// The cafe's rounding of a charge: Degree picks the step (1: half a unit, 2: 0.01, 3: 0.1,
// 4: one unit) and Carry the tenth of a step from which it rounds up. Computed in binary double
// on purpose, so that 3.1 rounds up with Carry 1 while 4.1 does not.
CY GetResult(CY value, SHORT degree, SHORT carry);

inline CY Amount(LONGLONG units) { return CY{units}; }

}  // namespace currency
