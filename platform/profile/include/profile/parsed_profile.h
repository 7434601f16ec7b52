// A private-profile file read once and then looked up, for a reader or writer of many keys of
// one file (the price file, the machine list), with the reading rules of the Windows calls.
//
// (1) The file is read and parsed once; every lookup after that is an index lookup, so a file
//     of thousands of items loads in milliseconds.
// (2) Lines, names and values are read and kept as ProfileDocument reads and keeps them: byte
//     for byte (GBK), names compared without ASCII case, only the first of two equal sections
//     read and written, the first of two equal keys, a bare key without "=" missing when read;
//     a set changes only its own line or adds the key at the end of its section.
// (3) The counts of what a section holds (its keys) and of the sections bound what a reader
//     may ask for, so a damaged count cannot make it loop over keys that cannot be there.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace profile {

class ParsedProfile {
public:
    static ParsedProfile Parse(std::string_view bytes);
    // A missing file is empty; one that cannot be read is empty too, and *problem (when given)
    // says why.
    static ParsedProfile Read(const std::string& path, std::string* problem = nullptr);
    std::string Serialize() const;

    // GBK names; the value trimmed and unquoted as the Windows calls read it.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // The key lines of the section (its first occurrence); 0 when it is missing.
    std::size_t KeyCount(std::string_view section) const;
    std::size_t SectionCount() const { return sections_.size(); }

    void Set(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string text;
        std::string ending;
    };
    struct Section {
        std::vector<Line> lines;  // the header first, unless this is the part before any
        std::unordered_map<std::string, std::size_t> keys;  // folded name -> line
    };

    // The sections of the name, in file order; null when there is none.
    const std::vector<std::size_t>* Find(std::string_view section) const;
    void Index(std::size_t sectionIndex, std::size_t line);

    std::vector<Line> preamble_;  // lines before the first header
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::vector<std::size_t>> sectionIndex_;  // folded name
};

// GetPrivateProfileInt's rules over a parsed file: UTF-8 names.
int GetProfileInt(const ParsedProfile& file, const char* section, const char* key,
                  int defaultValue);
// GetPrivateProfileStruct's: false, leaving the record as it was, for a missing or damaged
// value.
bool GetProfileStruct(const ParsedProfile& file, const char* section, const char* key, void* record,
                      std::size_t size);

// Many keys in one rewrite of the file: edit() sets them on the file as it is now, under the
// lock and atomic replace of ProfileFile. False, the file unchanged, when it cannot be read or
// replaced; *problem says why.
bool UpdateProfile(const std::string& path, const std::function<void(ParsedProfile&)>& edit,
                   std::string* problem = nullptr);

}  // namespace profile
