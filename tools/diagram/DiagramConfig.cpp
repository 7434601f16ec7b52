#include "DiagramConfig.h"

#include <array>

#include "profile/private_profile.h"

namespace diagram_cfg {

Background ReadBackground(const std::string& cfg) {
    Background background;
    background.Path = GetPrivateProfileString("BackGround", "Path", "", 256, cfg.c_str());
    background.Width = GetPrivateProfileInt("BackGround", "Width", 0, cfg.c_str());
    background.Height = GetPrivateProfileInt("BackGround", "Hight", 0, cfg.c_str());
    return background;
}

bool WriteBackground(const std::string& cfg, const Background& background) {
    return WritePrivateProfileString("BackGround", "Path", background.Path.c_str(), cfg.c_str()) &&
           WritePrivateProfileString("BackGround", "Width",
                                     std::to_string(background.Width).c_str(), cfg.c_str()) &&
           WritePrivateProfileString("BackGround", "Hight",
                                     std::to_string(background.Height).c_str(), cfg.c_str());
}

std::string ReadServerAddress(const std::string& cfg) {
    return GetPrivateProfileString("IPAddr", "IPAddr", "", 17, cfg.c_str());
}

bool WriteServerAddress(const std::string& cfg, const std::string& address) {
    return WritePrivateProfileString("IPAddr", "IPAddr", address.c_str(), cfg.c_str());
}

std::string ReadLocalAddress(const std::string& cfg) {
    return GetPrivateProfileString("IPAddr", "LocalIPAddr", "", 17, cfg.c_str());
}

int ReadRefreshMinutes(const std::string& cfg) {
    return GetPrivateProfileInt("RefreshCyc", "Time", 2, cfg.c_str());
}

bool WriteRefreshMinutes(const std::string& cfg, int minutes) {
    return WritePrivateProfileString("RefreshCyc", "Time", std::to_string(minutes).c_str(),
                                     cfg.c_str());
}

std::optional<MachineDefault> ReadMachineDefault(const std::string& cfg) {
    std::array<char, MachineDefault::kSize> bytes{};
    if (!GetPrivateProfileStruct("MachineDefault", "Settings", bytes.data(), bytes.size(),
                                 cfg.c_str()))
        return std::nullopt;
    return MachineDefault::FromBytes(bytes.data());
}

bool WriteMachineDefault(const std::string& cfg, const MachineDefault& settings) {
    const auto bytes = settings.ToBytes();
    return WritePrivateProfileStruct("MachineDefault", "Settings", bytes.data(), bytes.size(),
                                     cfg.c_str());
}

}  // namespace diagram_cfg
