/*
 * Reads and writes values of INI-style settings files in the manner of the Windows private profile
 * calls, taking and returning UTF-8 while matching and storing names and values as GBK. A read
 * goes through ReadValue, which loads the file afresh, and falls back to the caller's default. A
 * write is converted and checked first, then passed to Update as an edit to run on the parsed
 * document. Problems are reported to one shared handler, or to stderr when none is set.
 */
#include "profile/private_profile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "profile/profile_error.h"
#include "profile/profile_file.h"
#include "profile/profile_struct.h"
#include "text/encoding_error.h"
#include "text/gbk.h"

namespace profile {
namespace {

// Being a function-local static, the mutex is built on first use, so even code running during
// static initialisation can report. It guards Handler().
std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// The lock is held while the handler runs, so messages come one at a time. The mutex is not
// recursive: a handler must not set the handler or call anything here that may report.
void Report(const std::string& message) {
    std::lock_guard<std::mutex> guard(HandlerMutex());
    if (Handler()) {
        Handler()(message);
    } else {
        std::fprintf(stderr, "profile: %s\n", message.c_str());
    }
}

// Gives for example "a.ini [Net] Port", or "a.ini [Net]" for a null key. The file and section must
// not be null, since a std::string cannot be built from a null pointer.
std::string Where(const char* section, const char* key, const char* file) {
    std::string where = std::string(file) + " [" + section + "]";
    if (key) where += std::string(" ") + key;
    return where;
}

// A name or value as GBK, or no value (reported) when it has no GBK form.
std::optional<std::string> ToGbk(const char* utf8, const char* what, const std::string& where) {
    try {
        return text::GbkFromUtf8(utf8);
    } catch (const text::EncodingError& e) {
        Report(where + ": the " + what + " cannot be stored as GBK: " + e.what());
        return std::nullopt;
    }
}

// The raw GBK value, or no value when the file, section or key is missing or unreadable.
std::optional<std::string> ReadValue(const char* section, const char* key, const char* file) {
    if (!section || !key || !file) return std::nullopt;
    const std::string where = Where(section, key, file);
    const auto gbkSection = ToGbk(section, "section name", where);
    const auto gbkKey = ToGbk(key, "key name", where);
    if (!gbkSection || !gbkKey) return std::nullopt;
    try {
        // Get gives no value for a missing section or key, and that passes on silently; only a
        // ProfileError is reported.
        return ProfileFile(file).Load().Get(*gbkSection, *gbkKey);
    } catch (const ProfileError& e) {
        Report(std::string(e.what()) + "; the default is used");
        return std::nullopt;
    }
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// Names and values that would change the file's structure are refused.
bool Writable(const std::string& section, const std::string* key, const std::string* value,
              const std::string& where) {
    // The rules mirror how ProfileDocument reads lines. A header name ends at the first ']' and a
    // key at the first '=', so key "a=b" with value "1" would come back as key "a" with value
    // "b=1". The search for ']' goes by bytes, as HeaderName's does, so it also matches the second
    // byte of a GBK character. A null key stands for removing the section, a null value for
    // removing the key.
    const char* problem = nullptr;
    if (section.empty() || HasLineBreak(section) || section.find(']') != section.npos)
        problem = "the section name is empty or holds ']' or a line break";
    else if (key && (key->empty() || HasLineBreak(*key) || key->find('=') != key->npos ||
                     key->front() == '[' || key->front() == ';'))
        problem = "the key name is empty, holds '=' or a line break, or starts with '[' or ';'";
    else if (value && HasLineBreak(*value))
        problem = "the value holds a line break";
    if (problem) Report(where + ": not written, " + problem);
    return !problem;
}

// Turns the ProfileError of a failed update into a report and false. True means the edit went
// through, even if it changed nothing, as when the key to delete was not there.
bool Update(const char* file, const std::function<void(ProfileDocument&)>& edit,
            ProfileFile::Access access = ProfileFile::Access::Default) {
    try {
        ProfileFile(file, access).Update(edit);
        return true;
    } catch (const ProfileError& e) {
        Report(std::string(e.what()) + "; nothing was written");
        return false;
    }
}

// Both the key and the value given; a null value or key deletes.
bool Write(const char* section, const char* key, const std::optional<std::string>& gbkValue,
           const char* file) {
    if (!section || !file) return false;
    const std::string where = Where(section, key, file);
    const auto gbkSection = ToGbk(section, "section name", where);
    if (!gbkSection) return false;
    // A null key removes the whole section, whatever value was passed.
    if (!key) {
        if (!Writable(*gbkSection, nullptr, nullptr, where)) return false;
        return Update(file, [&](ProfileDocument& d) { d.RemoveSection(*gbkSection); });
    }
    const auto gbkKey = ToGbk(key, "key name", where);
    if (!gbkKey) return false;
    // The value arrives already as GBK because a record's text is stored as encoded, while plain
    // text is converted by the caller.
    if (!Writable(*gbkSection, &*gbkKey, gbkValue ? &*gbkValue : nullptr, where)) return false;
    if (!gbkValue)
        return Update(file, [&](ProfileDocument& d) { d.RemoveKey(*gbkSection, *gbkKey); });
    return Update(file, [&](ProfileDocument& d) { d.Set(*gbkSection, *gbkKey, *gbkValue); });
}

// Used on the caller's default only; values from the file were trimmed at both ends when the line
// was parsed.
std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// Cuts UTF-8 to at most maxBytes bytes without splitting a character.
std::string CutUtf8(const std::string& utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return utf8;
    // utf8[end] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut
    // lies inside a character, so it moves back to that character's lead byte. Two three-byte
    // characters cut to 4 bytes go from 4 to 3 and keep one character.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    return utf8.substr(0, end);
}

}  // namespace

ProfileBatch& ProfileBatch::WriteString(const std::string& section, const std::string& key,
                                        const std::string& value) {
    entries_.push_back({section, key, value, false});
    return *this;
}

// The record is encoded here, not in Commit, so the caller may change or free it straight after
// the call.
ProfileBatch& ProfileBatch::WriteStruct(const std::string& section, const std::string& key,
                                        const void* record, std::size_t size) {
    entries_.push_back({section, key, EncodeProfileStruct(record, size), true});
    return *this;
}

ProfileBatch& ProfileBatch::DeleteKey(const std::string& section, const std::string& key) {
    // An entry without a value marks a deletion for Commit.
    entries_.push_back({section, key, std::nullopt, false});
    return *this;
}

// All or nothing: every entry is converted and checked before the file is touched, and the first
// bad one ends the call with false. The edits then run in the order they were added within one
// Update, so a later entry for the same key wins. The entries stay in the batch, and a second
// Commit applies them again.
bool ProfileBatch::Commit(const char* file, bool ownerOnly) const {
    if (!file) return false;
    struct GbkEntry {
        std::string section, key;
        std::optional<std::string> value;
    };
    std::vector<GbkEntry> edits;
    for (const Entry& entry : entries_) {
        const std::string where = Where(entry.section.c_str(), entry.key.c_str(), file);
        auto section = ToGbk(entry.section.c_str(), "section name", where);
        auto key = ToGbk(entry.key.c_str(), "key name", where);
        if (!section || !key) return false;
        std::optional<std::string> value;
        if (entry.value) {
            // A record's text goes in as encoded. No value after this step means the conversion
            // failed, not a deletion, as deletions skip this block.
            value = entry.isStruct ? entry.value : ToGbk(entry.value->c_str(), "value", where);
            if (!value) return false;
        }
        if (!Writable(*section, &*key, value ? &*value : nullptr, where)) return false;
        edits.push_back({std::move(*section), std::move(*key), std::move(value)});
    }
    return Update(
        file,
        [&](ProfileDocument& d) {
            for (const GbkEntry& edit : edits) {
                if (edit.value)
                    d.Set(edit.section, edit.key, *edit.value);
                else
                    d.RemoveKey(edit.section, edit.key);
            }
        },
        ownerOnly ? ProfileFile::Access::OwnerOnly : ProfileFile::Access::Default);
}

// An empty function brings back the output to stderr.
void SetProfileDiagnosticHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> guard(HandlerMutex());
    Handler() = std::move(handler);
}

}  // namespace profile

