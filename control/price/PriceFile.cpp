#include "PriceFile.h"

#include <array>
#include <cstddef>
#include <iostream>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include <memory>
#include <mutex>

#include "profile/parsed_profile.h"
#include "profile/profile_struct.h"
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

// The file as last read, parsed once: a load asks for the general settings, the count and
// every scheme of one file, and only a changed file is read again.
struct LoadedFile {
    std::string path;
    struct timespec modified {};
    off_t size = -1;
    ino_t inode = 0;
    std::shared_ptr<const profile::ParsedProfile> parsed;
};

std::shared_ptr<const profile::ParsedProfile> Load(const std::string& path) {
    static std::mutex guard;
    static LoadedFile last;
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    std::lock_guard<std::mutex> lock(guard);
    if (last.parsed && last.path == path && exists && last.size == status.st_size &&
        last.inode == status.st_ino && last.modified.tv_sec == status.st_mtim.tv_sec &&
        last.modified.tv_nsec == status.st_mtim.tv_nsec)
        return last.parsed;
    std::string problem;
    auto parsed = std::make_shared<const profile::ParsedProfile>(
        profile::ParsedProfile::Read(path, &problem));
    if (!problem.empty()) Report(path, "reading", problem + "; the defaults are used");
    last = LoadedFile{path, exists ? status.st_mtim : timespec{}, exists ? status.st_size : -1,
                      exists ? status.st_ino : 0, parsed};
    if (!exists) last.parsed = nullptr;  // a file that appears is read when it does
    return parsed;
}

// The record, or all zero when the value is absent or damaged.
template <std::size_t N>
Record<N> ReadRecord(const profile::ParsedProfile& file, const std::string& path,
                     const std::string& section, const std::string& key) {
    Record<N> record{};
    const std::optional<std::string> value = file.Get(section, key);
    if (value && !profile::DecodeProfileStruct(*value, record.data(), N)) {
        Report(path, "[" + section + "] " + key,
               "not a record of " + std::to_string(N) + " bytes; read as zeros");
        record.fill(0);
    }
    return record;
}

// A count is bounded by what the file can hold: no more than the keys of its section (or, for
// the schemes, the sections of the file).
long ReadCount(const profile::ParsedProfile& file, const std::string& path,
               const std::string& section, const std::string& key, std::size_t bound) {
    const int count = profile::GetProfileInt(file, section.c_str(), key.c_str(), 0);
    if (count < 0 || count > kMaxPriceFileCount) {
        Report(path, "[" + section + "] " + key,
               "count " + std::to_string(count) + " is out of range; read as 0");
        return 0;
    }
    if (static_cast<std::size_t>(count) > bound) {
        Report(path, "[" + section + "] " + key,
               "count " + std::to_string(count) + " is more than the file holds (" +
                   std::to_string(bound) + "); read as 0");
        return 0;
    }
    return count;
}

std::string ItemKey(const std::string& name, long index) { return name + std::to_string(index); }

// Every name and value of the price file is ASCII: they go into the file as they are.
bool WriteRecord(profile::ParsedProfile& file, const std::string& section, const std::string& key,
                 const unsigned char* record, std::size_t size) {
    file.Set(section, key, profile::EncodeProfileStruct(record, size));
    return true;
}

bool WriteNumber(profile::ParsedProfile& file, const std::string& section, const std::string& key,
                 long value) {
    file.Set(section, key, std::to_string(value));
    return true;
}

// The edits in one rewrite of the file.
bool Update(const std::string& path, const std::function<bool(profile::ParsedProfile&)>& edit) {
    bool written = true;
    std::string problem;
    const bool replaced = profile::UpdateProfile(
        path, [&](profile::ParsedProfile& file) { written = edit(file); }, &problem);
    if (!replaced) Report(path, "writing", problem + "; nothing was written");
    return replaced && written;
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
std::vector<Item> ReadItems(const profile::ParsedProfile& file, const std::string& path,
                            const std::string& section, const std::string& name, long count,
                            Item (*decode)(const Record<N>&, const std::string&,
                                           const std::string&)) {
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        const std::string key = ItemKey(name, i);
        items.push_back(
            decode(ReadRecord<N>(file, path, section, key), path, "[" + section + "] " + key));
    }
    return items;
}

// "<name>Count", then the items "<name>0" onwards.
template <std::size_t N, class Item>
bool WriteItems(profile::ParsedProfile& file, const std::string& section, const std::string& name,
                const std::vector<Item>& items, bool (*encode)(const Item&, Record<N>&)) {
    if (!WriteNumber(file, section, name + "Count", static_cast<long>(items.size()))) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Record<N> record{};
        if (!encode(items[i], record)) return false;
        if (!WriteRecord(file, section, ItemKey(name, static_cast<long>(i)), record.data(), N))
            return false;
    }
    return true;
}

PriceTariff ReadGeneral(const profile::ParsedProfile& file, const std::string& path) {
    PriceTariff tariff;
    const auto general = ReadRecord<kPriceGeneralSize>(file, path, "General", "General");
    tariff.CarryAmount = Int16At(&general[0]);
    tariff.PrecisionDegree = Int16At(&general[2]);
    tariff.NightBegin = Int16At(&general[4]);
    tariff.NightEnd = Int16At(&general[6]);
    tariff.Advance = static_cast<std::int16_t>(
        profile::GetProfileInt(file, "General", "Advance", kAdvanceSameAsPrecisionDegree));
    return tariff;
}

