// One match item of a scheme, read-only, made by the scheme while it loads. The scheme matches
// on its own copy of the items; these objects only describe them.
#pragma once

#include "PriceTariff.h"
#include "Sappeta.h"
#include "com/object.h"

class Cuti_PriceSchemeMatchCondition final
    : public com::DualObject<Cuti_PriceSchemeMatchCondition, Iuti_PriceSchemeMatchCondition> {
public:
    Cuti_PriceSchemeMatchCondition() = default;
    explicit Cuti_PriceSchemeMatchCondition(const PriceMatchItem& item) : item_(item) {}

    HRESULT STDMETHODCALLTYPE get_UserType(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_MachineType(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_UseMode(SHORT* pVal) override;

private:
    PriceMatchItem item_;
};
