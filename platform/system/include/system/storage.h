// Drives and folders of the customer's PC in their Windows form (C: is the customer's home),
// and the cleaning of the customer's temporary folders.
#pragma once

#include <memory>
#include <string>

#include "base/win_types.h"

inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_PROGRAMS = 0x0002;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;

BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters);
// The folder's Windows-form path, without a trailing "\".
BOOL SHGetSpecialFolderPath(void* owner, char* path, int folder, BOOL create);

namespace system_facade {

// The customer's folders that may be emptied; the helper knows where they are.
enum class FolderKind { TemporaryFiles = 1, BrowserCache = 2 };

class StorageBackEnd {
public:
    virtual ~StorageBackEnd() = default;
    virtual BOOL GetDiskFreeSpace(const std::string& root, DWORD* sectorsPerCluster,
                                  DWORD* bytesPerSector, DWORD* freeClusters,
                                  DWORD* totalClusters) = 0;
    virtual bool SpecialFolderPath(int folder, std::string* path) = 0;
    // Deletes the folder's contents and keeps the folder; 0 or an errno value.
    virtual int EmptyFolder(FolderKind kind) = 0;
};

void SetStorageBackEnd(std::shared_ptr<StorageBackEnd> backEnd);

int EmptyFolder(FolderKind kind);

}  // namespace system_facade
