#include "CFtpSender.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "clock/clock.h"
#include "ftp/ftp_connection.h"
#include "ftp/ftp_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlock = 255;

// 00:00:00 of today in local time, daylight saving as the system decides it.
std::time_t TodaysMidnight() {
    const std::time_t now = timekeeping::Now();
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

CFtpSender::CFtpSender(std::string programFolder)
    : programFolder_(std::move(programFolder)), account_(UploadAccount::Read(programFolder_)) {}

CFtpSender::~CFtpSender() { connection_.reset(); }

bool CFtpSender::Connect() {
    connection_.reset();
    try {
        connection_ = std::make_unique<ftp::FtpConnection>(account_.Settings());
        return true;
    } catch (const ftp::FtpError&) {
        return false;
    }
}

short CFtpSender::SendCurrentData(const std::string& pubTitle) {
    pubTitle_ = pubTitle;
    const std::string current = programFolder_ + "/CurrentData.dat";
    const std::string counts = programFolder_ + "/UserCount.tmp";
    const std::string currentName = pubTitle + "_CurrentData.dat";
    const std::string countsName = pubTitle + "_" + std::to_string(TodaysMidnight()) + ".tmp";
    if (!Connect()) return 0;
    // A failed put goes unnoticed: the next run ten minutes on sends newer files.
    connection_->PutFile(current, currentName);
    connection_->PutFile(counts, countsName);
    return 1;
}

short CFtpSender::SendFile(const std::string& path) {
    if (!Connect()) return 0;
    char placeholderName[64];
    std::snprintf(placeholderName, sizeof placeholderName, "%lld%d.dat",
                  static_cast<long long>(timekeeping::Now()), std::rand());
    const std::string placeholder = placeholderName;  // in the working folder
    {
        std::ofstream empty(placeholder, std::ios::binary | std::ios::trunc);
        if (!empty) return 0;
    }
    std::ifstream local(path, std::ios::binary);
    if (!local) return 0;
    const std::string remoteName = fs::path(path).filename().string();
    if (!connection_->PutFile(placeholder, remoteName)) return 0;
    std::error_code ignored;
    fs::remove(placeholder, ignored);

    std::unique_ptr<ftp::FtpFile> remote;
    try {
        remote = connection_->OpenFile(remoteName, ftp::FtpConnection::Mode::Write);
    } catch (const ftp::FtpError&) {
        return 0;
    }
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    progress_ = std::make_unique<CTransferProgressDlg>("正在保存数据...");
    progress_->Create();
    progress_->Start(static_cast<short>((sizeError ? 0 : size) / kBlock));
    std::uintmax_t sent = 0;
    while (true) {
        progress_->Step();
        char block[kBlock] = {};
        local.read(block, kBlock);
        const auto got = static_cast<std::size_t>(local.gcount());
        if (got > 0) remote->Write(block, got);
        sent += got;
        if (got < kBlock) break;
    }
    const bool readWhole = !local.bad() && !sizeError && sent == size;
    local.close();
    const bool stored = remote->Close();
    progress_->PostMessage(WM_CLOSE);
    // The server's own word on the size, before the only copy here goes (2).
    bool confirmed = false;
    if (readWhole && stored) {
        try {
            for (const auto& entry : connection_->List(remoteName))
                if (entry.name == remoteName && entry.size == size) confirmed = true;
        } catch (const ftp::FtpError&) {
        }
    }
    if (!confirmed) {
        std::cerr << "Sendril: " << path << " did not reach the upload server whole; it is kept\n";
        return 0;
    }
    fs::remove(path, ignored);
    return 1;
}

std::int32_t CFtpSender::GetRemoteSize() {
    if (!Connect()) return -1;
    std::int64_t total = 0;
    try {
        for (const auto& entry : connection_->List("*.mdb"))
            total += static_cast<std::int64_t>(entry.size);
    } catch (const ftp::FtpError&) {
    }
    return static_cast<std::int32_t>(total);
}
