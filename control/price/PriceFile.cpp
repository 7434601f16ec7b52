#include "PriceFile.h"

#include <array>
#include <cstddef>
#include <iostream>
#include <optional>
#include <vector>

#include "profile/private_profile.h"
#include "text/gbk.h"

namespace {

constexpr std::size_t kPriceGeneralSize = 8;
constexpr std::size_t kSchemeGeneralSize = 64;
constexpr std::size_t kMatchItemSize = 22;
constexpr std::size_t kTmSectionDiscountSize = 12;
constexpr std::size_t kTmSumDiscountSize = 6;

constexpr std::size_t kSchemeNameSlot = 32;
constexpr std::size_t kUserTypeSlot = 18;

template <std::size_t N>
using Record = std::array<unsigned char, N>;

void Report(const std::string& path, const std::string& where, const std::string& problem) {
    std::cerr << path << ": " << where << ": " << problem << "\n";
}

std::string SchemeSection(long index) { return "Scheme" + std::to_string(index); }

std::int16_t Int16At(const unsigned char* bytes) {
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}
std::int32_t Int32At(const unsigned char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
    return static_cast<std::int32_t>(value);
}
CY MoneyAt(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return CY{static_cast<LONGLONG>(value)};
}

void PutInt16(unsigned char* bytes, std::int16_t value) {
    const auto raw = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<unsigned char>(raw);
    bytes[1] = static_cast<unsigned char>(raw >> 8);
}
void PutInt32(unsigned char* bytes, std::int32_t value) {
    auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i, raw >>= 8) bytes[i] = static_cast<unsigned char>(raw);
}
void PutMoney(unsigned char* bytes, CY value) {
    auto raw = static_cast<std::uint64_t>(value.int64);
    for (int i = 0; i < 8; ++i, raw >>= 8) bytes[i] = static_cast<unsigned char>(raw);
}

// Up to the first NUL and at most size - 1 bytes, cut at a character boundary; no value when
// the bytes are not GBK text.
std::optional<std::string> SlotText(const unsigned char* slot, std::size_t size) {
    const std::string gbk =
        text::CutGbk(text::ReadSlot(reinterpret_cast<const char*>(slot), size), size - 1);
    return text::TryUtf8FromGbk(gbk);
}

// False when the text has no GBK form or does not fit the slot with its NUL.
bool PutSlotText(unsigned char* slot, std::size_t size, const std::string& utf8) {
    const std::optional<std::string> gbk = text::TryGbkFromUtf8(utf8);
    if (!gbk || gbk->size() > size - 1) return false;
    text::WriteSlot(reinterpret_cast<char*>(slot), size, *gbk);
    return true;
}

// The record, or all zero when the value is absent or damaged (the profile layer reports why).
template <std::size_t N>
Record<N> ReadRecord(const std::string& path, const std::string& section, const std::string& key) {
    Record<N> record{};
    if (!GetPrivateProfileStruct(section.c_str(), key.c_str(), record.data(), N, path.c_str()))
        record.fill(0);
    return record;
}

long ReadCount(const std::string& path, const std::string& section, const std::string& key) {
    const int count = GetPrivateProfileInt(section.c_str(), key.c_str(), 0, path.c_str());
    if (count < 0 || count > kMaxPriceFileCount) {
        Report(path, "[" + section + "] " + key,
               "count " + std::to_string(count) + " is out of range; read as 0");
        return 0;
    }
    return count;
}

std::string ItemKey(const std::string& name, long index) { return name + std::to_string(index); }

bool WriteRecord(const std::string& path, const std::string& section, const std::string& key,
                 const unsigned char* record, std::size_t size) {
    return WritePrivateProfileStruct(section.c_str(), key.c_str(), record, size, path.c_str());
}

bool WriteNumber(const std::string& path, const std::string& section, const std::string& key,
                 long value) {
    return WritePrivateProfileString(section.c_str(), key.c_str(), std::to_string(value).c_str(),
                                     path.c_str());
}

PriceMatchItem DecodeMatchItem(const Record<kMatchItemSize>& record, const std::string& path,
                               const std::string& where) {
    PriceMatchItem item;
    if (std::optional<std::string> userType = SlotText(&record[2], kUserTypeSlot)) {
        item.MachineType = Int16At(&record[0]);
        item.UserType = std::move(*userType);
        item.UseMode = Int16At(&record[20]);
    } else {
        Report(path, where, "user type is not GBK text; record ignored");
    }
    return item;
}

TmSectionDiscountItem DecodeTmSectionDiscount(const Record<kTmSectionDiscountSize>& record,
                                              const std::string&, const std::string&) {
    return TmSectionDiscountItem{Int32At(&record[0]), Int16At(&record[4]), Int16At(&record[6]),
                                 Int16At(&record[8])};
}

TmSumDiscountItem DecodeTmSumDiscount(const Record<kTmSumDiscountSize>& record, const std::string&,
                                      const std::string&) {
    return TmSumDiscountItem{Int16At(&record[0]), Int16At(&record[2]), Int16At(&record[4])};
}

bool EncodeMatchItem(const PriceMatchItem& item, Record<kMatchItemSize>& record) {
    PutInt16(&record[0], item.MachineType);
    PutInt16(&record[20], item.UseMode);
    return PutSlotText(&record[2], kUserTypeSlot, item.UserType);
}

bool EncodeTmSectionDiscount(const TmSectionDiscountItem& item,
                             Record<kTmSectionDiscountSize>& record) {
    PutInt32(&record[0], item.WeekDay);
    PutInt16(&record[4], item.BeginTm);
    PutInt16(&record[6], item.EndTm);
    PutInt16(&record[8], item.DiscountRate);
    return true;
}

