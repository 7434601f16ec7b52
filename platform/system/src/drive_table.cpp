#include "system/drive_table.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>

#include "system/helper_configuration.h"

namespace pcsystem {
namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The name on disk in folder that matches name: the exact one first, else one ignoring case.
std::optional<std::string> MatchEntry(const std::string& folder, const std::string& name) {
    struct stat info {};
    if (::lstat((folder + "/" + name).c_str(), &info) == 0) return name;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = ::readdir(directory)) {
        if (SameIgnoringAsciiCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(directory);
    return found;
}

std::mutex tableMutex;
std::optional<DriveTable> testTable;

}  // namespace

DriveTable::DriveTable(std::vector<Drive> drives) : drives_(std::move(drives)) {}

const Drive* DriveTable::Find(char letter) const {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (const Drive& drive : drives_)
        if (drive.letter == letter) return &drive;
    return nullptr;
}

UINT DriveTable::KindOf(std::string_view name) {
    if (name == "fixed") return DRIVE_FIXED;
    if (name == "removable") return DRIVE_REMOVABLE;
    if (name == "cdrom") return DRIVE_CDROM;
    if (name == "remote") return DRIVE_REMOTE;
    if (name == "ramdisk") return DRIVE_RAMDISK;
    return DRIVE_UNKNOWN;
}

std::optional<std::string> DriveTable::LocalPath(std::string_view windowsPath) const {
    if (windowsPath.size() < 2 || windowsPath[1] != ':') return std::nullopt;
    const Drive* drive = Find(windowsPath[0]);
    if (drive == nullptr) return std::nullopt;
    std::string local = drive->folder;
    while (local.size() > 1 && local.back() == '/') local.pop_back();
    bool onDisk = true;
    std::size_t position = 2;
    while (position <= windowsPath.size()) {
        std::size_t end = windowsPath.find_first_of("\\/", position);
        if (end == std::string_view::npos) end = windowsPath.size();
        std::string component(windowsPath.substr(position, end - position));
        position = end + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") return std::nullopt;
        if (onDisk) {
            if (auto match = MatchEntry(local, component)) {
                component = *match;
            } else {
                onDisk = false;
            }
        }
        local += (local == "/" ? "" : "/") + component;
        struct stat info {};
        if (onDisk && ::lstat(local.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return std::nullopt;
    }
    return local;
}

const DriveTable& CurrentDriveTable() {
    std::lock_guard lock(tableMutex);
    if (testTable) return *testTable;
    static const DriveTable configured = [] {
        std::string error;
        auto configuration = LoadHelperConfiguration(DefaultHelperConfigurationPath(), error);
        return configuration ? configuration->drives : DriveTable{};
    }();
    return configured;
}

void SetDriveTable(std::optional<DriveTable> table) {
    std::lock_guard lock(tableMutex);
    testTable = std::move(table);
}

}  // namespace pcsystem
