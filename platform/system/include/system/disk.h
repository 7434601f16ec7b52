// Free space, drives and special folders in the shape of the Windows calls, over statvfs and
// the drive table. Paths come back in Windows form on the drive table.
#pragma once

#include "base/win_types.h"
#include "system/drive_table.h"

inline constexpr UINT MAX_PATH = 260;

// root: "C:\" (a drive) or a Windows-form folder on the drive table. A sector is 512 bytes; the
// product of the three first counts is the free space the customer may use.
BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters);
BOOL GetDiskFreeSpaceEx(const char* folder, ULONGLONG* freeToCaller, ULONGLONG* total,
                        ULONGLONG* totalFree);
DWORD GetLogicalDrives();  // bit 0 is A:
UINT GetDriveType(const char* root);

// "C:\": the root of the customer's drive. Length copied, or the size needed when too small.
UINT GetWindowsDirectory(char* buffer, UINT size);
UINT GetSystemDirectory(char* buffer, UINT size);  // "C:\System32"
DWORD GetTempPath(DWORD size, char* buffer);       // "C:\Temp\"

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PROGRAMS = 0x0002;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_STARTUP = 0x0007;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_DRIVES = 0x0011;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;
inline constexpr int CSIDL_INTERNET_CACHE = 0x0020;

// path holds MAX_PATH bytes. Desktop "C:\Desktop", programs (the start menu's, where the
// desktop entries live) "C:\.local\share\applications", documents "C:\Documents", start-up
// "C:\.config\autostart", browser cache "C:\.cache", Windows "C:\", system "C:\System32".
// My Computer has no path: FALSE. create: the folder is made when missing.
BOOL SHGetSpecialFolderPath(void* owner, char* path, int csidl, BOOL create);
