#include "bus_GCard.h"

#include <ctime>

#include "AdmissionRule.h"
#include "GCardSettings.h"
#include "clock/clock.h"
#include "com/bstr.h"
#include "com/member.h"

namespace {

// The defaults suit a cafe without a one-card system: typed numbers open accounts (a type-7
// card counts as temporary), nobody is checked out at night, the machine's clock is left alone,
// there is no photo server (an empty host) and no card console is driven.
constexpr LONG kCard7IsTempDefault = 1;
constexpr LONG kNightCheckOutDefault = 0;
constexpr LONG kSyncTimeDefault = 0;
constexpr DATE kGCardDateDefault = 0.0;
constexpr LONG kGCardValue17Default = 0;
constexpr LONG kGCardValue18Default = 0;
constexpr LONG kCardConsoleTypeDefault = 0;

HRESULT Answer(LONG value, LONG* pVal) { return com::Give(pVal, value); }

HRESULT Setting(const char* key, LONG defaultValue, LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = pellorin::GCardSettings().Number(key, defaultValue);
    return S_OK;
}

HRESULT TextSetting(const char* key, BSTR* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = com::BstrFromUtf16(pellorin::GCardSettings().Text(key, u""));
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT Cbus_GCard::get_AllowNewByKey(LONG* pVal) { return Answer(1, pVal); }

HRESULT Cbus_GCard::get_AllowAutoLogon(LONG* pVal) { return Answer(1, pVal); }

HRESULT Cbus_GCard::get_IsGCard(LONG* pVal) { return Answer(0, pVal); }

// Age and Flag take no part: the desk passes 0 for both.
HRESULT Cbus_GCard::IsAllowed(SHORT CardType, LONG UsedTm, SHORT Holiday, DATE, LONG, LONG* pVal) {
    if (!pVal) return E_POINTER;
    const std::time_t now = timekeeping::Now();
    std::tm local{};
    localtime_r(&now, &local);
    *pVal = pellorin::IsCardAllowed(CardType, UsedTm, Holiday, local) ? 1 : 0;
    return S_OK;
}

HRESULT Cbus_GCard::get_Card7IsTemp(LONG* pVal) {
    return Setting("Card7IsTemp", kCard7IsTempDefault, pVal);
}

HRESULT Cbus_GCard::get_NightCheckOut(LONG* pVal) {
    return Setting("NightCheckOut", kNightCheckOutDefault, pVal);
}

HRESULT Cbus_GCard::get_GCardValue13(LONG* pVal) { return Answer(0, pVal); }

HRESULT Cbus_GCard::get_SyncTime(LONG* pVal) { return Setting("SyncTime", kSyncTimeDefault, pVal); }

HRESULT Cbus_GCard::get_GCardValue15(LONG* pVal) { return Answer(0, pVal); }

HRESULT Cbus_GCard::get_GCardDate(DATE* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = pellorin::GCardSettings().TimeOfDay("GCardDate", kGCardDateDefault);
    return S_OK;
}

HRESULT Cbus_GCard::get_GCardValue17(LONG* pVal) {
    return Setting("GCardValue17", kGCardValue17Default, pVal);
}

HRESULT Cbus_GCard::get_GCardValue18(LONG* pVal) {
    return Setting("GCardValue18", kGCardValue18Default, pVal);
}

HRESULT Cbus_GCard::get_GCardValue19(LONG* pVal) { return Answer(0, pVal); }

HRESULT Cbus_GCard::get_GCardValue20(LONG* pVal) { return Answer(0, pVal); }

HRESULT Cbus_GCard::get_PhotoFtpServer(BSTR* pVal) { return TextSetting("PhotoFtpServer", pVal); }

HRESULT Cbus_GCard::get_PhotoFtpUser(BSTR* pVal) { return TextSetting("PhotoFtpUser", pVal); }

HRESULT Cbus_GCard::get_PhotoFtpPswd(BSTR* pVal) { return TextSetting("PhotoFtpPswd", pVal); }

HRESULT Cbus_GCard::get_CardConsoleType(LONG* pVal) {
    return Setting("CardConsoleType", kCardConsoleTypeDefault, pVal);
}
