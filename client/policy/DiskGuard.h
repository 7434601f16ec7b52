// The disk protection: the [Filter] rules of nestiva.cfg made into the 514-byte filter and
// handed to the disk guard's device (the helper carries it out as mounts in the customer's
// mount namespace).
//
// (1) The filter's texts are GBK, as the settings file holds them; only ASCII letters are
//     upper-cased, so no trail byte of a Chinese character changes.
// (2) A list longer than its 128-byte slot is cut to 128 bytes and then after its last "*",
//     so no entry is cut in the middle; one of exactly 128 bytes fills the slot without a NUL.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kDiskGuardFilterSize = 514;
inline constexpr std::uint32_t kDiskGuardOpenCode = 0x84000004;
inline constexpr std::uint32_t kDiskGuardFilterCode = 0x84000018;
inline constexpr std::uint32_t kDiskGuardStartCode = 0x84000014;

using DiskGuardFilter = std::array<std::uint8_t, kDiskGuardFilterSize>;

// ASCII letters upper-cased; the second byte of a GBK character left as it is.
std::string DiskGuardUpper(const std::string& gbk);
// The slot rule of (2).
std::string DiskGuardCut(const std::string& list);
// The protected folders' entries ("C:*"), GBK and upper case; empty when they do not fit.
std::string DiskGuardSystemFolders();

// The agent's one filter, its device handle and the length of the protected-folders text.
const DiskGuardFilter& DiskGuardCurrentFilter();
bool DiskGuardBuildFilter(const std::string& settingsPath);
bool DiskGuardOpen(const std::string& settingsPath);
void DiskGuardClose();
bool DiskGuardReload(const std::string& settingsPath);
bool DiskGuardSetSwitches(int hide, int readOnly);

// The page's entry lists: a mark ("h" the slot's own entries, "H" the exceptions) and the
// entry, in ascending case-insensitive order (an equal entry after the one already there).
std::vector<std::string> DiskGuardHiddenList();
std::vector<std::string> DiskGuardReadOnlyList();
