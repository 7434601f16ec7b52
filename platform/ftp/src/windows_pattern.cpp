/*
 * Decides whether a file name fits a Windows wildcard pattern, where '*' covers a run of
 * characters, possibly empty, and '?' exactly one. Name and pattern are both turned into code
 * points with A to Z lowered, so the scan can compare element by element; other letters must be
 * equal as they stand.
 */
#include "ftp/windows_pattern.h"

#include <cstddef>
#include <vector>

namespace ftp {
namespace {

// Splits UTF-8 into code points so that '?' stands for one character, not one byte.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0xE5 gives length 3, and 0x3F >> 2
        // leaves its low four bits.
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (point >= 'A' && point <= 'Z') {
            point = point - 'A' + 'a';
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

}  // namespace

bool MatchesWindowsPattern(std::string_view name, std::string_view pattern) {
    // "*.*" must also match a name without a dot, such as README, which the scan below would
    // reject.
    if (pattern == "*.*" || pattern == "*") {
        return true;
    }
    std::vector<char32_t> text = CodePoints(name);
    std::vector<char32_t> wild = CodePoints(pattern);
    // Greedy match with one backtrack point: the last '*' seen.
    std::size_t t = 0;
    std::size_t w = 0;
    // The pattern's size stands for "no star seen yet".
    std::size_t starAt = wild.size();
    std::size_t resumeAt = 0;
    while (t < text.size()) {
        if (w < wild.size() && (wild[w] == U'?' || wild[w] == text[t])) {
            ++t;
            ++w;
        } else if (w < wild.size() && wild[w] == U'*') {
            starAt = w++;
            resumeAt = t;
        } else if (starAt != wild.size()) {
            // Let the last star swallow one more character and try the rest of the pattern again.
            w = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (w < wild.size() && wild[w] == U'*') {
        ++w;
    }
    return w == wild.size();
}

}  // namespace ftp
