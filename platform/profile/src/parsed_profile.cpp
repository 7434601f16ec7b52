/*
 * Splits a private-profile file into lines, groups them by section and indexes folded names by
 * position, so a lookup scans no lines. Parse fills lines and indexes; Get and KeyCount go through
 * Find and the section's key map, and Set changes lines and map together, since a position out of
 * step would point at another line. Positions, unlike pointers, survive growing vectors. Disk
 * access is left to ProfileFile, and the two typed getters turn UTF-8 names into GBK first.
 */
#include "profile/parsed_profile.h"

#include <cstdint>

#include "profile/profile_error.h"
#include "profile/profile_file.h"
#include "profile/profile_struct.h"
#include "text/gbk.h"

namespace profile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The name as ProfileNamesEqual compares it: ASCII letters folded, double-byte characters kept.
std::string Folded(std::string_view name) {
    name = Trim(name);
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        // Steps over the trail byte as well, since folding it could make two different characters
        // equal. A lead byte at the very end has no partner and is kept as it is.
        if (text::IsGbkLeadByte(static_cast<unsigned char>(folded[i])) && i + 1 < folded.size()) {
            ++i;
            continue;
        }
        if (folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] + 32);
    }
    return folded;
}

// Text after the first ']' is ignored: "[ Price ] x" names the section "Price". Without a ']' the
// line is no header, and ParseKeyLine refuses it too, so it is kept but not indexed.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// Views into the parsed line, good only while its text is unchanged.
struct KeyLine {
    std::string_view key;
    std::optional<std::string_view> value;  // none for a bare key
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    // Only the first "=" splits, so "a=b=c" is the key a with the value "b=c".
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return KeyLine{trimmed, std::nullopt};
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// Callers trim first, so blanks inside the quotes survive. A lone quote or an unmatched pair is
// kept.
std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// A null name and one that cannot be converted both give no value, which the callers treat like a
// missing key.
std::optional<std::string> GbkName(const char* utf8) {
    return utf8 ? text::TryGbkFromUtf8(utf8) : std::nullopt;
}

}  // namespace

ParsedProfile ParsedProfile::Parse(std::string_view bytes) {
    ParsedProfile file;
    std::size_t start = 0;
    // Each pass moves start past one line and its end: in "a=1\r\nb" the first line ends at 3 and
    // the next starts at 5. Keeping the ending beside the text lets Serialize give back the same
    // bytes.
    while (start < bytes.size()) {
        // A line ends at CRLF, LF or a lone CR.
        const std::size_t end = bytes.find_first_of("\r\n", start);
        Line line;
        if (end == std::string_view::npos) {
            line.text = std::string(bytes.substr(start));
            start = bytes.size();
        } else {
            line.text = std::string(bytes.substr(start, end - start));
            const bool crlf =
                bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.ending = crlf ? "\r\n" : std::string(1, bytes[end]);
            start = end + line.ending.size();
        }
        if (const auto name = HeaderName(line.text)) {
            // The size is taken before the section is added, so it is the new section's position.
            // The name is a view into line.text and must be used before the line is moved.
            file.sectionIndex_[Folded(*name)].push_back(file.sections_.size());
            file.sections_.emplace_back();
            file.sections_.back().lines.push_back(std::move(line));
        } else if (file.sections_.empty()) {
            // Keys before the first header land here without an index, so no lookup finds them.
            file.preamble_.push_back(std::move(line));
        } else {
            Section& section = file.sections_.back();
            section.lines.push_back(std::move(line));
            file.Index(file.sections_.size() - 1, section.lines.size() - 1);
        }
    }
    return file;
}

ParsedProfile ParsedProfile::Read(const std::string& path, std::string* problem) {
    try {
        // ProfileFile settles what a missing file or a UTF-16 one reads as. *problem is written
        // only on failure, so a caller that tests it must clear it first.
        return Parse(ProfileFile(path).Load().Serialize());
    } catch (const ProfileError& error) {
        if (problem) *problem = error.what();
        return ParsedProfile();
    }
}

// Must run on the line in its final place, as the map stores that position. With "a" followed by
// "A=1", the bare key holds the entry and Get finds no value.
void ParsedProfile::Index(std::size_t sectionIndex, std::size_t line) {
    Section& section = sections_[sectionIndex];
    if (const auto key = ParseKeyLine(section.lines[line].text))
        section.keys.emplace(Folded(key->key), line);  // the first stays
}

std::string ParsedProfile::Serialize() const {
    std::string bytes;
    auto put = [&bytes](const Line& line) {
        bytes += line.text;
        bytes += line.ending;
    };
    for (const Line& line : preamble_) put(line);
    for (const Section& section : sections_)
        for (const Line& line : section.lines) put(line);
    return bytes;
}

const std::vector<std::size_t>* ParsedProfile::Find(std::string_view section) const {
    auto at = sectionIndex_.find(Folded(section));
    return at == sectionIndex_.end() ? nullptr : &at->second;
}

