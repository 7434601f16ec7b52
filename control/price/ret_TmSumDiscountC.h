// One accumulated-time discount of a scheme, read-only, made by the scheme while it loads.
#pragma once

#include "PriceTariff.h"
#include "Sappeta.h"
#include "com/object.h"

class Cret_TmSumDiscountC final : public com::DualObject<Cret_TmSumDiscountC, Iret_TmSumDiscountC> {
public:
    Cret_TmSumDiscountC() = default;
    explicit Cret_TmSumDiscountC(const TmSumDiscountItem& item) : item_(item) {}

    HRESULT STDMETHODCALLTYPE get_MinTime(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_MaxTime(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_DiscountRate(SHORT* pVal) override;

private:
    TmSumDiscountItem item_;
};
