/*
 * Holds the price settings as editable objects and moves them between the price file and memory.
 * Loading turns the tariff read from the file into the general values and one owned object per
 * scheme; saving goes the opposite way and then has the running price standard, if there is one,
 * load the same path. A time item that conflicts is refused and leaves its scheme unchanged. Load
 * before saving: a fresh object that is saved writes the default values and no schemes.
 */
#include "PriceSetting.h"

#include <algorithm>
#include <array>

#include "CServerContext.h"
#include "SettingsRecords.h"
#include "common_settings/CorvalaConfig.h"
#include "price/PriceFile.h"
#include "profile/private_profile.h"

namespace {

constexpr int kDays = 7;
constexpr int kHours = 24;
using HourGrid = std::array<std::array<bool, kHours>, kDays>;

// Calls mark(day, hour) for every hour the item occupies (3).
template <class Mark>
void ForEachHour(const TmSectionDiscount& item, Mark mark) {
    // Hours run from 0 to 23. An item with a bound outside them marks nothing, which also keeps
    // the grid indexes in range.
    const int begin = item.BeginTm, end = item.EndTm;
    if (begin == end || begin < 0 || end < 0 || begin >= kHours || end >= kHours) return;
    for (int day = 0; day < kDays; ++day) {
        if ((item.WeekDay & (1 << day)) == 0) continue;
        if (begin < end) {
            for (int hour = begin; hour < end; ++hour) mark(day, hour);
        } else {
            for (int hour = begin; hour < kHours; ++hour) mark(day, hour);
            // Saturday is day 6, so (6 + 1) % 7 leads its early hours back to day 0, Sunday.
            const int nextDay = (day + 1) % kDays;
            for (int hour = 0; hour < end; ++hour) mark(nextDay, hour);
        }
    }
}

}  // namespace

// Replaces the whole object, so items added before the call are gone.
void CSchemeSetting::LoadPriceScheme(const std::string& priceCfgPath, long index) {
    *this = FromData(ReadPriceScheme(priceCfgPath, index));
}

// Writes this one scheme only and does not make the running standard reload.
bool CSchemeSetting::SavePriceScheme(const std::string& priceCfgPath, long index) const {
    return WritePriceScheme(ToData(), index, priceCfgPath);
}

// Marks the hours of the present items in a week grid, then looks up those of the new one. Monday
// 23-7 marks Monday 23 and Tuesday 0 to 6, so Tuesday 2-4 finds hour 2 taken and is refused.
int CSchemeSetting::AddTmSectionDiscount(const TmSectionDiscount& item) {
    HourGrid taken{};
    for (const TmSectionDiscount& existing : TmSectionDiscounts)
        ForEachHour(existing, [&](int day, int hour) { taken[day][hour] = true; });
    bool conflict = false;
    ForEachHour(item, [&](int day, int hour) { conflict = conflict || taken[day][hour]; });
    if (conflict) return 0;
    TmSectionDiscounts.push_back(item);
    return 1;
}

// Two ranges overlap when each starts before the other ends. Against 180-360, the range 359-400 is
// refused (359 < 360 and 180 < 400), while 360-1440 passes because 360 < 360 is false.
int CSchemeSetting::AddTmSumDiscount(const TmSumDiscount& item) {
    for (const TmSumDiscount& existing : TmSumDiscounts)
        if (item.MinTime < existing.MaxTime && existing.MinTime < item.MaxTime) return 0;
    TmSumDiscounts.push_back(item);
    return 1;
}

namespace {
// An index outside the vector is ignored. Items behind the erased one move down by one, so indexes
// taken earlier no longer fit them.
template <class Item>
void EraseAt(std::vector<Item>& items, int index) {
    if (index >= 0 && index < static_cast<int>(items.size())) items.erase(items.begin() + index);
}
}  // namespace

void CSchemeSetting::RemoveMatchItem(int index) { EraseAt(MatchItems, index); }
void CSchemeSetting::RemoveTmSectionDiscount(int index) { EraseAt(TmSectionDiscounts, index); }
void CSchemeSetting::RemoveTmSumDiscount(int index) { EraseAt(TmSumDiscounts, index); }

PriceSchemeData CSchemeSetting::ToData() const {
    PriceSchemeData data;
    data.SchemeName = General.SchemeName;
    data.UnitPrice = General.UnitPrice;
    data.MinCharge = General.MinCharge;
    data.NightMaxCharge = General.NightMaxCharge;
    data.TmSumDiscountFlag = General.TmSumDiscountFlag;
    data.MatchItems = MatchItems;
    data.TmSectionDiscounts = TmSectionDiscounts;
    data.TmSumDiscounts = TmSumDiscounts;
    return data;
}

CSchemeSetting CSchemeSetting::FromData(const PriceSchemeData& data) {
    CSchemeSetting scheme;
    // The values go in by position, and the three amounts share the type CY, so a wrong order
    // would still compile.
    scheme.General = {data.SchemeName, data.UnitPrice, data.MinCharge, data.NightMaxCharge,
                      data.TmSumDiscountFlag};
    scheme.MatchItems = data.MatchItems;
    scheme.TmSectionDiscounts = data.TmSectionDiscounts;
    scheme.TmSumDiscounts = data.TmSumDiscounts;
    return scheme;
}

