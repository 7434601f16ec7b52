// Several keys of one private-profile file written in one replacement of the file, for a saver
// that writes a group of settings together: readers see the whole group or none of it, and the
// file is rewritten once instead of once per key.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace profile {

class ProfileWriteBatch {
public:
    // Same arguments and rules as WritePrivateProfileString / WritePrivateProfileStruct (UTF-8
    // names and value); nothing is written before Commit.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteStruct(const std::string& section, const std::string& key, const void* record,
                     std::size_t size);
    // Writes every entry in order under one lock and one replacement. An entry whose name or
    // value cannot be stored is reported and left out; false when the file could not be
    // written at all.
    bool Commit(const char* file) const;

    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string section, key, value;  // value: UTF-8 text, or the encoded record (ASCII)
    };
    std::vector<Entry> entries_;
};

// How many times this process replaced a profile file on disk (for measurements).
std::size_t ProfileFileReplacements();

}  // namespace profile
