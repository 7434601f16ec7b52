#include "common_reports/PageText.h"

#include "text/gbk.h"

namespace reports {

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
    return out;
}

std::string PageGbk(std::string_view utf8) {
    if (auto whole = text::TryGbkFromUtf8(utf8)) return *std::move(whole);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        auto one = text::TryGbkFromUtf8(utf8.substr(i, length));
        out += one ? *one : "?";
        i += length;
    }
    return out;
}

}  // namespace reports
