// Where the machine's registry file lives, what went wrong last, and typed helpers.
#pragma once

#include <cstdint>
#include <string>

#include "registry/winreg.h"

namespace registry {

// NESTIVA_REGISTRY if set, else registry.dat in the program folder, unless SetPath chose one.
std::string Path();
// Chooses the file for this process; an empty path goes back to the default.
void SetPath(const std::string& path);

// What the last failing call reported (file and line for a damaged file); not cleared on success.
std::string LastError();
void ClearLastError();

// Counts the writes this process has made (and path changes), so caches know to look again.
std::uint64_t Generation();

std::string ReadString(HKEY root, const std::string& path, const std::string& name,
                       const std::string& fallback = {});
DWORD ReadDword(HKEY root, const std::string& path, const std::string& name, DWORD fallback = 0);
// Both create the key when missing.
LONG WriteString(HKEY root, const std::string& path, const std::string& name,
                 const std::string& value);
LONG WriteDword(HKEY root, const std::string& path, const std::string& name, DWORD value);

// Many changes made as one, so that they land together or not at all: from construction until
// Commit, every registry call of this thread on the current file works on one copy of it, read
// under the file's exclusive lock, which the batch holds until it ends (other writers wait).
// Commit writes the copy back in one replace; a batch ended without Commit writes nothing. A
// batch begun while this thread has one open is part of it: its Commit writes nothing itself,
// and ending it without Commit makes the whole batch fail.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // ERROR_SUCCESS when every change is on the disk (or, for a part, still may be).
    LONG Commit();

private:
    bool joined_ = false;
    bool ended_ = false;
};

}  // namespace registry
