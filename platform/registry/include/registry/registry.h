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

}  // namespace registry
