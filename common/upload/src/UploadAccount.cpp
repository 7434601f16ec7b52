#include "common_upload/UploadAccount.h"

#include <cstdlib>

#include "common_settings/InstallSettings.h"
#include "common_upload/FileSetting.h"

UploadAccount UploadAccount::Read(const std::string& programFolder) {
    const InstallSettings settings = InstallSettings::Read(programFolder);
    UploadAccount account;
    const std::string& setting = settings.UploadHost;
    const auto colon = setting.rfind(':');
    account.host = colon == std::string::npos ? setting : setting.substr(0, colon);
    if (colon != std::string::npos) {
        const int value = std::atoi(setting.c_str() + colon + 1);
        if (value > 0 && value < 65536) account.port = static_cast<unsigned>(value);
    }
    account.user = settings.UploadUser;
    account.spaceKB = settings.UploadSpaceKB;
    account.password = ReadUploadPassword(programFolder + "/corvala.cfg").value_or("");
    return account;
}

ftp::FtpSettings UploadAccount::Settings() const {
    ftp::FtpSettings settings;
    settings.host = host;
    settings.port = port;
    settings.user = user;
    settings.password = password;
    settings.passive = false;
    return settings;
}

UploadAccount::~UploadAccount() {
    for (auto& c : password) const_cast<volatile char&>(c) = 0;
}
