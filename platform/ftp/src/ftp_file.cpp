#include "ftp/ftp_file.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "ftp/ftp_connection.h"
#include "ftp_session.h"

namespace ftp {

// The transfer of a file being written: a thread of its own runs the STOR on the connection's
// handle and takes the written bytes from a small buffer, so writing and sending overlap.
struct FtpUpload {
    // Writes wait while this much is written and not yet taken.
    static constexpr std::size_t kAhead = 256 * 1024;

    std::mutex lock;
    std::condition_variable changed;
    std::string pending;  // written; its first `taken` bytes are sent
    std::size_t taken = 0;
    std::size_t wanted = 0;  // what the transfer waits for: a buffer of its own, at most kAhead
    bool ended = false;      // Close: nothing more comes
    bool over = false;       // the transfer is finished, whether it took everything or not
    bool stored = false;
    std::thread transfer;

    std::size_t Unsent() const { return pending.size() - taken; }
};

namespace {

size_t TakeWritten(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<FtpUpload*>(source);
    std::unique_lock<std::mutex> guard(upload->lock);
    // Whole buffers, not a block at a time: the writes come in a few hundred bytes each.
    upload->wanted = std::min(size * count, FtpUpload::kAhead);
    upload->changed.wait(guard,
                         [&] { return upload->Unsent() >= upload->wanted || upload->ended; });
    const std::size_t length = std::min(upload->Unsent(), size * count);
    std::memcpy(buffer, upload->pending.data() + upload->taken, length);
    upload->taken += length;
    if (upload->taken == upload->pending.size()) {
        upload->pending.clear();
        upload->taken = 0;
    }
    upload->changed.notify_all();
    return length;  // 0 once the file is closed and everything sent: the end of the file
}

}  // namespace

FtpFile::FtpFile(FtpConnection& connection, std::string remote, bool writing, std::string bytes)
    : connection_(connection),
      remote_(std::move(remote)),
      writing_(writing),
      bytes_(std::move(bytes)) {}

FtpFile::~FtpFile() { Close(); }

std::size_t FtpFile::Read(void* buffer, std::size_t count) {
    if (writing_ || closed_) {
        return 0;
    }
    std::size_t length = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, length);
    position_ += length;
    return length;
}

void FtpFile::BeginUpload() {
    upload_ = std::make_unique<FtpUpload>();
    FtpSession& session = *connection_.session_;
    std::string url;
    if (!session.Url(remote_, url)) {
        upload_->over = true;
        return;
    }
    session.Prepare(url);
    curl_easy_setopt(session.curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(session.curl, CURLOPT_READFUNCTION, TakeWritten);
    curl_easy_setopt(session.curl, CURLOPT_READDATA, upload_.get());
    FtpUpload* upload = upload_.get();
    upload->transfer = std::thread([&session, upload, what = "write " + remote_] {
        const bool stored = session.Perform(what);
        const std::lock_guard<std::mutex> guard(upload->lock);
        upload->stored = stored;
        upload->over = true;
        upload->changed.notify_all();
    });
}

void FtpFile::Write(const void* buffer, std::size_t count) {
    if (!writing_ || closed_) {
        return;
    }
    if (!upload_) BeginUpload();
    std::unique_lock<std::mutex> guard(upload_->lock);
    upload_->changed.wait(guard,
                          [&] { return upload_->Unsent() < FtpUpload::kAhead || upload_->over; });
    if (upload_->over) return;
    // What was sent is dropped from the front once it is as much as the buffer holds.
    if (upload_->taken >= FtpUpload::kAhead) {
        upload_->pending.erase(0, upload_->taken);
        upload_->taken = 0;
    }
    upload_->pending.append(static_cast<const char*>(buffer), count);
    written_ += count;
    if (upload_->Unsent() >= upload_->wanted) upload_->changed.notify_all();
}

bool FtpFile::Close() {
    if (closed_) {
        return true;
    }
    closed_ = true;
    if (!writing_) {
        return true;
    }
    if (!upload_) BeginUpload();
    {
        const std::lock_guard<std::mutex> guard(upload_->lock);
        upload_->ended = true;
        upload_->changed.notify_all();
    }
    if (upload_->transfer.joinable()) upload_->transfer.join();
    return upload_->stored;
}

std::uint64_t FtpFile::GetLength() const { return writing_ ? written_ : bytes_.size(); }

}  // namespace ftp
