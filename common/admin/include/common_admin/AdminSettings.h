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

// The folder a program's databases are under: `folder`, or the program's own when empty;
// without a trailing slash.
std::string ProgramFolderOr(const std::string& folder);

// Opens programFolder/Database/<file> with install.cfg's DatabasePassword and a client cursor,
// into a new connection held by `connection` (a held one is released first). A COM error of
// any step is raised to the caller.
void OpenFolderDatabase(_ConnectionPtr& connection, const std::string& programFolder,
                        const std::string& file);

// Closes a held connection of a database of the folder. A failure is only written to the error
// output under the program's name: at the end nothing is left to lose.
void CloseFolderDatabase(const _ConnectionPtr& connection, const char* program, const char* file);

// The pub title of the installation as the server takes it: install.cfg's PubTitle when set,
// else ServerSetting's, at most 33 GBK bytes.
std::string PubTitleOf(const std::string& programFolder);
