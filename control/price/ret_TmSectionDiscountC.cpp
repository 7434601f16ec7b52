#include "ret_TmSectionDiscountC.h"

HRESULT Cret_TmSectionDiscountC::get_WeekDay(LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.WeekDay;
    return S_OK;
}

HRESULT Cret_TmSectionDiscountC::get_BeginTm(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.BeginTm;
    return S_OK;
}

HRESULT Cret_TmSectionDiscountC::get_EndTm(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.EndTm;
    return S_OK;
}

HRESULT Cret_TmSectionDiscountC::get_DiscountRate(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.DiscountRate;
    return S_OK;
}
