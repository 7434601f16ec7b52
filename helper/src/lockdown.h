// The lock-down the helper enforces for the agent besides the disk guard: the kiosk browser's
// managed policy and the agent's auto-start.
#pragma once

#include <cstdint>
#include <string>

namespace nestiva_helper {

// Browser option bits of the agent's policy record (its second word).
inline constexpr std::uint32_t kNoBrowserOptions = 0x02;
inline constexpr std::uint32_t kNoSecurityLevelEdit = 0x04;
inline constexpr std::uint32_t kNoZoneSitesEdit = 0x08;
inline constexpr std::uint32_t kNoComponentInstall = 0x20;
inline constexpr std::uint32_t kNoDownloads = 0x40;

// Chromium's managed-policy JSON for the bits; "{}\n" for none. Keys in a fixed order, so the
// same bits always give the same bytes.
std::string BrowserPolicyJson(std::uint32_t browserOptions);

// Writes the file whole (a temporary file renamed over it), mode 0644: 0 or an errno value.
int WriteBrowserPolicy(const std::string& path, std::uint32_t browserOptions);

}  // namespace nestiva_helper
