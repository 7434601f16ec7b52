#include "system/disk.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr DWORD kSectorBytes = 512;

std::optional<std::string> LocalFolder(const char* root) {
    if (root == nullptr) return std::nullopt;
    return pcsystem::CurrentDriveTable().LocalPath(root);
}

// Copies text with its NUL; the length copied, or the size needed (with the NUL) when small.
UINT CopyOut(const std::string& text, char* buffer, UINT size) {
    if (buffer == nullptr || size <= text.size()) return static_cast<UINT>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<UINT>(text.size());
}

DWORD Clamp(unsigned long long value) {
    return value > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                     : static_cast<DWORD>(value);
}

const char* SpecialFolder(int csidl) {
    switch (csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY:
            return "C:\\Desktop";
        case CSIDL_PROGRAMS:
            return "C:\\.local\\share\\applications";
        case CSIDL_PERSONAL:
            return "C:\\Documents";
        case CSIDL_STARTUP:
            return "C:\\.config\\autostart";
        case CSIDL_INTERNET_CACHE:
            return "C:\\.cache";
        case CSIDL_WINDOWS:
            return "C:\\";
        case CSIDL_SYSTEM:
            return "C:\\System32";
        default:
            return nullptr;
    }
}

void MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

}  // namespace

BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters) {
    auto folder = LocalFolder(root);
    struct statvfs info {};
    if (!folder || ::statvfs(folder->c_str(), &info) != 0) return FALSE;
    unsigned long long clusterBytes = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    bool wholeSectors = clusterBytes >= kSectorBytes && clusterBytes % kSectorBytes == 0;
    if (sectorsPerCluster)
        *sectorsPerCluster = wholeSectors ? static_cast<DWORD>(clusterBytes / kSectorBytes) : 1;
    if (bytesPerSector)
        *bytesPerSector = wholeSectors ? kSectorBytes : static_cast<DWORD>(clusterBytes);
    if (freeClusters) *freeClusters = Clamp(info.f_bavail);
    if (totalClusters) *totalClusters = Clamp(info.f_blocks);
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(const char* folder, ULONGLONG* freeToCaller, ULONGLONG* total,
                        ULONGLONG* totalFree) {
    auto local = LocalFolder(folder);
    struct statvfs info {};
    if (!local || ::statvfs(local->c_str(), &info) != 0) return FALSE;
    ULONGLONG unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    if (freeToCaller) *freeToCaller = info.f_bavail * unit;
    if (total) *total = info.f_blocks * unit;
    if (totalFree) *totalFree = info.f_bfree * unit;
    return TRUE;
}

DWORD GetLogicalDrives() {
    DWORD mask = 0;
    for (const pcsystem::Drive& drive : pcsystem::CurrentDriveTable().Drives())
        mask |= 1u << (drive.letter - 'A');
    return mask;
}

UINT GetDriveType(const char* root) {
    if (root == nullptr || root[0] == '\0' || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    const pcsystem::Drive* drive = pcsystem::CurrentDriveTable().Find(root[0]);
    return drive != nullptr ? drive->kind : DRIVE_NO_ROOT_DIR;
}

UINT GetWindowsDirectory(char* buffer, UINT size) { return CopyOut("C:\\", buffer, size); }

UINT GetSystemDirectory(char* buffer, UINT size) { return CopyOut("C:\\System32", buffer, size); }

DWORD GetTempPath(DWORD size, char* buffer) { return CopyOut("C:\\Temp\\", buffer, size); }

BOOL SHGetSpecialFolderPath(void*, char* path, int csidl, BOOL create) {
    const char* folder = SpecialFolder(csidl);
    if (folder == nullptr || path == nullptr) return FALSE;
    std::strcpy(path, folder);
    if (create) {
        if (auto local = pcsystem::CurrentDriveTable().LocalPath(folder)) MakeFolders(*local);
    }
    return TRUE;
}
