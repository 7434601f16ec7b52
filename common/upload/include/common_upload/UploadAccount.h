// The chain's upload account as install.cfg and corvala.cfg of a program folder name it: host
// (install.cfg's UploadHost, optionally ":port"), account, space, and the password of the
// FileSetting record (empty when there is none). Ledgrane and Sendril log in with it.
#pragma once

#include <string>

#include "ftp/ftp_connection.h"

struct UploadAccount {
    std::string host;
    unsigned port = 21;
    std::string user;
    std::string password;
    int spaceKB = 0;

    static UploadAccount Read(const std::string& programFolder);
    // A login in active mode, as the upload server is always spoken to.
    ftp::FtpSettings Settings() const;
    // Wipes the password from memory when the account is released.
    ~UploadAccount();
};
