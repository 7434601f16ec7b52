#include "policy/DiskGuard.h"

#include <algorithm>
#include <cstring>

#include "profile/private_profile.h"
#include "system/disk.h"
#include "system/recorded_calls.h"
#include "text/gbk.h"

namespace {

DiskGuardFilter filter{};
HANDLE device = nullptr;
std::size_t systemFoldersLength = 0;

std::string TextOfSlot(std::size_t offset) {
    std::size_t size = 0;
    while (size < 128 && filter[offset + size] != 0) ++size;
    return std::string(reinterpret_cast<const char*>(filter.data() + offset), size);
}

void StoreSlot(std::size_t offset, const std::string& text) {
    std::memcpy(filter.data() + offset, text.data(), std::min<std::size_t>(text.size(), 128));
}

// The value as the file holds it (GBK), at most 127 bytes.
std::string FilterValue(const char* key, const std::string& fallbackGbk,
                        const std::string& settingsPath) {
    const std::string utf8Fallback = text::Utf8FromGbk(fallbackGbk);
    return text::GbkFromUtf8(
        GetPrivateProfileString("Filter", key, utf8Fallback.c_str(), 128, settingsPath.c_str()));
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return DiskGuardUpper(text.substr(0, prefix.size())) == DiskGuardUpper(prefix);
}

int CompareIgnoringCase(const std::string& a, const std::string& b) {
    const std::string ua = DiskGuardUpper(a), ub = DiskGuardUpper(b);
    return ua < ub ? -1 : ua > ub ? 1 : 0;
}

void InsertMarked(std::vector<std::string>& list, const std::string& text, char mark) {
    std::string entry;
    for (char c : text + ";") {
        if (c != ';') {
            entry += c;
            continue;
        }
        if (!entry.empty()) {
            const std::string marked = std::string(1, mark) + entry;
            auto at = std::upper_bound(list.begin(), list.end(), marked,
                                       [](const std::string& a, const std::string& b) {
                                           return CompareIgnoringCase(a.substr(1), b.substr(1)) < 0;
                                       });
            list.insert(at, marked);
        }
        entry.clear();
    }
}

bool Send(std::uint32_t code, bool withFilter) {
    if (device == nullptr || device == INVALID_HANDLE_VALUE) return false;
    DWORD returned = 0;
    return DeviceIoControl(device, code, withFilter ? filter.data() : nullptr,
                           withFilter ? static_cast<DWORD>(filter.size()) : 0, nullptr, 0,
                           &returned, nullptr) != FALSE;
}

}  // namespace

std::string DiskGuardUpper(const std::string& gbk) {
    std::string upper = gbk;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto byte = static_cast<unsigned char>(upper[i]);
        if (text::IsGbkLeadByte(byte) && i + 1 < upper.size()) {
            ++i;  // the trail byte may be an ASCII letter's value
        } else if (byte >= 'a' && byte <= 'z') {
            upper[i] = static_cast<char>(byte - 32);
        }
    }
    return upper;
}

std::string DiskGuardCut(const std::string& list) {
    if (list.size() <= 128) return list;
    std::string cut = list.substr(0, 128);
    const std::size_t star = cut.rfind('*');
    return star == std::string::npos ? std::string() : cut.substr(0, star + 1);
}

std::string DiskGuardSystemFolders() {
    char windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectory(windows, sizeof windows);
    if (length == 0 || length >= 127) return {};
    char temp[MAX_PATH] = {}, personal[MAX_PATH] = {}, desktop[MAX_PATH] = {};
    GetTempPath(sizeof temp, temp);
    SHGetSpecialFolderPath(nullptr, personal, CSIDL_PERSONAL, FALSE);
    SHGetSpecialFolderPath(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE);
    const std::string windowsFolder = windows;
    std::string text;
    auto add = [&](const std::string& folder) {
        if (folder.empty()) return;
        std::string entry = folder;
        if (entry.back() == '\\') {
            entry.back() = '*';
        } else {
            entry += '*';
        }
        if (!text.empty()) text += ';';
        text += entry;
    };
    add(windowsFolder);
    for (const char* folder : {temp, personal, desktop})
        if (!StartsWithIgnoringCase(folder, windowsFolder)) add(folder);
    auto gbk = text::TryGbkFromUtf8(text);
    if (!gbk || gbk->size() >= 128) return {};
    return DiskGuardUpper(*gbk);
}

const DiskGuardFilter& DiskGuardCurrentFilter() { return filter; }

bool DiskGuardBuildFilter(const std::string& settingsPath) {
    const std::string folders = DiskGuardSystemFolders();
    filter.fill(0);
    systemFoldersLength = folders.size();
    const std::string exclude = FilterValue("HideExclude", folders, settingsPath);
    StoreSlot(128,
              DiskGuardUpper(DiskGuardCut(exclude != folders ? folders + ";" + exclude : folders)));
    StoreSlot(0, DiskGuardUpper(DiskGuardCut(FilterValue("HideInclude", "", settingsPath))));
    StoreSlot(256, DiskGuardUpper(DiskGuardCut(FilterValue("ReadInclude", "", settingsPath))));
    StoreSlot(384, DiskGuardUpper(DiskGuardCut(FilterValue("ReadExclude", "", settingsPath))));
    filter[513] = static_cast<std::uint8_t>(
        GetPrivateProfileInt("Filter", "ReadOnly", 0, settingsPath.c_str()));
    filter[512] =
        static_cast<std::uint8_t>(GetPrivateProfileInt("Filter", "Hide", 0, settingsPath.c_str()));
    return true;
}

bool DiskGuardOpen(const std::string& settingsPath) {
    if (!DiskGuardBuildFilter(settingsPath)) return false;
    if (device == nullptr || device == INVALID_HANDLE_VALUE)
        device = CreateFile("\\\\.\\NESTIVA.VXD", 0, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OVERLAPPED, nullptr);
    if (device == nullptr || device == INVALID_HANDLE_VALUE) {
        device = nullptr;
        return false;
    }
    return Send(kDiskGuardOpenCode, false) && Send(kDiskGuardFilterCode, true) &&
           Send(kDiskGuardStartCode, false);
}

void DiskGuardClose() {
    if (device != nullptr && device != INVALID_HANDLE_VALUE) CloseHandle(device);
    device = nullptr;
}

bool DiskGuardReload(const std::string& settingsPath) {
    if (!DiskGuardBuildFilter(settingsPath)) {
        DiskGuardClose();
        return false;
    }
    return Send(kDiskGuardFilterCode, true);
}

bool DiskGuardSetSwitches(int hide, int readOnly) {
    if (filter[512] == 0 && filter[513] == 0) return false;
    filter[512] = static_cast<std::uint8_t>(hide);
    filter[513] = static_cast<std::uint8_t>(readOnly);
    return Send(kDiskGuardFilterCode, true);
}

std::vector<std::string> DiskGuardHiddenList() {
    std::vector<std::string> list;
    InsertMarked(list, TextOfSlot(0), 'h');
    const std::string second = TextOfSlot(128);
    std::string user =
        second.size() > systemFoldersLength ? second.substr(systemFoldersLength) : "";
    if (!user.empty() && user.front() == ';') user.erase(0, 1);
    InsertMarked(list, user, 'H');
    return list;
}

std::vector<std::string> DiskGuardReadOnlyList() {
    std::vector<std::string> list;
    InsertMarked(list, TextOfSlot(256), 'h');
    InsertMarked(list, TextOfSlot(384), 'H');
    return list;
}
