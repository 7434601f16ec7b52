/*
 * Keeps a settings file as a list of lines, each with its own line ending, so that lines no edit
 * touches come back byte for byte. Lookups scan and parse the lines anew each time, with no index
 * to keep in step. Reading and setting use the first section of a name, while removal covers all
 * sections of that name. The text is GBK throughout.
 */
#include "profile/profile_document.h"

#include "text/gbk.h"

namespace profile {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// These bytes all lie below 0x40, where no second byte of a GBK character falls, so trimming by
// bytes cannot split a character.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Changes A to Z only and ignores the locale, so bytes of GBK characters stay as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The name of a section header line, or no value.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Blanks inside the brackets and text after the first ']' do not count: "[ Net ] x" gives
    // "Net". The result is a view into the line and ends with it.
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::optional<std::string_view> value;  // none for a bare key line without "="
};

// The key and raw value of a key line, or no value for blank and comment lines.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    // A bare key has no value at all, unlike "key=", whose value is empty; Get treats the first as
    // not found.
    if (equals == std::string_view::npos) return KeyLine{trimmed, std::nullopt};
    // The split is at the first '=', so "Path = a=b" gives key "Path" and value "a=b". A ';' after
    // the value is part of it.
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// Takes off one matching pair, and a lone quote stays. Quotes let a value keep outer blanks,
// because trimming has happened before and stops at them.
std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

}  // namespace

bool ProfileNamesEqual(std::string_view left, std::string_view right) {
    left = Trim(left);
    right = Trim(right);
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // A two-byte character must match exactly. Its second byte can equal an ASCII letter, so
        // folding case there would make B0 41 and B0 61 equal though they are different
        // characters.
        if (text::IsGbkLeadByte(static_cast<unsigned char>(left[i])) && i + 1 < left.size()) {
            if (left[i] != right[i] || left[i + 1] != right[i + 1]) return false;
            ++i;
            continue;
        }
        if (LowerAscii(left[i]) != LowerAscii(right[i])) return false;
    }
    return true;
}

// CR LF, a lone CR and a lone LF each end a line. "a\r\nb" gives "a" with "\r\n" and "b" with an
// empty ending; a final line break adds no further line. Serialize thus rebuilds the same bytes,
// which lets ProfileFile::Update see that nothing changed.
ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
    ProfileDocument document;
    std::size_t start = 0;
    while (start < bytes.size()) {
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
        document.lines_.push_back(std::move(line));
    }
    return document;
}

std::string ProfileDocument::Serialize() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.ending;
    }
    return bytes;
}

// The results are line indexes in file order and go stale as soon as lines are inserted or erased
// before them.
std::vector<std::size_t> ProfileDocument::FindSections(std::string_view section) const {
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = HeaderName(lines_[i].text);
        if (name && ProfileNamesEqual(*name, section)) headers.push_back(i);
    }
    return headers;
}

// One past the section's last line: the next header, or the line count for the last section.
std::size_t ProfileDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !HeaderName(lines_[i].text)) ++i;
    return i;
}

// The first of several equal keys wins. Lines above the first header are never reached, as the
// search starts below a header.
std::size_t ProfileDocument::FindKeyIn(std::size_t header, std::string_view key) const {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto line = ParseKeyLine(lines_[i].text);
        if (line && ProfileNamesEqual(line->key, key)) return i;
    }
    return kNone;
}

std::size_t ProfileDocument::FindKey(std::string_view section, std::string_view key) const {
    const std::vector<std::size_t> headers = FindSections(section);
    return headers.empty() ? kNone : FindKeyIn(headers.front(), key);
}

std::optional<std::string> ProfileDocument::Get(std::string_view section,
                                                std::string_view key) const {
    const std::size_t index = FindKey(section, key);
    if (index == kNone) return std::nullopt;
    const auto value = ParseKeyLine(lines_[index].text)->value;
    if (!value) return std::nullopt;
    return Unquote(*value);
}

// Counts from 1, which leaves 0 free to mean not found.
std::size_t ProfileDocument::LineOf(std::string_view section, std::string_view key) const {
    const std::size_t index = FindKey(section, key);
    return index == kNone ? 0 : index + 1;
}

void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::size_t index = FindKey(section, key);
    if (index != kNone) {
        // The key keeps the spelling the file gave it.
        const std::string name(ParseKeyLine(lines_[index].text)->key);
        // The name had to be copied first, since the parsed key is a view into the text replaced
        // here. Blanks around '=' go: "Port = 1" set to 2 becomes "Port=2". The line ending stays.
        lines_[index].text = name + "=" + std::string(value);
        return;
    }
    Line added{std::string(Trim(key)) + "=" + std::string(value), "\r\n"};
    const std::vector<std::size_t> headers = FindSections(section);
    // With "[A]", "x=1", "" and "[B]" the section ends at index 3, the blank line moves that back
    // to 2, and the new key lands right below "x=1". In a section without keys the search stops
    // just below the header.
    if (!headers.empty()) {
        // After the section's last non-blank line, so that a blank line before the next
        // section stays where it is.
        std::size_t at = SectionEnd(headers.front());
        while (at > headers.front() + 1 && Trim(lines_[at - 1].text).empty()) --at;
        // The file's last line may lack an ending, and the new key would then run on in the same
        // line.
        if (lines_[at - 1].ending.empty()) lines_[at - 1].ending = "\r\n";
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
        return;
    }
    if (!lines_.empty()) {
        if (lines_.back().ending.empty()) lines_.back().ending = "\r\n";
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!Trim(lines_.back().text).empty()) lines_.push_back({"", "\r\n"});
    }
    lines_.push_back({"[" + std::string(Trim(section)) + "]", "\r\n"});
    lines_.push_back(std::move(added));
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    // Every section of the name, so that no hidden copy of the key comes back into view.
    bool removed = false;
    const std::vector<std::size_t> headers = FindSections(section);
    // Going from the last section to the first keeps the remaining header indexes valid, since an
    // erase only shifts the lines after it. The inner loop repeats until no duplicate of the key
    // is left in the section.
    for (auto header = headers.rbegin(); header != headers.rend(); ++header) {
        for (std::size_t index; (index = FindKeyIn(*header, key)) != kNone; removed = true)
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return removed;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
    bool removed = false;
    // Each erase shifts the lines, so the headers are looked up again every time. Everything up to
    // the next header goes, comments and blank lines included.
    for (std::vector<std::size_t> headers; !(headers = FindSections(section)).empty();
         removed = true) {
        const std::size_t end = SectionEnd(headers.front());
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(headers.front()),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return removed;
}

}  // namespace profile
