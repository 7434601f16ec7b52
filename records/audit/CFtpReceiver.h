// Ledgrane's client of the chain's upload server: the shift-data files, the current-data
// snapshots and the occupancy files that the cafes' Sendril put there.
//
// (1) Every operation opens a connection of its own (the held one closed first); a failed login
//     holds none, and the next operation tries again.
// (2) A remote file is deleted only after all of its bytes were written to the local file; a
//     file that arrived in part stays on the server and leaves no local file behind.
// (3) A download replaces its local file only once the whole file arrived.
// (4) Only a plain file name from the server becomes a local path; other names stay there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common_upload/UploadAccount.h"
#include "common_upload/UploadDialogs.h"

namespace ftp {
class FtpConnection;
class FtpFile;
}  // namespace ftp

class CFtpReceiver {
public:
    // Host and account from the installation's settings; the password from the corvala.cfg of
    // the program folder, read once.
    explicit CFtpReceiver(std::string programFolder);
    virtual ~CFtpReceiver();
    CFtpReceiver(const CFtpReceiver&) = delete;
    CFtpReceiver& operator=(const CFtpReceiver&) = delete;

    // 1 done, 0 failed.
    short Download(const std::string& remoteName, const std::string& localPath);
    // Appends "title#length" for every "*.mdb" of the server; 0 without a connection.
    short ListShiftFiles(std::vector<std::string>& list);
    short RemoveFile(const std::string& remoteName);
    // The count of files fetched and deleted on the server.
    short FetchCurrentData(const std::string& folder);
    short FetchUserCounts(const std::string& currentFolder, const std::string& historyFolder);

    // The progress window of the last transfer, kept with its record of positions after its
    // window closed.
    const CTransferProgressDlg* LastProgress() const { return progress_.get(); }

private:
    bool Connect(bool sayFailure);
    CTransferProgressDlg& OpenProgress();
    void CloseProgress();
    // Receives the open remote file into localPath in 255-byte chunks under the progress bar;
    // false, leaving no file at localPath, unless all `size` bytes were written (2).
    bool Receive(ftp::FtpFile& remote, std::uint64_t size, const std::string& localPath);
    // Fetches every listed match of pattern into folder; onFetched runs for each received file
    // before it is deleted on the server.
    short FetchAll(
        const std::string& pattern, const std::string& folder,
        const std::function<void(const std::string& name, const std::string& local)>& onFetched);

    UploadAccount account_;
    std::unique_ptr<ftp::FtpConnection> connection_;
    std::unique_ptr<CTransferProgressDlg> progress_;
};

// A name from the server that can stand as a file name in a local folder (4).
bool IsPlainFileName(const std::string& name);