CPriceSetting::CPriceSetting(std::string priceCfgPath, Ibus_PriceStandardCPtr priceStandard)
    : path_(std::move(priceCfgPath)), priceStandard_(std::move(priceStandard)) {}

CPriceSetting::CPriceSetting(const CServerContext& context)
    : CPriceSetting(context.GetPriceCfgPath(), context.PriceStandard) {}

// Null for an index out of range. The object stays owned here; the pointer survives adding
// schemes, but not the removal of its own scheme or another load.
CSchemeSetting* CPriceSetting::Scheme(int index) const {
    if (index < 0 || index >= SchemeCount()) return nullptr;
    return schemes_[static_cast<std::size_t>(index)].get();
}

void CPriceSetting::LoadPriceGeneral() {
    const PriceTariff tariff = ReadPriceFile(path_);
    // The codec reads a damaged record as zeros; the desk starts such a file from its defaults.
    std::array<unsigned char, 8> record{};
    // Succeeds only when the stored record has exactly 8 bytes, four 16-bit values, and a matching
    // checksum, which tells a damaged record from one that really holds zeros.
    if (GetPrivateProfileStruct("General", "General", record.data(), record.size(),
                                path_.c_str())) {
        General = {tariff.CarryAmount, tariff.PrecisionDegree, tariff.NightBegin, tariff.NightEnd};
    } else {
        General = PriceGeneral{};
    }
    // Must follow the choice of General, whose unit it may take over. From here on Advance is a
    // value of its own: a later change of PrecisionDegree does not move it.
    Advance =
        tariff.Advance == kAdvanceSameAsPrecisionDegree ? General.PrecisionDegree : tariff.Advance;
    schemes_.clear();
    for (const PriceSchemeData& data : tariff.Schemes)
        schemes_.push_back(std::make_unique<CSchemeSetting>(CSchemeSetting::FromData(data)));
}

PriceTariff CPriceSetting::ToTariff() const {
    PriceTariff tariff;
    tariff.CarryAmount = General.CarryAmount;
    tariff.PrecisionDegree = General.PrecisionDegree;
    tariff.NightBegin = General.NightBegin;
    tariff.NightEnd = General.NightEnd;
    tariff.Advance = Advance;
    for (const auto& scheme : schemes_) tariff.Schemes.push_back(scheme->ToData());
    return tariff;
}

void CPriceSetting::SavePriceGeneral() {
    // A write that fails leaves the rest of the file as it was; the reload still follows, so
    // the running standard matches whatever the file now holds.
    WritePriceFile(ToTariff(), path_);
    if (priceStandard_) priceStandard_.Load(path_);
}

// Dropping null here keeps every entry of schemes_ dereferenceable, on which ToTariff and
// ListUncoveredMatchItems rely.
void CPriceSetting::AddScheme(std::unique_ptr<CSchemeSetting> scheme) {
    if (scheme) schemes_.push_back(std::move(scheme));
}

void CPriceSetting::RemoveScheme(int index) {
    if (index >= 0 && index < SchemeCount()) schemes_.erase(schemes_.begin() + index);
}

// Builds the full product of user types, machine codes and use modes, then strikes out what the
// schemes hold. Two user types and two machine types give 2 * 2 * 2 = 8 conditions. A missing
// Count reads as 0 and leaves the result empty.
std::vector<MatchItem> ListUncoveredMatchItems(const CPriceSetting& setting,
                                               const std::string& cfgPath) {
    const CorvalaConfig file(cfgPath);
    std::vector<std::string> userTypes;
    const int userCount = file.ReadInt("UserType", "Count", 0);
    for (int i = 0; i < userCount; ++i)
        if (auto item =
                file.ReadRecord<UserTypeItem>("UserType", ("UserType" + std::to_string(i)).c_str()))
            userTypes.push_back(item->Name);
    std::vector<std::int16_t> machineCodes;
    const int machineCount = file.ReadInt("MachineType", "Count", 0);
    for (int k = 0; k < machineCount; ++k)
        if (auto item = file.ReadRecord<MachineTypeItem>(
                "MachineType", ("MachineType" + std::to_string(k)).c_str()))
            machineCodes.push_back(item->Code);

    std::vector<MatchItem> items;
    for (const std::string& userType : userTypes)
        for (std::int16_t code : machineCodes)
            for (std::int16_t useMode : {UseModeLocalNetwork, UseModeInternet})
                items.push_back(MatchItem{code, userType, useMode});

    for (int s = 0; s < setting.SchemeCount(); ++s) {
        for (const MatchItem& covered : setting.Scheme(s)->MatchItems) {
            // A condition held twice, or one with a type not in the lists, finds nothing the
            // second time or at all and is passed over.
            const auto found = std::find_if(items.begin(), items.end(), [&](const MatchItem& m) {
                return m.MachineType == covered.MachineType && m.UseMode == covered.UseMode &&
                       m.UserType == covered.UserType;
            });
            if (found != items.end()) items.erase(found);
        }
    }
    return items;
}
