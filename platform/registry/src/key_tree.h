// The registry in memory: four roots, keys found case-insensitively, case kept as first written.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "registry/winreg.h"

namespace registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users };
inline constexpr int kRootCount = 4;

// Names compare by ASCII case folding; other bytes (Chinese text in UTF-8) have no case.
std::string FoldCase(std::string_view name);

struct RegistryValue {
    std::string name;  // "" is the key's default value
    DWORD type = REG_NONE;
    // Text types hold the text without its terminating NUL; others hold the bytes as written.
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::string name;
    std::vector<RegistryValue> values;                            // in the order first written
    std::map<std::string, std::unique_ptr<RegistryKey>> subkeys;  // by folded name

    RegistryKey* FindSubkey(std::string_view subkey) const;
    RegistryKey* AddSubkey(std::string_view subkey, bool* created);
    RegistryValue* FindValue(std::string_view valueName);
    const RegistryValue* FindValue(std::string_view valueName) const;
    // Replaces the data of an existing value, keeping its name's case and its place.
    void SetValue(std::string_view valueName, DWORD type, std::vector<BYTE> data);
    bool DeleteValue(std::string_view valueName);
};

class KeyTree {
public:
    RegistryKey& RootKey(Root root) { return roots_[static_cast<int>(root)]; }
    const RegistryKey& RootKey(Root root) const { return roots_[static_cast<int>(root)]; }
    // Null when any key on the path is missing.
    RegistryKey* Find(Root root, const std::vector<std::string>& path);
    // Creates the missing keys; *created tells whether the last one was new.
    RegistryKey* Create(Root root, const std::vector<std::string>& path, bool* created);

private:
    RegistryKey roots_[kRootCount];
};

const char* RootName(Root root);
bool RootFromName(std::string_view name, Root* root);

// Splits a backslash path, dropping empty segments. False for names a key cannot have.
bool SplitKeyPath(const char* path, std::vector<std::string>* segments);

}  // namespace registry
