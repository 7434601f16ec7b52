// One private-profile file on disk.
//
// (1) A missing file reads as an empty one; a file that exists but cannot be read is an error,
//     and is then never written, so that no key is lost.
// (2) Every change reads, edits and replaces the whole file under an exclusive lock on its
//     folder; the new content goes to a temporary file in the same folder, is synced and then
//     renamed over the old one, so a reader without a lock sees either the old file or the new.
// (3) A file that starts with a UTF-16 byte-order mark is read as Unicode and written back in
//     the same form; one that is not valid UTF-16 or holds a character without a GBK form is an
//     error of rule (1).
#pragma once

#include <functional>
#include <string>

#include "profile/profile_document.h"

namespace profile {

class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // Throws ProfileError when the file exists but cannot be read.
    ProfileDocument Load() const;
    // Applies the edit and replaces the file when its content changed. Throws ProfileError.
    void Update(const std::function<void(ProfileDocument&)>& edit) const;

private:
    std::string path_;
};

}  // namespace profile
