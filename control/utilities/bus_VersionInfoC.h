// The library's version record: declared for the programs, filled by nothing.
#pragma once

#include "Sappeta.h"
#include "com/object.h"

class Cbus_VersionInfoC final : public com::DualObject<Cbus_VersionInfoC, Ibus_VersionInfoC> {
public:
    HRESULT STDMETHODCALLTYPE get_VersionNum(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_VersionDate(DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Company(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_CorpCompany(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_LawStatement(BSTR* pVal) override;
};

// The empty class: registered so the type library is complete, never made by any program.
class Cbus_ZAWC final : public com::DualObject<Cbus_ZAWC, Ibus_ZAWC> {};