std::optional<std::string> ParsedProfile::Get(std::string_view section,
                                              std::string_view key) const {
    const std::vector<std::size_t>* found = Find(section);
    if (!found) return std::nullopt;
    // Only the first section of a name is read.
    const Section& first = sections_[found->front()];
    auto at = first.keys.find(Folded(key));
    if (at == first.keys.end()) return std::nullopt;
    const auto value = ParseKeyLine(first.lines[at->second].text)->value;
    if (!value) return std::nullopt;
    return Unquote(*value);
}

// Counts distinct folded names: "a=1", "A=2" and "b" give 2. A bare key counts although Get has no
// value for it.
std::size_t ParsedProfile::KeyCount(std::string_view section) const {
    const std::vector<std::size_t>* found = Find(section);
    return found ? sections_[found->front()].keys.size() : 0;
}

void ParsedProfile::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (const std::vector<std::size_t>* found = Find(section)) {
        // Only the first section of a name is written.
        Section* target = &sections_[found->front()];
        auto at = target->keys.find(Folded(key));
        if (at != target->keys.end()) {
            Line& line = target->lines[at->second];
            // The key keeps the spelling the file gave it.
            const std::string name(ParseKeyLine(line.text)->key);
            line.text = name + "=" + std::string(value);
            return;
        }
        // After the section's last non-blank line.
        std::size_t where = target->lines.size();
        while (where > 1 && Trim(target->lines[where - 1].text).empty()) --where;
        // Only the last line of the file can lack an ending; the new key would otherwise run on
        // from it.
        if (target->lines[where - 1].ending.empty()) target->lines[where - 1].ending = "\r\n";
        // Only blank lines follow this position, so no stored key position shifts. With the header
        // at 0, "a=1" at 1 and a blank line at 2, the new key goes in at 2 and the blank line
        // stays as the gap before the next section.
        target->lines.insert(target->lines.begin() + static_cast<std::ptrdiff_t>(where),
                             Line{std::string(Trim(key)) + "=" + std::string(value), "\r\n"});
        target->keys.emplace(Folded(key), where);
        return;
    }
    // The end of the file is in the preamble when there are no sections. This reference must not
    // be used once sections_ grows below, which may move its elements.
    std::vector<Line>& last = sections_.empty() ? preamble_ : sections_.back().lines;
    if (!last.empty()) {
        if (last.back().ending.empty()) last.back().ending = "\r\n";
        // Sets the new section off by one blank line, unless the file already ends in one.
        if (!Trim(last.back().text).empty()) last.push_back({"", "\r\n"});
    }
    sectionIndex_[Folded(section)].push_back(sections_.size());
    sections_.emplace_back();
    Section& added = sections_.back();
    added.lines.push_back({"[" + std::string(Trim(section)) + "]", "\r\n"});
    added.lines.push_back({std::string(Trim(key)) + "=" + std::string(value), "\r\n"});
    added.keys.emplace(Folded(key), 1);
}

int GetProfileInt(const ParsedProfile& file, const char* section, const char* key,
                  int defaultValue) {
    const auto gbkSection = GbkName(section), gbkKey = GbkName(key);
    if (!gbkSection || !gbkKey) return defaultValue;
    const auto value = file.Get(*gbkSection, *gbkKey);
    if (!value || value->empty()) return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if ((*value)[0] == '-' || (*value)[0] == '+') {
        negative = (*value)[0] == '-';
        ++i;
    }
    // Stops at the first non-digit: "-12abc" gives -12, "abc" gives 0, and "4294967297" wraps to
    // 1.
    std::uint32_t number = 0;  // wraps as the Windows call does
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        number = number * 10 + static_cast<std::uint32_t>((*value)[i] - '0');
    // Negated while still unsigned, where wrapping is well defined: 5 becomes 0xFFFFFFFB, which is
    // -5 as an int.
    if (negative) number = 0 - number;
    return static_cast<int>(number);
}

bool GetProfileStruct(const ParsedProfile& file, const char* section, const char* key, void* record,
                      std::size_t size) {
    const auto gbkSection = GbkName(section), gbkKey = GbkName(key);
    if (!gbkSection || !gbkKey) return false;
    const auto value = file.Get(*gbkSection, *gbkKey);
    return value && DecodeProfileStruct(*value, record, size);
}

bool UpdateProfile(const std::string& path, const std::function<void(ParsedProfile&)>& edit,
                   std::string* problem) {
    try {
        // Update hands out a ProfileDocument, so the content goes as bytes into a ParsedProfile
        // and back; both keep untouched lines as they were. Only a ProfileError is turned into
        // false here; this function catches nothing else that edit may throw.
        ProfileFile(path).Update([&](ProfileDocument& document) {
            ParsedProfile parsed = ParsedProfile::Parse(document.Serialize());
            edit(parsed);
            document = ProfileDocument::Parse(parsed.Serialize());
        });
        return true;
    } catch (const ProfileError& error) {
        if (problem) *problem = error.what();
        return false;
    }
}

}  // namespace profile
