/*
 * Fetches, lists and deletes files on the upload server, with a fresh connection for each public
 * operation. Download, FetchCurrentData and FetchUserCounts end in Receive, which copies one open
 * remote file in chunks and decides whether it arrived whole. Receive steps the progress window,
 * so OpenProgress has to run before it. Download writes to a side file and renames it; the two
 * fetches share FetchAll, which writes under the final name and then deletes the remote file.
 */
#include "CFtpReceiver.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ftp/ftp_connection.h"
#include "ftp/ftp_file.h"
#include "ui/modal_driver.h"

namespace {

// This is also the end-of-file test: Receive takes a read shorter than this as the last one.
constexpr std::size_t kChunk = 255;

void SayConnectionFailed() {
    ui::MessageBoxRequest box;
    box.text = "连接失败！";
    box.caption = " 错误";
    box.style = MB_OK | MB_ICONSTOP;
    ui::ModalDriver::Current().ShowMessageBox(box);
}

// Cuts at the last dot, so "a.b.mdb" gives "a.b"; a name without a dot comes back whole.
std::string Title(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The occupancy file's day as the history copy is named: "%Y年%m月%d日" in local time.
std::string DayOf(const std::string& digits) {
    const std::time_t moment = static_cast<std::time_t>(std::atoll(digits.c_str()));
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y年%m月%d日", &local);
    return text;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive prefix
    // The unsigned type matters: bytes of 0x80 and above, as in UTF-8 Chinese names, would be
    // negative in a signed char and fail the test against 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

CFtpReceiver::CFtpReceiver(std::string programFolder)
    : account_(UploadAccount::Read(programFolder)) {}

// Defined here because the header only forward-declares FtpConnection, and unique_ptr needs the
// complete type to delete it.
CFtpReceiver::~CFtpReceiver() { connection_.reset(); }

bool CFtpReceiver::Connect(bool sayFailure) {
    // Dropping the old connection before the attempt leaves connection_ null when the login fails,
    // so no caller goes on with an earlier session.
    connection_.reset();
    try {
        connection_ = std::make_unique<ftp::FtpConnection>(account_.Settings());
        return true;
    } catch (const ftp::FtpError&) {
        // The error text stays here: it may name the account, and the operator learns enough.
        if (sayFailure) SayConnectionFailed();
        return false;
    }
}

CTransferProgressDlg& CFtpReceiver::OpenProgress() {
    progress_ = std::make_unique<CTransferProgressDlg>("正在接收数据，请等待...");
    progress_->Create();
    return *progress_;
}

void CFtpReceiver::CloseProgress() {
    if (progress_) progress_->SendMessage(WM_CLOSE);
}

// Needs a progress window from OpenProgress. The size argument sets only the range of the bar;
// completeness is judged by the length that the open remote file reports.
bool CFtpReceiver::Receive(ftp::FtpFile& remote, std::uint64_t size, const std::string& localPath) {
    std::ofstream local(localPath, std::ios::binary | std::ios::trunc);
    if (!local) return false;
    // The range counts full chunks while the loop steps once per read: 1000 bytes give a range of
    // 3 but four steps, for reads of 255, 255, 255 and 235 bytes.
    progress_->Start(static_cast<short>(size / kChunk));
    std::uint64_t written = 0;
    bool writeFailed = false;
    while (true) {
        progress_->Step();
        char chunk[kChunk + 1] = {};
        const std::size_t got = remote.Read(chunk, kChunk);
        local.write(chunk, static_cast<std::streamsize>(got));
        if (!local) {
            writeFailed = true;
            break;
        }
        written += got;
        // A full chunk may have more behind it, so a file of exactly 510 bytes takes a third read,
        // which returns 0 and ends the loop.
        if (got < kChunk) break;
    }
    // Closing flushes the stream's buffer, so a write error that appears only now still sets the
    // stream's state before the check below.
    local.close();
    if (writeFailed || !local || written != remote.GetLength()) {
        std::error_code ignored;
        std::filesystem::remove(localPath, ignored);
        std::cerr << "ledgrane: " << localPath << " did not arrive whole (" << written << " of "
                  << remote.GetLength() << " bytes)\n";
        return false;
    }
    return true;
}

// Returns 1 only after the rename succeeded. On the failure paths the side file is removed and an
// existing file at localPath keeps its contents.
short CFtpReceiver::Download(const std::string& remoteName, const std::string& localPath) {
    if (!Connect(true)) return 0;
    std::uint64_t size = 0;
    try {
        for (const auto& entry : connection_->List(remoteName))
            if (entry.name == remoteName) size = entry.size;
    } catch (const ftp::FtpError&) {
        // Not listed: the range stays 0 and the file is still asked for.
    }
    // The bytes go beside the target, which is replaced only by a whole file (3).
    const std::string partial = localPath + ".part";
    {
        // Tries the target folder before the remote file is opened, so an unwritable folder ends
        // the download before a progress window appears. The inner block closes the probe before
        // Receive opens the same path again.
        std::ofstream probe(partial, std::ios::binary | std::ios::trunc);
        if (!probe) return 0;
    }
    std::unique_ptr<ftp::FtpFile> remote;
    try {
        remote = connection_->OpenFile(remoteName, ftp::FtpConnection::Mode::Read);
    } catch (const ftp::FtpError&) {
        std::filesystem::remove(partial);
        return 0;
    }
    OpenProgress();
    const bool whole = Receive(*remote, size, partial);
    remote->Close();
    CloseProgress();
    // Receive has already removed the side file here, so there is nothing left to clean up.
    if (!whole) return 0;
    std::error_code error;
    // Both names are in the same folder, so the finished file takes the target's place without its
    // bytes being copied again.
    std::filesystem::rename(partial, localPath, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return 0;
    }
    return 1;
}

// Appends to the list without clearing it. An entry "a.mdb" of 1200 bytes becomes "a#1200". A
// failed connection gives 0 without a message box, unlike Download.
short CFtpReceiver::ListShiftFiles(std::vector<std::string>& list) {
    if (!Connect(false)) return 0;
    try {
        for (const auto& entry : connection_->List("*.mdb")) {
            if (!IsPlainFileName(entry.name)) continue;
            char length[32];
            std::snprintf(length, sizeof length, "#%d", static_cast<int>(entry.size));
            list.push_back(Title(entry.name) + length);
        }
    } catch (const ftp::FtpError&) {
        return 0;
    }
    return 1;
}

short CFtpReceiver::RemoveFile(const std::string& remoteName) {
    if (!Connect(false)) return 0;
    return connection_->Remove(remoteName) ? 1 : 0;
}

// The caller must have connected successfully, since connection_ is used without a check. A file
// that fails to open or arrive is skipped and the loop goes on, so the count can be lower than the
// number of names listed.
short CFtpReceiver::FetchAll(
    const std::string& pattern, const std::string& folder,
    const std::function<void(const std::string&, const std::string&)>& onFetched) {
    // The names are collected first, so the listing is finished before the same connection opens
    // and deletes files. If the listing fails, the result is 0, the same as when nothing matched.
    std::vector<std::string> names;
    try {
        for (const auto& entry : connection_->List(pattern)) names.push_back(entry.name);
    } catch (const ftp::FtpError&) {
    }
    OpenProgress();
    short count = 0;
    for (const auto& name : names) {
        if (!IsPlainFileName(name)) {
            std::cerr << "ledgrane: \"" << name << "\" on the upload server is no plain file name"
                      << " and stays there\n";
            continue;
        }
        std::unique_ptr<ftp::FtpFile> remote;
        try {
            remote = connection_->OpenFile(name, ftp::FtpConnection::Mode::Read);
        } catch (const ftp::FtpError&) {
            continue;
        }
        const std::string local = folder + "/" + name;
        const bool whole = Receive(*remote, remote->GetLength(), local);
        // The transfer is ended before the same connection is asked to delete the file.
        remote->Close();
        if (!whole) continue;  // stays on the server for the next fetch (2)
        if (onFetched) onFetched(name, local);
        connection_->Remove(name);
        ++count;
    }
    CloseProgress();
    return count;
}

short CFtpReceiver::FetchCurrentData(const std::string& folder) {
    if (!Connect(true)) return 0;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // The empty function means no extra step per file; FetchAll tests for it before calling.
    return FetchAll("*_CurrentData.dat", folder, {});
}

short CFtpReceiver::FetchUserCounts(const std::string& currentFolder,
                                    const std::string& historyFolder) {
    if (!Connect(true)) return 0;
    std::error_code ignored;
    std::filesystem::create_directories(currentFolder, ignored);
    std::filesystem::create_directories(historyFolder, ignored);
    return FetchAll(
        "*_*.tmp", currentFolder, [&](const std::string& name, const std::string& local) {
            // Splits the name at its first underscore and first dot: "A_86400.tmp" gives the title
            // "A" and the digits "86400", and with UTC as local time the copy is named
            // "A_1970年01月02日.tmp". A name lacking either mark gets no history copy, yet is still
            // fetched and counted.
            const auto underscore = name.find('_');
            const auto dot = name.find('.');
            if (underscore == std::string::npos || dot == std::string::npos) return;
            const std::string title = name.substr(0, underscore);
            const std::string digits = dot > underscore
                                           ? name.substr(underscore + 1, dot - underscore - 1)
                                           : std::string();
            const std::string copy = historyFolder + "/" + title + "_" + DayOf(digits) + ".tmp";
            std::error_code error;
            // Fetches of the same title and day lead to the same copy name, so overwriting keeps
            // one history file per day, holding the latest data.
            std::filesystem::copy_file(local, copy,
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error)
                std::cerr << "ledgrane: no history copy " << copy << ": " << error.message()
                          << "\n";
        });
}
