// The money and time service: three dual interfaces, each with its own dispatch. It keeps no
// state; every member but GetCurTime is a pure function of its arguments.
#pragma once

#include "Sappeta.h"
#include "com/object.h"

// Declares one final COM object that does clock and money arithmetic through three interfaces.
// Each method reports success or failure in its HRESULT and hands its answer back through the last
// pointer. Moments travel as DATE, a count of days whose fraction is the time of day, so 1.5 is
// noon. Money travels as CY, a whole count of ten-thousandths, so 45000 is 4.5.
class Cbus_UtilitiesC final
    : public com::Object<Cbus_UtilitiesC, com::DispatchImpl<Ibus_UtilitiesC>,
                         com::DispatchImpl<Ibus_TimeC>, com::DispatchImpl<Ibus_CurrencyC>> {
public:
    // Ibus_UtilitiesC
    HRESULT STDMETHODCALLTYPE GetUserCategory(BSTR UserID, SHORT* pVal) override;

    // Ibus_TimeC
    HRESULT STDMETHODCALLTYPE GetMinute(DATE OPVal, SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE GetHour(DATE OPVal, SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE GetDayOfWeek(DATE OPVal, SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE AddTimeSpan(DATE OPVal, LONG Second, DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE CalcTimeSpan(DATE Begin, DATE End, LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE GetSecond(DATE OPVal, SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE GetStartInHour(DATE OPVal, DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE GetCurTime(DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE GetTime(DATE DateVal, LONG* pVal) override;

    // Ibus_CurrencyC
    HRESULT STDMETHODCALLTYPE CompareCY(CY Left, CY Right, SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE MinusCY(CY OPVal, CY* pVal) override;
    HRESULT STDMETHODCALLTYPE MultiplyCY(CY OPVal, LONG Multiplier, CY* pVal) override;
    HRESULT STDMETHODCALLTYPE DivideCY(CY OPVal, LONG Divider, CY* pVal) override;
    // A VARIANT_BOOL is 16 bits wide and its true is -1, so callers compare it with zero, not with
    // 1.
    HRESULT STDMETHODCALLTYPE LargeEqualCY(CY Left, CY Right, VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE PlusCY(CY Left, CY Right, CY* pVal) override;
    HRESULT STDMETHODCALLTYPE GetResultCY(CY OPVal, SHORT Degree, SHORT Carry, CY* pVal) override;
    // By COM convention the caller owns the returned BSTR and frees it with SysFreeString.
    HRESULT STDMETHODCALLTYPE GetCYString(CY OPVal, BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE SubtractCY(CY Left, CY Right, CY* pVal) override;
};
