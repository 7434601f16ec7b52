#include "common_upload/FileSetting.h"

#include <cstring>
#include <random>

#include "profile/private_profile.h"
#include "text/gbk.h"

namespace {

constexpr std::size_t kTextArea = 4;
constexpr std::size_t kTail = 132;
constexpr const char* kSection = "FileSetting";

void PutWord(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::int32_t GetWord(const char* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::uint32_t NextTail() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

}  // namespace

FileSetting::Bytes FileSetting::Make(const std::string& passwordGbk, std::uint32_t tail) {
    Bytes record{};
    const std::size_t length = std::min(passwordGbk.size(), kUploadPasswordBytes);
    PutWord(record.data(),
            static_cast<std::uint32_t>(static_cast<std::int32_t>(length) + kFileSettingOffset));
    std::memcpy(record.data() + kTextArea, passwordGbk.data(), length);
    std::memcpy(record.data() + kTextArea + length, kFileSettingFiller, sizeof kFileSettingFiller);
    PutWord(record.data() + kTail, tail);
    return record;
}

std::optional<std::string> FileSetting::PasswordOf(const Bytes& record) {
    const std::int32_t length = GetWord(record.data()) - kFileSettingOffset;
    // Never read beyond the text area, whatever the word says.
    if (length < 0 || length > static_cast<std::int32_t>(kUploadPasswordBytes)) return std::nullopt;
    return std::string(record.data() + kTextArea, static_cast<std::size_t>(length));
}

std::optional<std::string> ReadUploadPassword(const std::string& cfgPath) {
    FileSetting::Bytes record{};
    if (!GetPrivateProfileStruct(kSection, kSection, record.data(), record.size(), cfgPath.c_str()))
        return std::nullopt;
    auto gbk = FileSetting::PasswordOf(record);
    if (!gbk) return std::nullopt;
    // The password may stop at a NUL of its own, as the reader terminates the text there.
    gbk->resize(std::strlen(gbk->c_str()));
    return text::TryUtf8FromGbk(*gbk);
}

bool WriteUploadPassword(const std::string& cfgPath, const std::string& password) {
    const auto gbk = text::TryGbkFromUtf8(password);
    if (!gbk || gbk->size() > kUploadPasswordBytes) return false;
    const auto record = FileSetting::Make(*gbk, NextTail());
    return profile::ProfileBatch()
        .WriteStruct(kSection, kSection, record.data(), record.size())
        .Commit(cfgPath.c_str(), true);
}
