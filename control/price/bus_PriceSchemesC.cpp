/*
 * Builds the schemes of a price file and finds the one for a use mode, user type and machine type.
 * MatchScheme remembers each answer in matches_, as plain pointers into schemes_, and forgets them
 * all when the schemes' shared generation has moved since the last lookup.
 */
#include "bus_PriceSchemesC.h"

#include "ItemVariant.h"
#include "PriceFile.h"
#include "com/bstr.h"

HRESULT Cbus_PriceSchemesC::get_Count(LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(schemes_.size());
    return S_OK;
}

HRESULT Cbus_PriceSchemesC::get_Item(LONG Index, VARIANT* pVal) {
    return ItemAsVariant(schemes_, Index, pVal);
}

HRESULT Cbus_PriceSchemesC::Init(BSTR FilePath) {
    schemes_.clear();
    // These pointers do not keep a scheme alive, so they go together with schemes_. A file with no
    // schemes runs no scheme Init below and leaves the generation unchanged, so the check in
    // MatchScheme would miss that case.
    matches_.clear();
    const long count = ReadPriceSchemeCount(com::Utf8FromBstr(FilePath));
    schemes_.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        com::ComPtr<Cbus_PriceSchemeC> scheme(new Cbus_PriceSchemeC());
        scheme->Init(FilePath, i);
        schemes_.push_back(std::move(scheme));
    }
    return S_OK;
}

HRESULT Cbus_PriceSchemesC::GetMatchScheme(SHORT UseMode, BSTR UserType, SHORT MachineType,
                                           VARIANT* pVal) {
    return ObjectAsVariant(MatchScheme(UseMode, com::Utf8FromBstr(UserType), MachineType), pVal);
}

Cbus_PriceSchemeC* Cbus_PriceSchemesC::MatchScheme(SHORT useMode, std::string_view userType,
                                                   SHORT machineType) const {
    const std::uint64_t generation = Cbus_PriceSchemeC::Generation();
    if (generation != matchesGeneration_) {
        matches_.clear();
        matchesGeneration_ = generation;
    }
    MatchKey key{useMode, machineType, std::string(userType)};
    if (const auto found = matches_.find(key); found != matches_.end()) return found->second;
    Cbus_PriceSchemeC* match = nullptr;
    for (const com::ComPtr<Cbus_PriceSchemeC>& scheme : schemes_) {
        if (scheme->Data()->IsMatch(useMode, userType, machineType)) {
            match = scheme.get();
            break;
        }
    }
    // Null is remembered too, so a combination without a scheme is searched for once per
    // generation.
    matches_.emplace(std::move(key), match);
    return match;
}
