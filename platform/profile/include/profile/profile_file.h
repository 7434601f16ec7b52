// One private-profile file on disk.
//
// (1) A missing file reads as an empty one; a file that exists but cannot be read is an error,
//     and is then never written, so that no key is lost.
// (2) Every change reads, edits and replaces the whole file under an exclusive lock on its
//     folder; the new content goes to a temporary file in the same folder, is synced and then
//     renamed over the old one, so a reader without a lock sees either the old file or the new.
// (3) A file opened owner-only is created with mode 0600, and a replacement of it never keeps
//     a group or other permission it had: files that hold secrets stay the owner's.
// (4) A file that starts with a UTF-16 byte-order mark is read as Unicode and written back in
//     the same form; one that is not valid UTF-16 or holds a character without a GBK form is an
//     error of rule (1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "profile/profile_document.h"

namespace profile {

class ProfileFile {
public:
    enum class Access { Default, OwnerOnly };

    explicit ProfileFile(std::string path, Access access = Access::Default)
        : path_(std::move(path)), access_(access) {}

    const std::string& path() const { return path_; }

    // Throws ProfileError when the file exists but cannot be read.
    ProfileDocument Load() const;
    // Applies the edit and replaces the file when its content changed. Throws ProfileError.
    void Update(const std::function<void(ProfileDocument&)>& edit) const;

private:
    std::string path_;
    Access access_;
};

// How many files this process has replaced on disk so far (2); for measuring writers.
std::uint64_t FileReplacements();

}  // namespace profile
