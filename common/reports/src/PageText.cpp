#include "common_reports/PageText.h"

#include <unordered_map>

#include "text/gbk.h"

namespace reports {

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

namespace {

// One run of non-ASCII characters; one that has no GBK form is converted character by
// character.
std::string RunGbk(std::string_view run) {
    if (auto whole = text::TryGbkFromUtf8(run)) return *std::move(whole);
    std::string out;
    for (std::size_t i = 0; i < run.size();) {
        const auto lead = static_cast<unsigned char>(run[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        auto one = text::TryGbkFromUtf8(run.substr(i, length));
        out += one ? *one : "?";
        i += length;
    }
    return out;
}

}  // namespace

std::string PageGbk(std::string_view utf8) {
    // A page is mostly ASCII markup, which is its own GBK; the labels and names between it
    // repeat from row to row, so their conversions are kept for the next rows (a bounded
    // number of them, so a page of many names takes no more memory than one of few).
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    thread_local std::unordered_map<std::string, std::string, Hash, std::equal_to<>> converted;
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
        out.append(utf8.substr(i, end - i));
        i = end;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
        if (end == i) continue;
        const std::string_view run = utf8.substr(i, end - i);
        auto found = converted.find(run);
        if (found == converted.end()) {
            if (converted.size() >= 1024) converted.clear();
            found = converted.emplace(std::string(run), RunGbk(run)).first;
        }
        out += found->second;
        i = end;
    }
    return out;
}

}  // namespace reports