bool EncodeTmSumDiscount(const TmSumDiscountItem& item, Record<kTmSumDiscountSize>& record) {
    PutInt16(&record[0], item.MinTime);
    PutInt16(&record[2], item.MaxTime);
    PutInt16(&record[4], item.DiscountRate);
    return true;
}

// The items "<name>0" .. "<name><count - 1>" of a scheme's section.
template <std::size_t N, class Item>
std::vector<Item> ReadItems(const std::string& path, const std::string& section,
                            const std::string& name, long count,
                            Item (*decode)(const Record<N>&, const std::string&,
                                           const std::string&)) {
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        const std::string key = ItemKey(name, i);
        items.push_back(
            decode(ReadRecord<N>(path, section, key), path, "[" + section + "] " + key));
    }
    return items;
}

// "<name>Count", then the items "<name>0" onwards.
template <std::size_t N, class Item>
bool WriteItems(const std::string& path, const std::string& section, const std::string& name,
                const std::vector<Item>& items, bool (*encode)(const Item&, Record<N>&)) {
    if (!WriteNumber(path, section, name + "Count", static_cast<long>(items.size()))) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Record<N> record{};
        if (!encode(items[i], record)) return false;
        if (!WriteRecord(path, section, ItemKey(name, static_cast<long>(i)), record.data(), N))
            return false;
    }
    return true;
}

}  // namespace

PriceTariff ReadPriceGeneral(const std::string& path) {
    PriceTariff tariff;
    const auto general = ReadRecord<kPriceGeneralSize>(path, "General", "General");
    tariff.CarryAmount = Int16At(&general[0]);
    tariff.PrecisionDegree = Int16At(&general[2]);
    tariff.NightBegin = Int16At(&general[4]);
    tariff.NightEnd = Int16At(&general[6]);
    tariff.Advance = static_cast<std::int16_t>(
        GetPrivateProfileInt("General", "Advance", kAdvanceSameAsPrecisionDegree, path.c_str()));
    return tariff;
}

long ReadPriceSchemeCount(const std::string& path) {
    return ReadCount(path, "SchemeCount", "SchemeCount");
}

PriceSchemeData ReadPriceScheme(const std::string& path, long index) {
    PriceSchemeData scheme;
    const std::string section = SchemeSection(index);

    const auto general = ReadRecord<kSchemeGeneralSize>(path, section, "General");
    if (std::optional<std::string> name = SlotText(&general[0], kSchemeNameSlot)) {
        scheme.SchemeName = std::move(*name);
        scheme.UnitPrice = MoneyAt(&general[32]);
        scheme.MinCharge = MoneyAt(&general[40]);
        scheme.NightMaxCharge = MoneyAt(&general[48]);
        scheme.TmSumDiscountFlag = Int32At(&general[56]);
    } else {
        Report(path, "[" + section + "] General", "scheme name is not GBK text; record ignored");
    }

    const long matchCount = ReadCount(path, section, "MatchItemCount");
    const long sectionCount = ReadCount(path, section, "TmSectionDiscountCount");
    const long sumCount = ReadCount(path, section, "TmSumDiscountCount");
    scheme.MatchItems = ReadItems(path, section, "MatchItem", matchCount, DecodeMatchItem);
    scheme.TmSectionDiscounts =
        ReadItems(path, section, "TmSectionDiscount", sectionCount, DecodeTmSectionDiscount);
    scheme.TmSumDiscounts =
        ReadItems(path, section, "TmSumDiscount", sumCount, DecodeTmSumDiscount);
    return scheme;
}

PriceTariff ReadPriceFile(const std::string& path) {
    PriceTariff tariff = ReadPriceGeneral(path);
    const long count = ReadPriceSchemeCount(path);
    tariff.Schemes.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) tariff.Schemes.push_back(ReadPriceScheme(path, i));
    return tariff;
}

bool WritePriceGeneral(const PriceTariff& tariff, long schemeCount, const std::string& path) {
    Record<kPriceGeneralSize> general{};
    PutInt16(&general[0], tariff.CarryAmount);
    PutInt16(&general[2], tariff.PrecisionDegree);
    PutInt16(&general[4], tariff.NightBegin);
    PutInt16(&general[6], tariff.NightEnd);
    return WriteRecord(path, "General", "General", general.data(), general.size()) &&
           WriteNumber(path, "General", "Advance", tariff.Advance) &&
           WriteNumber(path, "SchemeCount", "SchemeCount", schemeCount);
}

bool WritePriceScheme(const PriceSchemeData& scheme, long index, const std::string& path) {
    const std::string section = SchemeSection(index);
    Record<kSchemeGeneralSize> general{};
    if (!PutSlotText(&general[0], kSchemeNameSlot, scheme.SchemeName)) return false;
    PutMoney(&general[32], scheme.UnitPrice);
    PutMoney(&general[40], scheme.MinCharge);
    PutMoney(&general[48], scheme.NightMaxCharge);
    PutInt32(&general[56], scheme.TmSumDiscountFlag);
    return WriteRecord(path, section, "General", general.data(), general.size()) &&
           WriteItems(path, section, "MatchItem", scheme.MatchItems, EncodeMatchItem) &&
           WriteItems(path, section, "TmSectionDiscount", scheme.TmSectionDiscounts,
                      EncodeTmSectionDiscount) &&
           WriteItems(path, section, "TmSumDiscount", scheme.TmSumDiscounts, EncodeTmSumDiscount);
}

bool WritePriceFile(const PriceTariff& tariff, const std::string& path) {
    if (!WritePriceGeneral(tariff, static_cast<long>(tariff.Schemes.size()), path)) return false;
    for (std::size_t i = 0; i < tariff.Schemes.size(); ++i)
        if (!WritePriceScheme(tariff.Schemes[i], static_cast<long>(i), path)) return false;
    return true;
}
