#include "DeskConfig.h"

#include "common_settings/InstallSettings.h"
#include "profile/private_profile.h"

namespace desk_cfg {

std::string PathIn(const std::string& programFolder) { return programFolder + "/Desk.cfg"; }

std::string ReadServerAddress(const std::string& cfgPath) {
    return GetPrivateProfileString("IPAddr", "IPAddr", "", 17, cfgPath.c_str());
}

bool WriteServerAddress(const std::string& cfgPath, const std::string& address) {
    return WritePrivateProfileString("IPAddr", "IPAddr", address.c_str(), cfgPath.c_str());
}

std::string ReadMonitorAddress(const std::string& cfgPath) {
    return GetPrivateProfileString("GASoft", "IPAddr", "", 16, cfgPath.c_str());
}

bool WriteMonitorAddress(const std::string& cfgPath, const std::string& address) {
    return WritePrivateProfileString("GASoft", "IPAddr", address.c_str(), cfgPath.c_str());
}

std::string ReadCashierAddress(const std::string& programFolder) {
    return GetPrivateProfileString("Install", "CashierAddress", "", 64,
                                   InstallSettings::PathIn(programFolder).c_str());
}

}  // namespace desk_cfg
