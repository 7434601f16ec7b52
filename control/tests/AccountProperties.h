// Every property of an account read at once, and every put tried at once, for the kinds whose
// properties are mostly fixed answers.
#pragma once

#include <utility>
#include <vector>

#include "Sappeta.h"
#include "UserTestSupport.h"

// Timer, TimerType, AdvPaymentCash, AdvPaymentRsv, UseMode, PriceChanged, Registered,
// ServiceCharge, CmptCharge, RefreshFlag, MemberDot, CardType; money in 1/10,000.
inline std::vector<long long> PropertyValues(Ibus_UserC* user) {
    LONG timer = -1, dot = -1;
    SHORT timerType = -1, useMode = -1, registered = -1, refresh = -1, card = -1;
    CY cash{-1}, rsv{-1}, service{-1}, computer{-1};
    VARIANT_BOOL priceChanged = 1;
    user->get_Timer(&timer);
    user->get_TimerType(&timerType);
    user->get_AdvPaymentCash(&cash);
    user->get_AdvPaymentRsv(&rsv);
    user->get_UseMode(&useMode);
    user->get_PriceChanged(&priceChanged);
    user->get_Registered(&registered);
    user->get_ServiceCharge(&service);
    user->get_CmptCharge(&computer);
    user->get_RefreshFlag(&refresh);
    user->get_MemberDot(&dot);
    user->get_CardType(&card);
    return {timer,      timerType,     cash.int64,     rsv.int64, useMode, priceChanged,
            registered, service.int64, computer.int64, refresh,   dot,     card};
}

// The put of each property above but CardType, with a value other than the fixed answer, then
// UseModeChangedNum's and CardType's.
inline std::vector<std::pair<const char*, HRESULT>> PutEveryProperty(Ibus_UserC* user) {
    return {
        {"Timer", user->put_Timer(5)},
        {"TimerType", user->put_TimerType(1)},
        {"AdvPaymentCash", user->put_AdvPaymentCash(Yuan(1))},
        {"AdvPaymentRsv", user->put_AdvPaymentRsv(Yuan(1))},
        {"UseMode", user->put_UseMode(1)},
        {"PriceChanged", user->put_PriceChanged(VARIANT_TRUE)},
        {"Registered", user->put_Registered(1)},
        {"ServiceCharge", user->put_ServiceCharge(Yuan(1))},
        {"CmptCharge", user->put_CmptCharge(Yuan(1))},
        {"RefreshFlag", user->put_RefreshFlag(0)},
        {"MemberDot", user->put_MemberDot(3)},
        {"UseModeChangedNum", user->put_UseModeChangedNum(3)},
        {"CardType", user->put_CardType(1)},
    };
}
