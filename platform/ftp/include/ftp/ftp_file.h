// A remote file opened for reading or writing in chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ftp {

class FtpConnection;
struct FtpUpload;

class FtpFile {
public:
    ~FtpFile();
    FtpFile(const FtpFile&) = delete;
    FtpFile& operator=(const FtpFile&) = delete;

    // Fills the buffer unless the end comes first; 0 at the end.
    std::size_t Read(void* buffer, std::size_t count);
    // A file being written goes to the server as it is written (the first write starts the
    // transfer; its connection is busy with it until Close). A write waits while the server
    // is behind, and once the transfer has failed it is dropped.
    void Write(const void* buffer, std::size_t count);
    // A file being written is complete now; false when the server did not take all of it.
    bool Close();
    std::uint64_t GetLength() const;

private:
    friend class FtpConnection;
    FtpFile(FtpConnection& connection, std::string remote, bool writing, std::string bytes);
    void BeginUpload();

    FtpConnection& connection_;
    std::string remote_;
    bool writing_;
    bool closed_ = false;
    std::string bytes_;
    std::size_t position_ = 0;
    std::uint64_t written_ = 0;
    std::unique_ptr<FtpUpload> upload_;
};

}  // namespace ftp
