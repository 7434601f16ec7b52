// The price schemes in the order of the price file, which decides which scheme matches first.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "SappetaBases.h"
#include "bus_PriceSchemeC.h"
#include "com/object.h"
#include "com/ptr.h"

class Cbus_PriceSchemesC final : public com::DualObject<Cbus_PriceSchemesC, Ibus_PriceSchemesC> {
public:
    OVERRIDES_Ibus_PriceSchemesC

        // The first scheme in file order that matches, or null; for the charge calculation, which
        // has the user type in UTF-8 already.
        Cbus_PriceSchemeC*
        MatchScheme(SHORT useMode, std::string_view userType, SHORT machineType) const;

private:
    std::vector<com::ComPtr<Cbus_PriceSchemeC>> schemes_;
    // The match of each use mode, machine type and user type asked for, until a scheme
    // changes: a refresh pass asks for the same few combinations once per account.
    using MatchKey = std::tuple<SHORT, SHORT, std::string>;
    mutable std::map<MatchKey, Cbus_PriceSchemeC*> matches_;
    mutable std::uint64_t matchesGeneration_ = 0;
};
