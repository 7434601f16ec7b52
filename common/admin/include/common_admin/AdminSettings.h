// The settings of the server's folder an administrative program reads at start: the passwords
// of corvala.cfg's ServerSetting record, and its own database under Database/ opened with the
// installation's password.
#pragma once

#include <string>

#include "ADODBPtr.h"

// The administrator's (byte 107) and the owner's (byte 118) password. An unreadable record
// gives the file's default, the empty password.
std::string AdminPasswordOf(const std::string& cfgPath);
std::string OwnerPasswordOf(const std::string& cfgPath);

// The pub title of this installation, as the server stamps its records with it: install.cfg's
// PubTitle, else the one of corvala.cfg's ServerSetting record; at most 33 GBK bytes and 30
// characters, the width of the records' column.
std::string InstallationPubTitleOf(const std::string& programFolder);

// Opens programFolder/Database/<file> with install.cfg's DatabasePassword and a client cursor,
// into a new connection held by `connection` (a held one is released first). A COM error of
// any step is raised to the caller.
void OpenFolderDatabase(_ConnectionPtr& connection, const std::string& programFolder,
                        const std::string& file);
