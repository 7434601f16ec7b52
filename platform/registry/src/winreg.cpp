// Key handles keep the path they were opened with; every call reads the file anew, so a key
// another process deleted is seen as deleted (ERROR_KEY_DELETED) at once.
#include "registry/winreg.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "key_tree.h"
#include "registry/registry.h"
#include "registry_file.h"

using registry::KeyTree;
using registry::RegistryKey;
using registry::RegistryValue;
using registry::Root;

namespace {

struct OpenKey {
    Root root = Root::ClassesRoot;
    std::vector<std::string> path;
    REGSAM access = KEY_ALL_ACCESS;
};

std::mutex handlesMutex;
std::unordered_map<std::uintptr_t, OpenKey> handles;
std::uintptr_t nextHandle = 0x1000;

LONG Resolve(HKEY key, OpenKey* open) {
    auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000003u) {
        *open = OpenKey{static_cast<Root>(value - 0x80000000u), {}, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    std::lock_guard<std::mutex> lock(handlesMutex);
    auto found = handles.find(value);
    if (found == handles.end()) return ERROR_INVALID_HANDLE;
    *open = found->second;
    return ERROR_SUCCESS;
}

HKEY NewHandle(OpenKey open) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    std::uintptr_t value = nextHandle;
    nextHandle += 4;
    handles.emplace(value, std::move(open));
    return reinterpret_cast<HKEY>(value);
}

LONG ResolveWithRights(HKEY key, REGSAM needed, OpenKey* open) {
    LONG status = Resolve(key, open);
    if (status != ERROR_SUCCESS) return status;
    return (open->access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Resolves the handle, checks its rights and appends the subkey path.
LONG Target(HKEY key, const char* subKey, REGSAM needed, OpenKey* open,
            std::vector<std::string>* full) {
    LONG status = ResolveWithRights(key, needed, open);
    if (status != ERROR_SUCCESS) return status;
    std::vector<std::string> below;
    if (!registry::SplitKeyPath(subKey, &below)) return ERROR_INVALID_PARAMETER;
    *full = open->path;
    full->insert(full->end(), below.begin(), below.end());
    return ERROR_SUCCESS;
}

// The key of the handle itself; a handle to a key deleted since it was opened fails.
RegistryKey* HandleKey(KeyTree& tree, const OpenKey& open) {
    return tree.Find(open.root, open.path);
}

template <class Read>
LONG ReadKey(HKEY key, REGSAM needed, Read read) {
    OpenKey open;
    LONG status = ResolveWithRights(key, needed, &open);
    if (status != ERROR_SUCCESS) return status;
    return registry::ReadRegistry(registry::Path(), [&](KeyTree& tree) -> LONG {
        RegistryKey* found = HandleKey(tree, open);
        if (!found) return ERROR_KEY_DELETED;
        return read(*found);
    });
}

template <class Change>
LONG ChangeKey(HKEY key, REGSAM needed, Change change) {
    OpenKey open;
    LONG status = ResolveWithRights(key, needed, &open);
    if (status != ERROR_SUCCESS) return status;
    return registry::UpdateRegistry(registry::Path(), [&](KeyTree& tree, bool* changed) -> LONG {
        RegistryKey* found = HandleKey(tree, open);
        if (!found) return ERROR_KEY_DELETED;
        return change(tree, *found, changed);
    });
}

// What a caller reads back: text types gain their terminating NUL.
std::vector<BYTE> OutsideBytes(const RegistryValue& value) {
    std::vector<BYTE> bytes = value.data;
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) bytes.push_back(0);
    return bytes;
}

LONG CopyOut(const std::vector<BYTE>& bytes, LPBYTE data, LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    if (!size) return ERROR_SUCCESS;
    auto needed = static_cast<DWORD>(bytes.size());
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed) std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// Copies a name into a buffer counted in characters with room for the NUL.
LONG CopyName(const std::string& name, char* buffer, LPDWORD length) {
    if (!buffer || !length) return ERROR_INVALID_PARAMETER;
    if (*length < name.size() + 1) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

const char* ValueName(const char* name) { return name ? name : ""; }

}  // namespace

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey open;
    std::vector<std::string> full;
    LONG status = Target(key, subKey, 0, &open, &full);
    if (status != ERROR_SUCCESS) return status;
    status = registry::ReadRegistry(registry::Path(), [&](KeyTree& tree) {
        if (!HandleKey(tree, open)) return ERROR_KEY_DELETED;
        return tree.Find(open.root, full) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (status != ERROR_SUCCESS) return status;
    *result = NewHandle(OpenKey{open.root, std::move(full), access});
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, const char* subKey, PHKEY result) {
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access,
                    LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey open;
    std::vector<std::string> full;
    LONG status = Target(key, subKey, 0, &open, &full);
    if (status != ERROR_SUCCESS) return status;
    bool created = false;
    if (full.size() > open.path.size() && !(open.access & KEY_CREATE_SUB_KEY)) {
        // Only opening an existing key is allowed without the right to create.
        status = registry::ReadRegistry(registry::Path(), [&](KeyTree& tree) {
            return tree.Find(open.root, full) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
        });
        if (status != ERROR_SUCCESS) return status;
    } else {
        status = registry::UpdateRegistry(registry::Path(), [&](KeyTree& tree, bool* changed) {
            if (!HandleKey(tree, open)) return ERROR_KEY_DELETED;
            tree.Create(open.root, full, &created);
            *changed = created;
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return status;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(OpenKey{open.root, std::move(full), access});
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, const char* subKey, PHKEY result) {
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          result, nullptr);
}

LONG RegCloseKey(HKEY key) {
    auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000003u) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(handlesMutex);
    return handles.erase(value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data,
                   DWORD size) {
    if (!data && size) return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> bytes(data, data + size);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Callers store text with or without its NUL; keep the text up to the first one.
        auto nul = std::find(bytes.begin(), bytes.end(), BYTE{0});
        bytes.erase(nul, bytes.end());
    }
    std::string name = ValueName(valueName);
    return ChangeKey(key, KEY_SET_VALUE, [&](KeyTree&, RegistryKey& found, bool* changed) {
        found.SetValue(name, type, std::move(bytes));
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValueEx(HKEY key, const char* valueName, LPDWORD, LPDWORD type, LPBYTE data,
                     LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    std::string name = ValueName(valueName);
    return ReadKey(key, KEY_QUERY_VALUE, [&](RegistryKey& found) {
        const RegistryValue* value = found.FindValue(name);
        if (!value) return ERROR_FILE_NOT_FOUND;
        if (type) *type = value->type;
        return CopyOut(OutsideBytes(*value), data, size);
    });
}

LONG RegDeleteValue(HKEY key, const char* valueName) {
    std::string name = ValueName(valueName);
    return ChangeKey(key, KEY_SET_VALUE, [&](KeyTree&, RegistryKey& found, bool* changed) {
        *changed = found.DeleteValue(name);
        return *changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

namespace {

// Deletes the key at the handle's path plus subKey; `whole` allows subkeys below it.
LONG DeleteKey(HKEY key, const char* subKey, bool whole) {
    OpenKey open;
    std::vector<std::string> full;
    LONG status =
        Target(key, subKey, whole ? KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE : 0, &open, &full);
    if (status != ERROR_SUCCESS) return status;
    if (full.empty()) return ERROR_ACCESS_DENIED;  // a root is never deleted
    return registry::UpdateRegistry(registry::Path(), [&](KeyTree& tree, bool* changed) {
        if (!HandleKey(tree, open)) return ERROR_KEY_DELETED;
        std::vector<std::string> parentPath(full.begin(), full.end() - 1);
        RegistryKey* parent = tree.Find(open.root, parentPath);
        RegistryKey* target = parent ? parent->FindSubkey(full.back()) : nullptr;
        if (!target) return ERROR_FILE_NOT_FOUND;
        if (!whole && !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(registry::FoldCase(full.back()));
        *changed = true;
        return ERROR_SUCCESS;
    });
}

}  // namespace

LONG RegDeleteKey(HKEY key, const char* subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    return DeleteKey(key, subKey, false);
}

LONG RegDeleteTree(HKEY key, const char* subKey) {
    if (subKey && *subKey) return DeleteKey(key, subKey, true);
    return ChangeKey(key, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE,
                     [&](KeyTree&, RegistryKey& found, bool* changed) {
                         *changed = !found.subkeys.empty() || !found.values.empty();
                         found.subkeys.clear();
                         found.values.clear();
                         return ERROR_SUCCESS;
                     });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, LPDWORD nameLength, LPDWORD, char* keyClass,
                  LPDWORD classLength, PFILETIME lastWriteTime) {
    return ReadKey(key, KEY_ENUMERATE_SUB_KEYS, [&](RegistryKey& found) {
        if (index >= found.subkeys.size()) return ERROR_NO_MORE_ITEMS;
        auto it = found.subkeys.begin();
        std::advance(it, index);
        LONG status = CopyName(it->second->name, name, nameLength);
        if (status != ERROR_SUCCESS) return status;
        // Keys have no class and the file keeps no write times.
        if (keyClass && classLength && *classLength) keyClass[0] = '\0';
        if (classLength) *classLength = 0;
        if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, char* valueName, LPDWORD valueNameLength, LPDWORD,
                  LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_QUERY_VALUE, [&](RegistryKey& found) {
        if (index >= found.values.size()) return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = found.values[index];
        LONG status = CopyName(value.name, valueName, valueNameLength);
        if (status != ERROR_SUCCESS) return status;
        if (type) *type = value.type;
        return CopyOut(OutsideBytes(value), data, size);
    });
}

LONG RegQueryInfoKey(HKEY key, char* keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                     LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                     LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
    return ReadKey(key, KEY_QUERY_VALUE, [&](RegistryKey& found) {
        DWORD longestKey = 0, longestName = 0, longestData = 0;
        for (const auto& [folded, subkey] : found.subkeys)
            longestKey = std::max<DWORD>(longestKey, static_cast<DWORD>(subkey->name.size()));
        for (const auto& value : found.values) {
            longestName = std::max<DWORD>(longestName, static_cast<DWORD>(value.name.size()));
            longestData =
                std::max<DWORD>(longestData, static_cast<DWORD>(OutsideBytes(value).size()));
        }
        if (keyClass && classLength && *classLength) keyClass[0] = '\0';
        if (classLength) *classLength = 0;
        if (subKeys) *subKeys = static_cast<DWORD>(found.subkeys.size());
        if (maxSubKeyLength) *maxSubKeyLength = longestKey;
        if (maxClassLength) *maxClassLength = 0;
        if (values) *values = static_cast<DWORD>(found.values.size());
        if (maxValueNameLength) *maxValueNameLength = longestName;
        if (maxValueLength) *maxValueLength = longestData;
        if (securityDescriptorSize) *securityDescriptorSize = 0;
        if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegSetValue(HKEY key, const char* subKey, DWORD type, const char* data, DWORD) {
    if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    std::vector<std::string> full;
    LONG status = Target(key, subKey, KEY_SET_VALUE, &open, &full);
    if (status != ERROR_SUCCESS) return status;
    std::string text = data;
    return registry::UpdateRegistry(registry::Path(), [&](KeyTree& tree, bool* changed) {
        if (!HandleKey(tree, open)) return ERROR_KEY_DELETED;
        bool created;
        tree.Create(open.root, full, &created)
            ->SetValue("", REG_SZ, std::vector<BYTE>(text.begin(), text.end()));
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValue(HKEY key, const char* subKey, char* data, PLONG size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    std::vector<std::string> full;
    LONG status = Target(key, subKey, KEY_QUERY_VALUE, &open, &full);
    if (status != ERROR_SUCCESS) return status;
    std::vector<BYTE> bytes{0};
    status = registry::ReadRegistry(registry::Path(), [&](KeyTree& tree) {
        if (!HandleKey(tree, open)) return ERROR_KEY_DELETED;
        RegistryKey* found = tree.Find(open.root, full);
        if (!found) return ERROR_FILE_NOT_FOUND;
        const RegistryValue* value = found->FindValue("");
        if (value && (value->type == REG_SZ || value->type == REG_EXPAND_SZ))
            bytes = OutsideBytes(*value);
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    if (!size) return ERROR_SUCCESS;
    DWORD length = *size < 0 ? 0 : static_cast<DWORD>(*size);
    status = CopyOut(bytes, reinterpret_cast<LPBYTE>(data), &length);
    *size = static_cast<LONG>(length);
    return status;
}
