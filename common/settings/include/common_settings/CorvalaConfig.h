// Reading and writing corvala.cfg with the Windows private-profile rules: numbers through
// GetPrivateProfileInt, texts cut to their buffers, money as the CY <-> BSTR conversions write
// and read it, records as profile structures that fall back to their defaults.
#pragma once

#include <optional>
#include <string>

#include "com/types.h"
#include "profile/private_profile.h"

class CorvalaConfig {
public:
    explicit CorvalaConfig(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    int ReadInt(const char* section, const char* key, int defaultValue) const {
        return GetPrivateProfileInt(section, key, defaultValue, path_.c_str());
    }
    // At most `characters` GBK bytes of the value.
    std::string ReadText(const char* section, const char* key, const char* defaultValue,
                         std::size_t characters) const {
        return GetPrivateProfileString(section, key, defaultValue, characters + 1, path_.c_str());
    }
    // "0" when missing; a text that does not parse as money gives 0 too.
    CY ReadMoney(const char* section, const char* key) const;

    // No value when the record is missing, has another length, fails its checksum or holds a
    // text that is not GBK.
    template <class Record>
    std::optional<Record> ReadRecord(const char* section, const char* key) const {
        typename Record::Bytes bytes{};
        if (!GetPrivateProfileStruct(section, key, bytes.data(), bytes.size(), path_.c_str()))
            return std::nullopt;
        return Record::Decode(bytes);
    }

private:
    std::string path_;
};

// The text of an amount as the CY -> BSTR conversion writes it ("2.5", "-10").
std::string MoneyText(CY amount);
// The BSTR -> CY conversion of a text; no value when it is not an amount.
std::optional<CY> ParseMoneyText(const std::string& text);

// Adds one record to a batch of writes.
template <class Record>
void WriteRecord(profile::ProfileBatch& batch, const char* section, const char* key,
                 const Record& record) {
    const auto bytes = record.Encode();
    batch.WriteStruct(section, key, bytes.data(), bytes.size());
}
