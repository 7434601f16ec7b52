#include "ftp/ftp_file.h"

#include <algorithm>
#include <cstring>

#include "ftp/ftp_connection.h"
#include "ftp_session.h"

namespace ftp {
namespace {

struct UploadSource {
    const std::string* bytes;
    std::size_t sent = 0;
};

size_t ReadFromString(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<UploadSource*>(source);
    std::size_t left = upload->bytes->size() - upload->sent;
    std::size_t length = std::min(left, size * count);
    std::memcpy(buffer, upload->bytes->data() + upload->sent, length);
    upload->sent += length;
    return length;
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

void FtpFile::Write(const void* buffer, std::size_t count) {
    if (writing_ && !closed_) {
        bytes_.append(static_cast<const char*>(buffer), count);
    }
}

void FtpFile::Reserve(std::size_t bytes) {
    if (writing_ && !closed_) bytes_.reserve(bytes);
}

bool FtpFile::Close() {
    if (closed_) {
        return true;
    }
    closed_ = true;
    if (!writing_) {
        return true;
    }
    FtpSession& session = *connection_.session_;
    std::string url;
    if (!session.Url(remote_, url)) {
        return false;
    }
    UploadSource source{&bytes_};
    session.Prepare(url);
    curl_easy_setopt(session.curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(session.curl, CURLOPT_READFUNCTION, ReadFromString);
    curl_easy_setopt(session.curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(session.curl, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(bytes_.size()));
    return session.Perform("write " + remote_);
}

std::uint64_t FtpFile::GetLength() const { return bytes_.size(); }

}  // namespace ftp
