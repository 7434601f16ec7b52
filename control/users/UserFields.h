// What every open account keeps, whatever its kind, and the packed timer word of its
// CurTab_UserProp row: timer type in the low byte, card type in the high byte.
#pragma once

#include "com/bstr.h"
#include "com/types.h"

struct UserFields {
    com::Bstr UserID;
    com::Bstr UserType;
    com::Bstr Pswd;  // empty until the first log-on, then the password or the sentinel
    DATE BeginTm = 0;
    LONG Timer = 0;
    SHORT TimerType = 0;
    SHORT CardType = 0;
    CY AdvPaymentCash{0};
    SHORT UseMode = 1;
    SHORT UseModeChangedNum = 0;
    com::Bstr MachineID;
    SHORT PriceChanged = 0;
    SHORT Registered = 1;
    CY ServiceCharge{0};
    CY CmptCharge{0};
    SHORT RefreshFlag = 0;
};

// Only the low byte of each code survives in the row.
inline SHORT PackTimerWord(SHORT timerType, SHORT cardType) {
    return static_cast<SHORT>(((cardType & 0xFF) << 8) | (timerType & 0xFF));
}
inline SHORT TimerTypeOfWord(SHORT word) { return static_cast<SHORT>(word & 0xFF); }
inline SHORT CardTypeOfWord(SHORT word) { return static_cast<SHORT>((word >> 8) & 0xFF); }

// The stored password of an account whose customer logged on without one; it lets any password in.
inline constexpr char16_t kOpenPassword[] = u"qmtrvlqmtr";
