#include "uti_PriceSchemeMatchCondition.h"

#include "com/bstr.h"

HRESULT Cuti_PriceSchemeMatchCondition::get_UserType(BSTR* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = com::BstrFromUtf8(item_.UserType);
    return S_OK;
}

HRESULT Cuti_PriceSchemeMatchCondition::get_MachineType(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.MachineType;
    return S_OK;
}

HRESULT Cuti_PriceSchemeMatchCondition::get_UseMode(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = item_.UseMode;
    return S_OK;
}
