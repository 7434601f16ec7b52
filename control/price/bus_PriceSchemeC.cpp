/*
 * Loads one scheme of the price file and answers its properties from the result. Init replaces the
 * data block that the prices and IsMatch read, raises a counter shared by every scheme in the
 * process, and then builds the item objects behind the discount counts and items. The counter lets
 * a collection notice that a match it remembers may be out of date.
 */
#include "bus_PriceSchemeC.h"

#include "ItemVariant.h"
#include "PriceFile.h"
#include "com/bstr.h"
#include "com/member.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> schemeGeneration{0};

}  // namespace

std::uint64_t Cbus_PriceSchemeC::Generation() { return schemeGeneration.load(); }

// Starts with an empty block instead of null, because the getters and IsMatch use data_ without a
// check.
Cbus_PriceSchemeC::Cbus_PriceSchemeC() : data_(std::make_shared<const PriceSchemeData>()) {}

HRESULT Cbus_PriceSchemeC::get_SchemeName(BSTR* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = com::BstrFromUtf8(data_->SchemeName);
    return S_OK;
}

HRESULT Cbus_PriceSchemeC::get_UnitPrice(CY* pVal) { return com::Give(pVal, data_->UnitPrice); }

HRESULT Cbus_PriceSchemeC::get_MinCharge(CY* pVal) { return com::Give(pVal, data_->MinCharge); }

HRESULT Cbus_PriceSchemeC::get_TmSectionDiscountCount(LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(tmSectionDiscounts_.size());
    return S_OK;
}

HRESULT Cbus_PriceSchemeC::get_TmSumDiscountCount(LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(tmSumDiscounts_.size());
    return S_OK;
}

HRESULT Cbus_PriceSchemeC::get_TmSectionDiscountItem(LONG Index, VARIANT* pVal) {
    return ItemAsVariant(tmSectionDiscounts_, Index, pVal);
}

HRESULT Cbus_PriceSchemeC::get_TmSumDiscountItem(LONG Index, VARIANT* pVal) {
    return ItemAsVariant(tmSumDiscounts_, Index, pVal);
}

HRESULT Cbus_PriceSchemeC::get_NightMaxCharge(CY* pVal) {
    return com::Give(pVal, data_->NightMaxCharge);
}

HRESULT Cbus_PriceSchemeC::get_TmSumDiscountFlag(LONG* pVal) {
    return com::Give(pVal, data_->TmSumDiscountFlag);
}

HRESULT Cbus_PriceSchemeC::IsMatch(SHORT UseMode, BSTR UserType, SHORT MachineType,
                                   VARIANT_BOOL* pVal) {
    if (!pVal) return E_POINTER;
    // 1, not VARIANT_TRUE: callers compare with 1.
    *pVal = data_->IsMatch(UseMode, com::Utf8FromBstr(UserType), MachineType) ? 1 : 0;
    return S_OK;
}

HRESULT Cbus_PriceSchemeC::Init(BSTR FilePath, LONG Index) {
    // Emptied first, since the loops below append: a second Init would otherwise list the old
    // items beside the new.
    matchItems_.clear();
    tmSectionDiscounts_.clear();
    tmSumDiscounts_.clear();
    // A new block each time, never an edit of the old one, which a charge calculation may still be
    // pricing by.
    data_ = std::make_shared<const PriceSchemeData>(
        ReadPriceScheme(com::Utf8FromBstr(FilePath), Index));
    // Raised after data_ is replaced, so a match made under the new number has used the new data.
    ++schemeGeneration;
    // Each item object starts with no reference; the vector takes the first.
    for (const PriceMatchItem& item : data_->MatchItems)
        matchItems_.emplace_back(new Cuti_PriceSchemeMatchCondition(item));
    for (const TmSectionDiscountItem& item : data_->TmSectionDiscounts)
        tmSectionDiscounts_.emplace_back(new Cret_TmSectionDiscountC(item));
    for (const TmSumDiscountItem& item : data_->TmSumDiscounts)
        tmSumDiscounts_.emplace_back(new Cret_TmSumDiscountC(item));
    return S_OK;
}
