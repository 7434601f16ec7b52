// The settings of the installation that do not belong in corvala.cfg: install.cfg in the program
// folder, section [Install], written once by scripts/install.sh, owner-only. The database
// password is read here by every program of the system and never logged or shown.
#pragma once

#include <string>

struct InstallSettings {
    std::string DatabasePassword;  // empty: the databases have no password
    std::string PubTitle;          // when not empty, it overrides ServerSetting's pub title
    std::string ClientPubTitle;    // starts the pub title of a default ClientSetting
    std::string TimeDateApplet;    // the date and time page the clock lock moves aside
    std::string TimeServers;       // the server's RFC 868 servers, comma-separated; empty: default
    std::string SupportPage;       // the address the desk's support command opens
    // The chain's upload server: a host name or address, optionally ":port"; the account on it
    // and the account's space in kilobytes. Empty (0) when the cafe uploads nothing.
    std::string UploadHost;
    std::string UploadUser;
    int UploadSpaceKB = 0;

    // A missing file or key reads as empty.
    static InstallSettings Read(const std::string& programFolder);
    static std::string PathIn(const std::string& programFolder);

    // Wipes the password from memory when the values are released.
    void Clear();
    ~InstallSettings() { Clear(); }
};
