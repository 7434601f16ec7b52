// One logged-in FTP session, as the programs use it: active mode (PORT) unless the settings ask
// for passive, binary transfers, remote names given in UTF-8 and sent as their GBK bytes,
// relative to the login folder.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ftp {

class FtpFile;
struct FtpSession;

struct FtpSettings {
    std::string host;
    unsigned port = 21;
    std::string user;
    std::string password;
    bool passive = false;
    long connectTimeoutMs = 20000;  // a refused login is held by some servers for seconds
};

// A connection or login that failed, or a file that could not be opened.
class FtpError : public std::runtime_error {
public:
    FtpError(const std::string& message, int curlCode, long replyCode);
    int CurlCode() const { return curlCode_; }
    long ReplyCode() const { return replyCode_; }

private:
    int curlCode_;
    long replyCode_;
};

struct FtpEntry {
    std::string name;  // UTF-8
    std::uint64_t size = 0;
};

class FtpConnection {
public:
    // Logs in at once; throws FtpError when the server cannot be reached or refuses the login.
    explicit FtpConnection(const FtpSettings& settings);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // The local file is replaced only when the whole remote file has arrived.
    bool GetFile(const std::string& remote, const std::string& local, bool failIfExists = false);
    bool PutFile(const std::string& local, const std::string& remote);
    bool Remove(const std::string& remote);
    // The files of a remote folder ("" is the login folder) whose names match the Windows
    // pattern, matched here because servers glob differently. Names that are no GBK text
    // cannot be a name of this system and are left out. Throws FtpError when listing fails.
    std::vector<FtpEntry> List(const std::string& pattern, const std::string& folder = "");

    enum class Mode { Read, Write };
    // Read: the whole file is fetched at open (throws FtpError when it cannot be). Write: the
    // bytes are sent when the file is closed.
    std::unique_ptr<FtpFile> OpenFile(const std::string& remote, Mode mode);

    // What the last failing call reported, without the password.
    const std::string& LastError() const;

private:
    friend class FtpFile;
    std::unique_ptr<FtpSession> session_;
};

}  // namespace ftp
