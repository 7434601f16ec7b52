// The Windows private-profile calls. Section, key, value and file name are UTF-8; the file holds
// GBK, converted at this edge. Buffer sizes count the GBK bytes of the file, as the fixed fields
// they protect do.
//
// A file that cannot be read, a value that is not GBK, or a name or value that cannot be written
// gives the default (or false) and a message to the diagnostic handler; nothing in the file is
// lost.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The value cut to size - 1 GBK bytes at a character boundary; the default (trailing blanks
// removed, empty when null) when the file, section or key is missing. size 0 gives "".
std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    std::size_t size, const char* file);
// The same into a buffer of size bytes, NUL-terminated; the UTF-8 text is also cut to fit the
// buffer at a character boundary. Gives the number of bytes copied, without the NUL.
std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size, const char* file);

// An optional sign and the leading decimal digits (wrapping at 32 bits, as Windows does); the
// default when the key is missing or empty; 0 when the value starts with no digit.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);

// Creates the file and the section when missing and replaces the key in place. A null value
// deletes the key; a null key deletes the section. False when nothing could be written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// False, leaving the record as it was, when the value is missing, has the wrong length, holds a
// non-hex digit or fails its checksum.
bool GetPrivateProfileStruct(const char* section, const char* key, void* record, std::size_t size,
                             const char* file);
// A null record deletes the key.
bool WritePrivateProfileStruct(const char* section, const char* key, const void* record,
                               std::size_t size, const char* file);

namespace profile {

// Several keys of one file written in one rewrite, as the calls above would write them one
// after another. Texts are UTF-8. Commit checks every name and value first and writes nothing
// when one of them cannot be written.
class ProfileBatch {
public:
    ProfileBatch& WriteString(const std::string& section, const std::string& key,
                              const std::string& value);
    ProfileBatch& WriteStruct(const std::string& section, const std::string& key,
                              const void* record, std::size_t size);
    ProfileBatch& DeleteKey(const std::string& section, const std::string& key);

    // Owner-only files are created 0600 and lose any group or other permission they had.
    bool Commit(const char* file, bool ownerOnly = false) const;

private:
    struct Entry {
        std::string section, key;
        std::optional<std::string> value;  // UTF-8, or a record's hex; none deletes the key
        bool isStruct = false;
    };
    std::vector<Entry> entries_;
};

// Receives one line per problem; a null handler restores the default, standard error.
void SetProfileDiagnosticHandler(std::function<void(const std::string&)> handler);

}  // namespace profile
