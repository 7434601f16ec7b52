// The desk's editable copy of price.cfg: the general price parameters and the schemes in the
// order the control objects try them. The records are those of the control objects' own codec
// (PriceTariff.h, PriceFile.h), so the desk and the charge calculation read one format.
//
// (1) Loading never fails: a damaged [General] General gives carry 5, unit "元", no night; an
//     absent or 1000 Advance is the normal users' unit.
// (2) Saving writes every key first and then reloads the running price standard once, so the
//     next charge is computed by the file just written.
// (3) A time-section item occupies the hours [BeginTm, EndTm) of each weekday of its mask; an
//     item that crosses midnight occupies BeginTm..23 of its day and 0..EndTm-1 of the next
//     day, as the charge calculation applies it. Equal hours occupy nothing.
// (4) Cumulative ranges are half-open: [MinTime, MaxTime). Touching ranges do not conflict.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SappetaPtr.h"
#include "price/PriceTariff.h"

class CServerContext;

using MatchItem = PriceMatchItem;
using TmSectionDiscount = TmSectionDiscountItem;
using TmSumDiscount = TmSumDiscountItem;

struct PriceGeneral {
    std::int16_t CarryAmount = 5;
    std::int16_t PrecisionDegree = 4;
    std::int16_t NightBegin = 0;
    std::int16_t NightEnd = 0;
};

struct SchemeGeneral {
    std::string SchemeName;  // UTF-8; the desk enters at most 16 GBK bytes
    CY UnitPrice{0};
    CY MinCharge{0};
    CY NightMaxCharge{0};
    std::int32_t TmSumDiscountFlag = 0;
};

class CSchemeSetting {
public:
    SchemeGeneral General;
    std::vector<MatchItem> MatchItems;
    std::vector<TmSectionDiscount> TmSectionDiscounts;
    std::vector<TmSumDiscount> TmSumDiscounts;

    void LoadPriceScheme(const std::string& priceCfgPath, long index);
    // False when a value could not be written.
    bool SavePriceScheme(const std::string& priceCfgPath, long index) const;

    void AddMatchItem(const MatchItem& item) { MatchItems.push_back(item); }
    // 1 when appended, 0 when it shares an hour (3) or a minute (4) with an item of the scheme.
    int AddTmSectionDiscount(const TmSectionDiscount& item);
    int AddTmSumDiscount(const TmSumDiscount& item);
    void RemoveMatchItem(int index);
    void RemoveTmSectionDiscount(int index);
    void RemoveTmSumDiscount(int index);

    PriceSchemeData ToData() const;
    static CSchemeSetting FromData(const PriceSchemeData& data);
};

class CPriceSetting {
public:
    // The price file and the running price standard that saving reloads (may be empty).
    CPriceSetting(std::string priceCfgPath, Ibus_PriceStandardCPtr priceStandard);
    explicit CPriceSetting(const CServerContext& context);

    PriceGeneral General;
    std::int16_t Advance = 4;  // the members' unit, never 1000 once loaded

    const std::string& PriceCfgPath() const { return path_; }
    int SchemeCount() const { return static_cast<int>(schemes_.size()); }
    CSchemeSetting* Scheme(int index) const;

    // Into an empty object (1).
    void LoadPriceGeneral();
    // (2). A failure of the reload raises the wrapper's error; the file is written by then.
    void SavePriceGeneral();
    void AddScheme(std::unique_ptr<CSchemeSetting> scheme);
    void RemoveScheme(int index);

    PriceTariff ToTariff() const;

private:
    std::string path_;
    Ibus_PriceStandardCPtr priceStandard_;
    std::vector<std::unique_ptr<CSchemeSetting>> schemes_;
};

// Every combination of a user type, a machine type of corvala.cfg and a use mode (1, then 2)
// that no scheme has among its match items, in that order; unreadable list records are skipped.
std::vector<MatchItem> ListUncoveredMatchItems(const CPriceSetting& setting,
                                               const std::string& cfgPath);