using namespace profile;

std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    std::size_t size, const char* file) {
    if (size == 0) return {};
    // This tests for presence, not content: a key with an empty value yields an empty string, not
    // the default.
    if (const auto gbk = ReadValue(section, key, file)) {
        // The size counts the terminating zero, as for a char buffer, so one byte less is left for
        // text. The budget is in GBK bytes, and the UTF-8 result may be longer.
        const std::string cut = text::CutGbk(*gbk, size - 1);
        try {
            return text::Utf8FromGbk(cut);
        } catch (const text::EncodingError& e) {
            Report(Where(section, key, file) + ": the value is not GBK text (" + e.what() +
                   "); the default is used");
        }
    }
    const std::string fallback = TrimTrailingBlanks(defaultValue ? defaultValue : "");
    // The default is held to the same byte budget as a value from the file.
    const auto gbk = text::TryGbkFromUtf8(fallback);
    // A default with no GBK form cannot be measured in GBK bytes, so its UTF-8 bytes are counted.
    return gbk ? text::Utf8FromGbk(text::CutGbk(*gbk, size - 1)) : CutUtf8(fallback, size - 1);
}

std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size, const char* file) {
    if (!buffer || size == 0) return 0;
    // The inner call limits GBK bytes, but the buffer receives UTF-8, so a second cut is needed.
    // With size 5, two Chinese characters fit the 4 GBK bytes but take 6 in UTF-8; the cut leaves
    // one character of 3 bytes.
    const std::string value =
        CutUtf8(GetPrivateProfileString(section, key, defaultValue, size, file), size - 1);
    // The extra byte copies the terminating zero; the value has at most size - 1 bytes, so it
    // fits.
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return value.size();
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
    const auto value = ReadValue(section, key, file);
    // Only a missing or empty value gives the default. Text without leading digits gives 0, and
    // "12abc" gives 12.
    if (!value || value->empty()) return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if ((*value)[0] == '-' || (*value)[0] == '+') {
        negative = (*value)[0] == '-';
        ++i;
    }
    std::uint32_t number = 0;  // wraps as the Windows call does
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        number = number * 10 + static_cast<std::uint32_t>((*value)[i] - '0');
    // Negating in unsigned arithmetic avoids signed overflow: "-5" becomes 4294967291, which the
    // cast turns into -5.
    if (negative) number = 0 - number;
    return static_cast<int>(number);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    std::optional<std::string> gbkValue;
    if (key && value) {
        // Write has not yet checked for null at this point, so empty strings stand in for a null
        // section or file in the message.
        gbkValue = ToGbk(value, "value", Where(section ? section : "", key, file ? file : ""));
        if (!gbkValue) return false;
    }
    return Write(section, key, gbkValue, file);
}

bool GetPrivateProfileStruct(const char* section, const char* key, void* record, std::size_t size,
                             const char* file) {
    if (!record) return false;
    const auto value = ReadValue(section, key, file);
    if (!value) return false;
    if (DecodeProfileStruct(*value, record, size)) return true;
    Report(Where(section, key, file) + ": not a record of " + std::to_string(size) +
           " bytes (wrong length, digit or checksum); the record's defaults are used");
    return false;
}

bool WritePrivateProfileStruct(const char* section, const char* key, const void* record,
                               std::size_t size, const char* file) {
    // Write would take a null key as the order to remove the whole section.
    if (!key) return false;  // a record is always written to a key
    std::optional<std::string> value;
    // A null record leaves the value unset, which makes Write delete the key.
    if (record) value = EncodeProfileStruct(record, size);
    return Write(section, key, value, file);
}
