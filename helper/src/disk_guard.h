// The disk guard: the agent's 514-byte filter carried out as mounts in the helper's own mount
// namespace, which customer programs inherit (the helper launches them); the agent, outside
// it, keeps seeing every file.
//
// (1) Each Windows-form entry ("D:*", "C:\GAMES\*", "*" for every drive) is mapped through the
//     drive table; each component matches every entry of that name ignoring ASCII case, and a
//     symbolic link is never followed (each step is an O_NOFOLLOW open of a folder).
// (2) Read-only: a recursive read-only bind mount of the folder; each writable sub-folder,
//     opened before, is bound back over itself read-write. Hidden: an empty read-only tmpfs
//     over the folder; each excluded folder inside it, opened before, is bound back visible.
//     Every mount is made through /proc/self/fd, never by a path that could be swapped.
// (3) Each filter lifts the guard's mounts and makes those its switches ask for; switches
//     0/0 leave none. Close lifts all. The targets are kept in the state folder, so a
//     restarted helper lifts what it made before mounting again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/drive_table.h"

namespace nestiva_helper {

inline constexpr std::uint32_t kGuardOpen = 0x84000004;
inline constexpr std::uint32_t kGuardFilter = 0x84000018;
inline constexpr std::uint32_t kGuardStart = 0x84000014;
inline constexpr std::uint32_t kGuardClose = 0;
inline constexpr std::size_t kFilterSize = 514;

class DiskGuard {
public:
    DiskGuard(pcsystem::DriveTable drives, std::string stateFolder);

    // 0 or an errno value.
    int Control(std::uint32_t code, const std::vector<std::uint8_t>& input);
    // Lifts what a helper before this one left (its state file).
    void Recover();
    std::size_t MountCount() const { return mounts_.size(); }

private:
    int Apply(const std::vector<std::uint8_t>& filter);
    void LiftAll();
    void Save() const;

    pcsystem::DriveTable drives_;
    std::string statePath_;
    std::vector<std::string> mounts_;  // targets in the order mounted
};

// The local folders an entry stands for (every case-insensitive match); empty when none.
std::vector<std::string> ResolveGuardEntry(const pcsystem::DriveTable& drives,
                                           const std::string& entry);

}  // namespace nestiva_helper
