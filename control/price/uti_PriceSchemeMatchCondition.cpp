/*
 * Answers from its own copy of the match item; the user type, held in UTF-8, is converted to a
 * BSTR on each call.
 */
#include "uti_PriceSchemeMatchCondition.h"

#include "com/bstr.h"
#include "com/member.h"

HRESULT Cuti_PriceSchemeMatchCondition::get_UserType(BSTR* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = com::BstrFromUtf8(item_.UserType);
    return S_OK;
}

HRESULT Cuti_PriceSchemeMatchCondition::get_MachineType(SHORT* pVal) {
    return com::Give(pVal, item_.MachineType);
}

HRESULT Cuti_PriceSchemeMatchCondition::get_UseMode(SHORT* pVal) {
    return com::Give(pVal, item_.UseMode);
}
