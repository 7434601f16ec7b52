// The lines of a private-profile file, kept byte for byte (GBK), with the lookups and edits of
// the Windows calls.
//
// (1) Parsing never fails: a line that is neither a section header ("[name]"), a comment (";")
//     nor a key line is kept and ignored. A line ends at CRLF, LF or a lone CR. A bare key line
//     without "=" is a key without a value: reading it gives the default, writing it replaces it.
// (2) Section and key names compare without regard to ASCII case; the bytes of a double-byte
//     character are compared exactly, since a trail byte may look like an ASCII letter.
// (3) An edit changes only the lines it names; every other line, with its line end, stays.
//     New lines end with CRLF.
// (4) Where a section appears twice, only the first is read and written; the second is kept but
//     never looked at (a removal alone reaches both). Where a key appears twice in a section,
//     the first is the one read and replaced.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

class ProfileDocument {
public:
    ProfileDocument() = default;
    static ProfileDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    // The value with blanks around it trimmed and one pair of surrounding quotes removed, or
    // no value when the section or the key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // 1-based line of the key, 0 when missing; for messages.
    std::size_t LineOf(std::string_view section, std::string_view key) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds the
    // section at the end of the file. Names and value must hold no line break.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Every occurrence; false when there was none.
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

private:
    struct Line {
        std::string text;    // without its line end
        std::string ending;  // "\r\n", "\n", "\r", or "" for a last line without one
    };

    // Index of the key line in the first section of the name, or npos.
    std::size_t FindKey(std::string_view section, std::string_view key) const;
    // Index of the key line in the section whose header is at this index, or npos.
    std::size_t FindKeyIn(std::size_t header, std::string_view key) const;
    // Indices of the headers of the sections with this name.
    std::vector<std::size_t> FindSections(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;

    std::vector<Line> lines_;
};

// Name comparison of rule (2).
bool ProfileNamesEqual(std::string_view left, std::string_view right);

}  // namespace profile
