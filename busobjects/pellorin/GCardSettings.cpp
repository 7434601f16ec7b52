#include "GCardSettings.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "profile/profile_error.h"
#include "profile/profile_file.h"
#include "text/gbk.h"

namespace pellorin {
namespace {

constexpr const char* kSection = "GCard";
constexpr const char* kFileName = "gcard.cfg";

// A decimal number with an optional sign, within [low, high]; nothing otherwise.
std::optional<long long> Whole(std::string_view text, long long low, long long high) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// One or two digits within [0, high].
std::optional<long long> TimePart(std::string_view text, long long high) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    return Whole(text, 0, high);
}

}  // namespace

GCardSettings::GCardSettings() : GCardSettings(InstalledPath()) {}

GCardSettings::GCardSettings(std::string path) : path_(std::move(path)) {
    try {
        document_ = profile::ProfileFile(path_).Load();
    } catch (const profile::ProfileError& e) {
        std::fprintf(stderr, "Pellorin: %s; the one-card defaults are used\n", e.what());
    }
}

std::string GCardSettings::InstalledPath() {
    const char* configured = std::getenv("NESTIVA_GCARD_SETTINGS");
    if (configured && *configured) return configured;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::path(".") : executable.parent_path();
    return (folder / kFileName).string();
}

LONG GCardSettings::Number(const char* key, LONG defaultValue) const {
    const auto value = Raw(key);
    if (!value || value->empty()) return defaultValue;
    // Digits are ASCII in GBK, so the raw bytes parse as they are.
    const auto number = Whole(*value, INT32_MIN, INT32_MAX);
    if (!number) {
        Report(key, "is not a whole number of 32 bits");
        return defaultValue;
    }
    return static_cast<LONG>(*number);
}

DATE GCardSettings::TimeOfDay(const char* key, DATE defaultValue) const {
    const auto value = Raw(key);
    if (!value || value->empty()) return defaultValue;
    const std::string_view text = *value;
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        pieces.push_back(text.substr(start, colon == text.npos ? text.npos : colon - start));
        if (colon == text.npos) break;
        start = colon + 1;
    }
    const long long limits[3] = {23, 59, 59};
    const long long unitSeconds[3] = {3600, 60, 1};
    long long seconds = 0;
    bool valid = pieces.size() == 2 || pieces.size() == 3;
    for (std::size_t i = 0; valid && i < pieces.size(); ++i) {
        const auto part = TimePart(pieces[i], limits[i]);
        valid = part.has_value();
        if (valid) seconds += *part * unitSeconds[i];
    }
    if (!valid) {
        Report(key, "is not a time of day HH:MM or HH:MM:SS");
        return defaultValue;
    }
    return static_cast<DATE>(seconds) / 86400.0;
}

std::u16string GCardSettings::Text(const char* key, const std::u16string& defaultValue) const {
    const auto value = Raw(key);
    if (!value) return defaultValue;
    // Converted here rather than through GetPrivateProfileString, whose message on a bad byte
    // would quote the bytes of a password.
    auto text = text::TryUtf16FromGbk(*value);
    if (!text) {
        Report(key, "is not GBK text");
        return defaultValue;
    }
    return *text;
}

std::optional<std::string> GCardSettings::Raw(const char* key) const {
    return document_.Get(kSection, key);
}

void GCardSettings::Report(const char* key, const char* problem) const {
    std::fprintf(stderr, "Pellorin: %s [%s] %s (line %zu) %s; the default is used\n", path_.c_str(),
                 kSection, key, document_.LineOf(kSection, key), problem);
}

}  // namespace pellorin
