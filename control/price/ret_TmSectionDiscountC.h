// One time-section discount of a scheme, read-only, made by the scheme while it loads.
#pragma once

#include "PriceTariff.h"
#include "Sappeta.h"
#include "com/object.h"

class Cret_TmSectionDiscountC final
    : public com::DualObject<Cret_TmSectionDiscountC, Iret_TmSectionDiscountC> {
public:
    Cret_TmSectionDiscountC() = default;
    explicit Cret_TmSectionDiscountC(const TmSectionDiscountItem& item) : item_(item) {}

    HRESULT STDMETHODCALLTYPE get_WeekDay(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_BeginTm(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_EndTm(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_DiscountRate(SHORT* pVal) override;

private:
    TmSectionDiscountItem item_;
};
