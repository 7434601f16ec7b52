#include "utilities/bus_VersionInfoC.h"

#include "com/bstr.h"

namespace {

HRESULT EmptyText(BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocString(u"");
    return S_OK;
}

}  // namespace

HRESULT Cbus_VersionInfoC::get_VersionNum(BSTR* pVal) { return EmptyText(pVal); }
HRESULT Cbus_VersionInfoC::get_VersionDate(DATE* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = 0.0;
    return S_OK;
}
HRESULT Cbus_VersionInfoC::get_Company(BSTR* pVal) { return EmptyText(pVal); }
HRESULT Cbus_VersionInfoC::get_CorpCompany(BSTR* pVal) { return EmptyText(pVal); }
HRESULT Cbus_VersionInfoC::get_LawStatement(BSTR* pVal) { return EmptyText(pVal); }
