/*
 * Turns the text of an FTP folder listing, in MLSD or Unix LIST form, into files with a size and a
 * name in raw GBK bytes. Both parsers cut the text with Lines, skip a line they cannot use instead
 * of failing, and keep ordinary files only. Splitting at line ends, blanks and semicolons cannot
 * cut a character in two, because the second byte of a GBK pair is 0x40 or higher.
 */
#include "ftp_listing.h"

#include <cctype>
#include <charconv>

namespace ftp {
namespace {

// The views point into listing, which must outlive them. Empty lines are dropped, so ParseUnixList
// may call front(), and a last line without a line end is kept.
std::vector<std::string_view> Lines(std::string_view listing) {
    std::vector<std::string_view> lines;
    while (!listing.empty()) {
        std::size_t end = listing.find('\n');
        std::string_view line = listing.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        if (end == std::string_view::npos) {
            break;
        }
        listing.remove_prefix(end + 1);
    }
    return lines;
}

// The whole text must be a number that fits: "72" passes, while "72x", an empty text and an
// overflow fail.
bool ParseSize(std::string_view text, std::uint64_t& size) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<ListedFile> ParseMlsd(std::string_view listing) {
    std::vector<ListedFile> files;
    for (std::string_view line : Lines(listing)) {
        // "fact=value;fact=value; name": the facts hold no blank, the name follows the first.
        std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || blank + 1 >= line.size()) {
            continue;
        }
        // "type=file;size=72; a b.txt" splits into the facts "type=file;size=72;" and the name "a
        // b.txt", whose own blank survives.
        std::string_view facts = line.substr(0, blank);
        bool isFile = false;
        bool hasSize = false;
        ListedFile file;
        while (!facts.empty()) {
            std::size_t end = facts.find(';');
            std::string_view fact = facts.substr(0, end);
            std::size_t equals = fact.find('=');
            if (equals != std::string_view::npos) {
                std::string_view key = fact.substr(0, equals);
                std::string_view value = fact.substr(equals + 1);
                if (EqualsIgnoringCase(key, "type")) {
                    isFile = EqualsIgnoringCase(value, "file");
                } else if (EqualsIgnoringCase(key, "size")) {
                    hasSize = ParseSize(value, file.size);
                }
            }
            if (end == std::string_view::npos) {
                break;
            }
            facts.remove_prefix(end + 1);
        }
        // Checked after the loop because the facts may come in any order; folders and files
        // without a readable size fall out here.
        if (isFile && hasSize) {
            file.gbkName = std::string(line.substr(blank + 1));
            files.push_back(std::move(file));
        }
    }
    return files;
}

std::vector<ListedFile> ParseUnixList(std::string_view listing) {
    std::vector<ListedFile> files;
    for (std::string_view line : Lines(listing)) {
        if (line.front() != '-') {
            continue;
        }
        // Mode, links, owner, group, size, month, day, time or year, then the name.
        std::size_t at = 0;
        std::string_view fields[8];
        bool complete = true;
        for (std::string_view& field : fields) {
            while (at < line.size() && line[at] == ' ') {
                ++at;
            }
            std::size_t end = line.find(' ', at);
            if (end == std::string_view::npos) {
                complete = false;
                break;
            }
            field = line.substr(at, end - at);
            at = end;
        }
        // Here at stands on the blank after the eighth field, so "-rw-r--r-- 1 ftp ftp 72 Jan 5
        // 10:00 a b.txt" gives "72" in fields[4] and the name "a b.txt".
        if (!complete || at + 1 >= line.size()) {
            continue;
        }
        ListedFile file;
        if (!ParseSize(fields[4], file.size)) {
            continue;
        }
        file.gbkName = std::string(line.substr(at + 1));
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace ftp
