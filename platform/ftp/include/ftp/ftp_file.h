// A remote file opened for reading or writing in chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ftp {

class FtpConnection;

class FtpFile {
public:
    ~FtpFile();
    FtpFile(const FtpFile&) = delete;
    FtpFile& operator=(const FtpFile&) = delete;

    // Fills the buffer unless the end comes first; 0 at the end.
    std::size_t Read(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);
    // Room for a file of this many bytes, so that writing it in small blocks copies nothing twice.
    void Reserve(std::size_t bytes);
    // A file being written is stored now; false when the server did not take it.
    bool Close();
    std::uint64_t GetLength() const;

private:
    friend class FtpConnection;
    FtpFile(FtpConnection& connection, std::string remote, bool writing, std::string bytes);

    FtpConnection& connection_;
    std::string remote_;
    bool writing_;
    bool closed_ = false;
    std::string bytes_;
    std::size_t position_ = 0;
};

}  // namespace ftp
