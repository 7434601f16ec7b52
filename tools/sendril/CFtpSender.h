// Sendril's client of the chain's upload server: the current business data, the occupancy
// counts and the shift-data files of the cafe go into the account's login folder.
//
// (1) Every operation logs in anew (the last connection closed first); a refused login holds
//     none and the operation gives its failure value.
// (2) A shift-data file is deleted here only after the upload server took all of it: every
//     block written, the remote file's close confirmed and its listed size the local size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common_upload/UploadAccount.h"
#include "common_upload/UploadDialogs.h"

namespace ftp {
class FtpConnection;
}

class CFtpSender {
public:
    // Host, account and space from install.cfg, the password from corvala.cfg of the folder.
    explicit CFtpSender(std::string programFolder);
    virtual ~CFtpSender();
    CFtpSender(const CFtpSender&) = delete;
    CFtpSender& operator=(const CFtpSender&) = delete;

    // CurrentData.dat and UserCount.tmp of the folder under the pub title's names; 1 when the
    // login succeeded, whatever the puts gave.
    short SendCurrentData(const std::string& pubTitle);
    // Non-zero when the file was sent whole and deleted here (2).
    short SendFile(const std::string& path);
    // The sum of the sizes of the "*.mdb" files on the server; -1 without a connection.
    std::int32_t GetRemoteSize();

    int SpaceKB() const { return account_.spaceKB; }
    // The progress window of the last send, kept with its record of positions.
    const CTransferProgressDlg* LastProgress() const { return progress_.get(); }

private:
    bool Connect();

    std::string programFolder_;
    UploadAccount account_;
    std::string pubTitle_;
    std::unique_ptr<ftp::FtpConnection> connection_;
    std::unique_ptr<CTransferProgressDlg> progress_;
};
