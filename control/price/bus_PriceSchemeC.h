// One price scheme: its prices, match items and discounts as the price file holds them, and
// the read-only item objects made from them while it loads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "PriceTariff.h"
#include "Sappeta.h"
#include "com/object.h"
#include "com/ptr.h"
#include "ret_TmSectionDiscountC.h"
#include "ret_TmSumDiscountC.h"
#include "uti_PriceSchemeMatchCondition.h"

class Cbus_PriceSchemeC final : public com::DualObject<Cbus_PriceSchemeC, Ibus_PriceSchemeC> {
public:
    Cbus_PriceSchemeC();

    HRESULT STDMETHODCALLTYPE get_SchemeName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_UnitPrice(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE get_MinCharge(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE get_TmSectionDiscountCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_TmSumDiscountCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_TmSectionDiscountItem(LONG Index, VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_TmSumDiscountItem(LONG Index, VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_NightMaxCharge(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE get_TmSumDiscountFlag(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE IsMatch(SHORT UseMode, BSTR UserType, SHORT MachineType,
                                      VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE Init(BSTR FilePath, LONG Index) override;

    // What the charge calculation prices by; a later Init leaves it to whoever holds it.
    const std::shared_ptr<const PriceSchemeData>& Data() const { return data_; }
    // Counts the Init calls of every scheme: what was matched before a change is matched again.
    static std::uint64_t Generation();

private:
    std::shared_ptr<const PriceSchemeData> data_;
    std::vector<com::ComPtr<Cuti_PriceSchemeMatchCondition>> matchItems_;
    std::vector<com::ComPtr<Cret_TmSectionDiscountC>> tmSectionDiscounts_;
    std::vector<com::ComPtr<Cret_TmSumDiscountC>> tmSumDiscounts_;
};
