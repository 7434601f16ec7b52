#include "common_settings/InstallSettings.h"

#include "profile/private_profile.h"

std::string InstallSettings::PathIn(const std::string& programFolder) {
    return programFolder + "/install.cfg";
}

InstallSettings InstallSettings::Read(const std::string& programFolder) {
    const std::string file = PathIn(programFolder);
    InstallSettings s;
    // 255 GBK bytes each, more than any slot these values end in.
    s.DatabasePassword =
        GetPrivateProfileString("Install", "DatabasePassword", "", 256, file.c_str());
    s.PubTitle = GetPrivateProfileString("Install", "PubTitle", "", 256, file.c_str());
    s.ClientPubTitle = GetPrivateProfileString("Install", "ClientPubTitle", "", 256, file.c_str());
    s.TimeServers = GetPrivateProfileString("Install", "TimeServers", "", 1024, file.c_str());
    s.SupportPage = GetPrivateProfileString("Install", "SupportPage", "", 1024, file.c_str());
    s.TimeDateApplet = GetPrivateProfileString("Install", "TimeDateApplet", "", 1024, file.c_str());
    s.UploadHost = GetPrivateProfileString("Install", "UploadHost", "", 256, file.c_str());
    s.UploadUser = GetPrivateProfileString("Install", "UploadUser", "", 256, file.c_str());
    s.UploadSpaceKB = GetPrivateProfileInt("Install", "UploadSpaceKB", 0, file.c_str());
    return s;
}

void InstallSettings::Clear() {
    // Overwrite before release so the password does not linger in freed memory.
    for (auto& c : DatabasePassword) const_cast<volatile char&>(c) = 0;
    DatabasePassword.clear();
    PubTitle.clear();
    ClientPubTitle.clear();
    TimeDateApplet.clear();
    TimeServers.clear();
    SupportPage.clear();
    UploadHost.clear();
    UploadUser.clear();
    UploadSpaceKB = 0;
}
