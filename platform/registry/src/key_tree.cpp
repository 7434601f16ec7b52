/*
 * Finds, adds and removes keys and values in the in-memory registry. Subkeys sit in a map under
 * their folded names, while values form a list that is searched in order. KeyTree walks a path
 * from a root one segment at a time through the subkey methods, and SplitKeyPath makes such
 * segments from text.
 */
#include "key_tree.h"

namespace registry {

std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

RegistryKey* RegistryKey::FindSubkey(std::string_view subkey) const {
    auto found = subkeys.find(FoldCase(subkey));
    return found == subkeys.end() ? nullptr : found->second.get();
}

RegistryKey* RegistryKey::AddSubkey(std::string_view subkey, bool* created) {
    // Indexing inserts an empty slot for an unknown name, so a null slot means a new key. After
    // "Software", adding "SOFTWARE" finds the same slot, reports false and keeps the first
    // spelling.
    auto& slot = subkeys[FoldCase(subkey)];
    *created = !slot;
    if (!slot) {
        slot = std::make_unique<RegistryKey>();
        slot->name = std::string(subkey);
    }
    return slot.get();
}

// The pointer leads into the values vector, so adding or deleting a value can invalidate it.
RegistryValue* RegistryKey::FindValue(std::string_view valueName) {
    std::string folded = FoldCase(valueName);
    for (auto& value : values)
        if (FoldCase(value.name) == folded) return &value;
    return nullptr;
}

const RegistryValue* RegistryKey::FindValue(std::string_view valueName) const {
    return const_cast<RegistryKey*>(this)->FindValue(valueName);
}

void RegistryKey::SetValue(std::string_view valueName, DWORD type, std::vector<BYTE> data) {
    RegistryValue* value = FindValue(valueName);
    if (!value) {
        values.push_back({std::string(valueName), type, {}});
        value = &values.back();
    }
    value->type = type;
    value->data = std::move(data);
}

bool RegistryKey::DeleteValue(std::string_view valueName) {
    std::string folded = FoldCase(valueName);
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (FoldCase(it->name) == folded) {
            // Erasing invalidates the iterator, hence the return at once; the remaining values
            // keep their order.
            values.erase(it);
            return true;
        }
    }
    return false;
}

RegistryKey* KeyTree::Find(Root root, const std::vector<std::string>& path) {
    RegistryKey* key = &RootKey(root);
    for (const auto& segment : path) {
        key = key->FindSubkey(segment);
        if (!key) return nullptr;
    }
    return key;
}

RegistryKey* KeyTree::Create(Root root, const std::vector<std::string>& path, bool* created) {
    RegistryKey* key = &RootKey(root);
    *created = false;
    // AddSubkey overwrites *created at each step, so the last segment decides: with A present and
    // B missing, A\B gives true. An empty path returns the root with false.
    for (const auto& segment : path) key = key->AddSubkey(segment, created);
    return key;
}

namespace {
// Indexed by the Root value, so the order must match that enum.
constexpr const char* kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
}

const char* RootName(Root root) { return kRootNames[static_cast<int>(root)]; }

bool RootFromName(std::string_view name, Root* root) {
    for (int i = 0; i < kRootCount; ++i) {
        // Unlike subkey names, root names must match in exact case.
        if (name == kRootNames[i]) {
            *root = static_cast<Root>(i);
            return true;
        }
    }
    return false;
}

bool SplitKeyPath(const char* path, std::vector<std::string>* segments) {
    segments->clear();
    // A null path names the starting key itself, as an empty one does.
    if (!path) return true;
    std::string segment;
    for (const char* p = path;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!segment.empty()) segments->push_back(std::move(segment));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // segment.
            segment.clear();
            if (*p == '\0') break;
            continue;
        }
        // Control characters would break the one-line-per-key file.
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f) return false;
        segment += *p;
    }
    return true;
}

}  // namespace registry
