// The layout map's own settings, Diagram.cfg in its program folder (a GBK private profile).
#pragma once

#include <optional>
#include <string>

#include "MachineLayoutRecord.h"

namespace diagram_cfg {

struct Background {
    std::string Path;  // at most 255 GBK bytes
    int Width = 0;
    int Height = 0;  // stored under the key "Hight"
};

Background ReadBackground(const std::string& cfg);
bool WriteBackground(const std::string& cfg, const Background& background);

// [IPAddr] IPAddr, at most 16 characters; empty: no server.
std::string ReadServerAddress(const std::string& cfg);
bool WriteServerAddress(const std::string& cfg, const std::string& address);
// [IPAddr] LocalIPAddr: the one address the state receiver listens on; empty: all of them.
std::string ReadLocalAddress(const std::string& cfg);

// [RefreshCyc] Time, in minutes; 2 when missing.
int ReadRefreshMinutes(const std::string& cfg);
bool WriteRefreshMinutes(const std::string& cfg, int minutes);

// [MachineDefault] Settings: none when missing or damaged.
std::optional<MachineDefault> ReadMachineDefault(const std::string& cfg);
bool WriteMachineDefault(const std::string& cfg, const MachineDefault& settings);

}  // namespace diagram_cfg
