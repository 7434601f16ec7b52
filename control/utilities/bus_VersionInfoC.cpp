/*
 * Answers the version properties with constants: the text getters share EmptyText, and the date is
 * 0.0, which as an OLE date reads as 30 December 1899.
 */
#include "utilities/bus_VersionInfoC.h"

#include "com/bstr.h"
#include "com/member.h"

namespace {

HRESULT EmptyText(BSTR* out) { return com::GiveText(out, com::Bstr("")); }

}  // namespace

HRESULT Cbus_VersionInfoC::get_VersionNum(BSTR* pVal) { return EmptyText(pVal); }
HRESULT Cbus_VersionInfoC::get_VersionDate(DATE* pVal) { return com::Give(pVal, 0.0); }
HRESULT Cbus_VersionInfoC::get_Company(BSTR* pVal) { return EmptyText(pVal); }
HRESULT Cbus_VersionInfoC::get_CorpCompany(BSTR* pVal) { return EmptyText(pVal); }
HRESULT Cbus_VersionInfoC::get_LawStatement(BSTR* pVal) { return EmptyText(pVal); }
