/*
 * Exposes the time and money functions to COM callers and sorts user numbers into categories.
 * Nearly every method computes its value in the matching namespace and hands it to com::Give,
 * whose result becomes the HRESULT. That HRESULT therefore says nothing about the arithmetic: a
 * date that cannot be converted or a divider of 0 shows only in the value returned.
 */
#include "utilities/bus_UtilitiesC.h"

#include "com/bstr.h"
#include "com/member.h"
#include "text/money.h"
#include "utilities/CurrencyArithmetic.h"
#include "utilities/TimeArithmetic.h"

HRESULT Cbus_UtilitiesC::GetUserCategory(BSTR UserID, SHORT* pVal) {
    const std::u16string_view id = com::View(UserID);
    // The length is tested before the prefix, so "999" itself is a cafe card and only a number of
    // another length, such as "9991", counts as staff.
    if (id.size() == 3) return com::Give<SHORT>(pVal, UserCategoryCafeCard);
    return com::Give<SHORT>(pVal,
                            id.substr(0, 3) == u"999" ? UserCategoryStaff : UserCategoryNormal);
}

HRESULT Cbus_UtilitiesC::GetMinute(DATE OPVal, SHORT* pVal) {
    return com::Give(pVal, time_arithmetic::GetMinute(OPVal));
}
HRESULT Cbus_UtilitiesC::GetHour(DATE OPVal, SHORT* pVal) {
    return com::Give(pVal, time_arithmetic::GetHour(OPVal));
}
HRESULT Cbus_UtilitiesC::GetDayOfWeek(DATE OPVal, SHORT* pVal) {
    return com::Give(pVal, time_arithmetic::GetDayOfWeek(OPVal));
}
// A negative Second steps back in time.
HRESULT Cbus_UtilitiesC::AddTimeSpan(DATE OPVal, LONG Second, DATE* pVal) {
    return com::Give(pVal, time_arithmetic::AddTimeSpan(OPVal, Second));
}
HRESULT Cbus_UtilitiesC::CalcTimeSpan(DATE Begin, DATE End, LONG* pVal) {
    return com::Give(pVal, time_arithmetic::CalcTimeSpan(Begin, End));
}
HRESULT Cbus_UtilitiesC::GetSecond(DATE OPVal, SHORT* pVal) {
    return com::Give(pVal, time_arithmetic::GetSecond(OPVal));
}
HRESULT Cbus_UtilitiesC::GetStartInHour(DATE OPVal, DATE* pVal) {
    return com::Give(pVal, time_arithmetic::GetStartInHour(OPVal));
}
HRESULT Cbus_UtilitiesC::GetCurTime(DATE* pVal) {
    return com::Give(pVal, time_arithmetic::GetCurTime());
}
HRESULT Cbus_UtilitiesC::GetTime(DATE DateVal, LONG* pVal) {
    return com::Give(pVal, time_arithmetic::GetTime(DateVal));
}

// The order of the two amounts arrives in pVal as 1, 0 or -1, so callers must read it there and
// not from the HRESULT.
HRESULT Cbus_UtilitiesC::CompareCY(CY Left, CY Right, SHORT* pVal) {
    return com::Give(pVal, currency::Compare(Left, Right));
}
HRESULT Cbus_UtilitiesC::MinusCY(CY OPVal, CY* pVal) {
    return com::Give(pVal, currency::Minus(OPVal));
}
HRESULT Cbus_UtilitiesC::MultiplyCY(CY OPVal, LONG Multiplier, CY* pVal) {
    return com::Give(pVal, currency::Multiply(OPVal, Multiplier));
}
// A Divider of 0 is not refused here: pVal receives the most negative amount, which callers have
// to recognise themselves.
HRESULT Cbus_UtilitiesC::DivideCY(CY OPVal, LONG Divider, CY* pVal) {
    return com::Give(pVal, currency::Divide(OPVal, Divider));
}
HRESULT Cbus_UtilitiesC::LargeEqualCY(CY Left, CY Right, VARIANT_BOOL* pVal) {
    // 1 for true, not VARIANT_TRUE: callers compare with 1.
    return com::Give<VARIANT_BOOL>(pVal, currency::LargeEqual(Left, Right) ? 1 : 0);
}
HRESULT Cbus_UtilitiesC::PlusCY(CY Left, CY Right, CY* pVal) {
    return com::Give(pVal, currency::Plus(Left, Right));
}
// Degree and Carry are passed on without a range check.
HRESULT Cbus_UtilitiesC::GetResultCY(CY OPVal, SHORT Degree, SHORT Carry, CY* pVal) {
    return com::Give(pVal, currency::GetResult(OPVal, Degree, Carry));
}
HRESULT Cbus_UtilitiesC::GetCYString(CY OPVal, BSTR* pVal) {
    // Checked here because the string is written straight to pVal, without com::Give, and before
    // any string is built.
    if (!pVal) return E_POINTER;
    *pVal = com::Bstr(text::CurrencyText(OPVal.int64)).Detach();
    // Detach has given the string up to the caller, who now has to free it.
    return S_OK;
}
HRESULT Cbus_UtilitiesC::SubtractCY(CY Left, CY Right, CY* pVal) {
    return com::Give(pVal, currency::Subtract(Left, Right));
}