long ReadSchemeCount(const profile::ParsedProfile& file, const std::string& path) {
    return ReadCount(file, path, "SchemeCount", "SchemeCount", file.SectionCount());
}

PriceSchemeData ReadScheme(const profile::ParsedProfile& file, const std::string& path,
                           long index) {
    PriceSchemeData scheme;
    const std::string section = SchemeSection(index);

    const auto general = ReadRecord<kSchemeGeneralSize>(file, path, section, "General");
    if (std::optional<std::string> name = SlotText(&general[0], kSchemeNameSlot)) {
        scheme.SchemeName = std::move(*name);
        scheme.UnitPrice = MoneyAt(&general[32]);
        scheme.MinCharge = MoneyAt(&general[40]);
        scheme.NightMaxCharge = MoneyAt(&general[48]);
        scheme.TmSumDiscountFlag = Int32At(&general[56]);
    } else {
        Report(path, "[" + section + "] General", "scheme name is not GBK text; record ignored");
    }

    const std::size_t keys = file.KeyCount(section);
    const long matchCount = ReadCount(file, path, section, "MatchItemCount", keys);
    const long sectionCount = ReadCount(file, path, section, "TmSectionDiscountCount", keys);
    const long sumCount = ReadCount(file, path, section, "TmSumDiscountCount", keys);
    scheme.MatchItems = ReadItems(file, path, section, "MatchItem", matchCount, DecodeMatchItem);
    scheme.TmSectionDiscounts =
        ReadItems(file, path, section, "TmSectionDiscount", sectionCount, DecodeTmSectionDiscount);
    scheme.TmSumDiscounts =
        ReadItems(file, path, section, "TmSumDiscount", sumCount, DecodeTmSumDiscount);
    return scheme;
}

bool SetGeneral(profile::ParsedProfile& file, const PriceTariff& tariff, long schemeCount) {
    Record<kPriceGeneralSize> general{};
    PutInt16(&general[0], tariff.CarryAmount);
    PutInt16(&general[2], tariff.PrecisionDegree);
    PutInt16(&general[4], tariff.NightBegin);
    PutInt16(&general[6], tariff.NightEnd);
    return WriteRecord(file, "General", "General", general.data(), general.size()) &&
           WriteNumber(file, "General", "Advance", tariff.Advance) &&
           WriteNumber(file, "SchemeCount", "SchemeCount", schemeCount);
}

bool SetScheme(profile::ParsedProfile& file, const PriceSchemeData& scheme, long index) {
    const std::string section = SchemeSection(index);
    Record<kSchemeGeneralSize> general{};
    if (!PutSlotText(&general[0], kSchemeNameSlot, scheme.SchemeName)) return false;
    PutMoney(&general[32], scheme.UnitPrice);
    PutMoney(&general[40], scheme.MinCharge);
    PutMoney(&general[48], scheme.NightMaxCharge);
    PutInt32(&general[56], scheme.TmSumDiscountFlag);
    return WriteRecord(file, section, "General", general.data(), general.size()) &&
           WriteItems(file, section, "MatchItem", scheme.MatchItems, EncodeMatchItem) &&
           WriteItems(file, section, "TmSectionDiscount", scheme.TmSectionDiscounts,
                      EncodeTmSectionDiscount) &&
           WriteItems(file, section, "TmSumDiscount", scheme.TmSumDiscounts, EncodeTmSumDiscount);
}

}  // namespace

PriceTariff ReadPriceGeneral(const std::string& path) { return ReadGeneral(*Load(path), path); }

long ReadPriceSchemeCount(const std::string& path) { return ReadSchemeCount(*Load(path), path); }

PriceSchemeData ReadPriceScheme(const std::string& path, long index) {
    return ReadScheme(*Load(path), path, index);
}

PriceTariff ReadPriceFile(const std::string& path) {
    const auto file = Load(path);
    PriceTariff tariff = ReadGeneral(*file, path);
    const long count = ReadSchemeCount(*file, path);
    tariff.Schemes.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) tariff.Schemes.push_back(ReadScheme(*file, path, i));
    return tariff;
}

bool WritePriceGeneral(const PriceTariff& tariff, long schemeCount, const std::string& path) {
    return Update(
        path, [&](profile::ParsedProfile& file) { return SetGeneral(file, tariff, schemeCount); });
}

bool WritePriceScheme(const PriceSchemeData& scheme, long index, const std::string& path) {
    return Update(path,
                  [&](profile::ParsedProfile& file) { return SetScheme(file, scheme, index); });
}

bool WritePriceFile(const PriceTariff& tariff, const std::string& path) {
    return Update(path, [&](profile::ParsedProfile& file) {
        if (!SetGeneral(file, tariff, static_cast<long>(tariff.Schemes.size()))) return false;
        for (std::size_t i = 0; i < tariff.Schemes.size(); ++i)
            if (!SetScheme(file, tariff.Schemes[i], static_cast<long>(i))) return false;
        return true;
    });
}
