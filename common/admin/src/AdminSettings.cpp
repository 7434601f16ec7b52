#include "common_admin/AdminSettings.h"

#include <algorithm>
#include <iostream>

#include "com/activation.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/InstallSettings.h"
#include "common_settings/ServerSetting.h"
#include "shell/program_folder.h"
#include "text/gbk.h"

namespace {

ServerSettingRecord ServerSettingIn(const std::string& cfgPath) {
    return CorvalaConfig(cfgPath)
        .ReadRecord<ServerSettingRecord>("ServerSetting", "ServerSetting")
        .value_or(ServerSettingRecord{});
}

}  // namespace

std::string AdminPasswordOf(const std::string& cfgPath) {
    return ServerSettingIn(cfgPath).AdminPswd;
}

std::string OwnerPasswordOf(const std::string& cfgPath) {
    return ServerSettingIn(cfgPath).OwnerPswd;
}

std::string PubTitleOf(const std::string& programFolder) {
    const std::string title = InstallSettings::Read(programFolder).PubTitle;
    if (!title.empty()) {
        // The server cuts it to its record's slot: every program stamps the same title.
        const auto gbk = text::TryGbkFromUtf8(title);
        return gbk ? text::Utf8FromGbk(text::CutGbk(*gbk, 33)) : title;
    }
    return ServerSettingIn(programFolder + "/corvala.cfg").PubTitle;
}

std::string ProgramFolderOr(const std::string& folder) {
    std::string path = folder.empty() ? shell::ProgramFolder() : folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void CloseFolderDatabase(const _ConnectionPtr& connection, const char* program, const char* file) {
    if (!connection) return;
    try {
        connection.Close();
    } catch (const com::ComError& error) {
        std::cerr << program << ": closing " << file << " failed (0x" << std::hex
                  << static_cast<unsigned long>(error.Error()) << std::dec << ")\n";
    }
}

void OpenFolderDatabase(_ConnectionPtr& connection, const std::string& programFolder,
                        const std::string& file) {
    connection.Reset();
    const HRESULT hr = com::CreateInstance(CLSID_Connection, connection);
    if (FAILED(hr)) com::RaiseError(hr, IID__Connection);
    InstallSettings install = InstallSettings::Read(programFolder);
    std::string text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + programFolder +
                       "/Database/" + file +
                       ";Jet OLEDB:Database Password=" + install.DatabasePassword;
    install.Clear();
    // The text holds the password: wiped on every way out.
    struct Wipe {
        std::string& text;
        ~Wipe() { std::fill(text.begin(), text.end(), '\0'); }
    } wipe{text};
    connection.PutConnectionString(text);
    connection.PutCursorLocation(adUseClient);
    connection.Open("", "", "", -1);
}
