#include "ret_TmSumDiscountC.h"

HRESULT Cret_TmSumDiscountC::get_MinTime(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.MinTime;
    return S_OK;
}

HRESULT Cret_TmSumDiscountC::get_MaxTime(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.MaxTime;
    return S_OK;
}

HRESULT Cret_TmSumDiscountC::get_DiscountRate(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.DiscountRate;
    return S_OK;
}
