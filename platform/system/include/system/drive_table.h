// The drive letters of the customer's PC: which local folder each Windows drive stands for.
// C: is the customer's home, and the Windows folder is its root, so a Windows-form path the
// settings hold ("C:\Temp") has a meaning here.
//
// A path is matched component by component, ignoring ASCII case, against what is on disk; a
// symbolic link on the way is never followed, and ".." is refused, so a path can never leave
// its drive's folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/win_types.h"

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

namespace pcsystem {

struct Drive {
    char letter = 'C';   // upper case
    std::string folder;  // absolute local folder
    UINT kind = DRIVE_FIXED;
};

class DriveTable {
public:
    DriveTable() = default;
    explicit DriveTable(std::vector<Drive> drives);

    const std::vector<Drive>& Drives() const { return drives_; }
    const Drive* Find(char letter) const;

    // The local path of a Windows-form path ("C:\Temp\a.txt", "c:/temp"); none when its drive
    // is not in the table, when it goes through a symbolic link or names "..". A missing tail
    // is kept as written, so a file about to be created has a path too.
    std::optional<std::string> LocalPath(std::string_view windowsPath) const;

    // "fixed", "removable", "cdrom", "remote", "ramdisk"; DRIVE_UNKNOWN for anything else.
    static UINT KindOf(std::string_view name);

private:
    std::vector<Drive> drives_;
};

// The table the agent uses: the helper configuration's (NESTIVA_HELPER_CONFIG, else
// /etc/nestiva/helper.conf) until a test sets its own.
const DriveTable& CurrentDriveTable();
void SetDriveTable(std::optional<DriveTable> table);  // none: back to the configuration's

}  // namespace pcsystem
