// The registry as the system's code calls it: opaque key handles, typed values, status results.
// Names and text values are UTF-8.
#pragma once

#include <cstdint>

#include "base/win_errors.h"
#include "base/win_types.h"

using REGSAM = DWORD;

// A key handle; never dereferenced, only passed back to these functions.
struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;
using PHKEY = HKEY*;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#ifndef NESTIVA_FILETIME_DEFINED
#define NESTIVA_FILETIME_DEFINED
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
#endif
using PFILETIME = FILETIME*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_BADDB = 1009;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegOpenKey(HKEY key, const char* subKey, PHKEY result);
// Creates every missing key on the path; disposition says whether the last one was new.
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                    LPDWORD disposition);
LONG RegCreateKey(HKEY key, const char* subKey, PHKEY result);
LONG RegCloseKey(HKEY key);

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size);
// Size protocol: a null data pointer asks for the size; a buffer too small gives
// ERROR_MORE_DATA with the size needed. Text values always come back NUL-terminated.
LONG RegQueryValueEx(HKEY key, const char* valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                     LPDWORD size);
LONG RegDeleteValue(HKEY key, const char* valueName);
// Refuses (ERROR_ACCESS_DENIED) a key that still has subkeys.
LONG RegDeleteKey(HKEY key, const char* subKey);
// Deletes the subkey with everything below it; a null subKey empties the key itself.
LONG RegDeleteTree(HKEY key, const char* subKey);

// Subkeys come in case-insensitive name order, values in the order they were first written.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, LPDWORD nameLength, LPDWORD reserved,
                  char* keyClass, LPDWORD classLength, PFILETIME lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, char* valueName, LPDWORD valueNameLength, LPDWORD reserved,
                  LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegQueryInfoKey(HKEY key, char* keyClass, LPDWORD classLength, LPDWORD reserved,
                     LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                     LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                     LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);

// The default value of a subkey (created by the set); an unset default reads as "".
LONG RegSetValue(HKEY key, const char* subKey, DWORD type, const char* data, DWORD size);
LONG RegQueryValue(HKEY key, const char* subKey, char* data, PLONG size);
