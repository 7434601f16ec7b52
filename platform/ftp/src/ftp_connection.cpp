/*
 * Runs FTP transfers for one login over one libcurl handle kept in FtpSession. An operation turns
 * the remote name into a URL with Url, calls Prepare to reset the handle and set the common
 * options, adds its own options, and runs Perform, which records the error code and text. The
 * order matters because Prepare drops options set before it. The live connection outlasts that
 * reset, so later operations can reuse the login. The handle serves one transfer at a time, and an
 * FtpFile being written uses it too.
 */
#include "ftp/ftp_connection.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "ftp/ftp_file.h"
#include "ftp/windows_pattern.h"
#include "ftp_listing.h"
#include "ftp_session.h"
#include "text/gbk.h"

namespace ftp {
namespace {

// libcurl's global setup must be done before the first handle is made; call_once makes a second
// thread wait until it has finished.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Works on raw GBK bytes and leaves '/' as the folder separator. A blank becomes %20 and the byte
// 0xD6 becomes %D6, since 0xD6 >> 4 is 13, the 'D' in hex. The unsigned type keeps bytes from 0x80
// up from giving a negative index.
std::string PercentEncoded(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char byte : bytes) {
        bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                     (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                     byte == '~' || byte == '/';
        if (plain) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

// Returning anything but the full amount would make libcurl abort the transfer.
size_t AppendToString(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

FtpError::FtpError(const std::string& message, int curlCode, long replyCode)
    : std::runtime_error(message), curlCode_(curlCode), replyCode_(replyCode) {}

FtpSession::FtpSession(const FtpSettings& chosen) : settings(chosen) {
    InitialiseCurlOnce();
    curl = curl_easy_init();
}

FtpSession::~FtpSession() {
    if (curl != nullptr) {
        curl_easy_cleanup(curl);
    }
}

bool FtpSession::Url(const std::string& remote, std::string& url) {
    std::optional<std::string> gbk = text::TryGbkFromUtf8(remote);
    if (!gbk) {
        lastCode = CURLE_URL_MALFORMAT;
        lastError = "the remote name \"" + remote + "\" has no GBK form";
        return false;
    }
    std::string path = *gbk;
    // libcurl takes a second slash after the host as the server's root, so leading slashes go, to
    // keep the path relative to the login folder: "/in/a" becomes "in/a".
    while (!path.empty() && path.front() == '/') {
        path.erase(path.begin());
    }
    url =
        "ftp://" + settings.host + ":" + std::to_string(settings.port) + "/" + PercentEncoded(path);
    return true;
}

void FtpSession::Prepare(const std::string& url) {
    // Clears options such as UPLOAD, NOBODY or CUSTOMREQUEST left by the last operation, which
    // would otherwise change this one.
    curl_easy_reset(curl);
    errorBuffer[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // An upload runs on a thread of its own, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this pointer and not a copy, so the buffer must live as long as the handle
    // uses it.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    // In active mode the server connects back for the data; this limits the wait for it.
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, settings.connectTimeoutMs);
    // A stalled transfer ends instead of holding the desk forever.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    if (!settings.passive) {
        // PORT with the address of the control connection, as the desk's FTP client always did.
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);
    }
}

// The text joins the operation, libcurl's error, and its detail and the server's reply when there
// are any. Success leaves lastError as it was, so it tells something only after a failure.
bool FtpSession::Perform(const std::string& what) {
    lastCode = curl_easy_perform(curl);
    if (lastCode == CURLE_OK) {
        return true;
    }
    lastError = what + ": " + curl_easy_strerror(lastCode);
    if (errorBuffer[0] != '\0') {
        lastError += std::string(" (") + errorBuffer + ")";
    }
    long reply = ReplyCode();
    if (reply != 0) {
        lastError += ", server reply " + std::to_string(reply);
    }
    return false;
}

long FtpSession::ReplyCode() {
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    return reply;
}

FtpConnection::FtpConnection(const FtpSettings& settings)
    : session_(std::make_unique<FtpSession>(settings)) {
    if (session_->curl == nullptr) {
        throw FtpError("FTP: no transfer handle", CURLE_FAILED_INIT, 0);
    }
    std::string url;
    session_->Url("", url);
    session_->Prepare(url);
    // Without a body no file or listing is transferred, so this request just connects and logs in.
    curl_easy_setopt(session_->curl, CURLOPT_NOBODY, 1L);
    if (!session_->Perform("log in to " + settings.host + " as " + settings.user)) {
        throw FtpError(session_->lastError, session_->lastCode, session_->ReplyCode());
    }
}

FtpConnection::~FtpConnection() = default;

bool FtpConnection::GetFile(const std::string& remote, const std::string& local,
                            bool failIfExists) {
    std::error_code error;
    if (failIfExists && std::filesystem::exists(local, error)) {
        session_->lastError = "get " + remote + ": " + local + " exists";
        return false;
    }
    std::string url;
    if (!session_->Url(remote, url)) {
        return false;
    }
    std::string partial = local + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        session_->lastError = "get " + remote + ": cannot write " + partial;
        return false;
    }
    session_->Prepare(url);
    // After the reset libcurl's default writer is in force, which passes the data to fwrite on
    // this FILE.
    curl_easy_setopt(session_->curl, CURLOPT_WRITEDATA, file);
    bool done = session_->Perform("get " + remote);
    // fclose stands first so that it runs after a failed transfer too. Its own failure counts,
    // since the last buffered bytes may be written there.
    done = std::fclose(file) == 0 && done;
    if (done) {
        std::filesystem::rename(partial, local, error);
        if (error) {
            session_->lastError = "get " + remote + ": " + error.message();
            done = false;
        }
    }
    if (!done) {
        std::filesystem::remove(partial, error);
    }
    return done;
}

bool FtpConnection::PutFile(const std::string& local, const std::string& remote) {
    std::string url;
    if (!session_->Url(remote, url)) {
        return false;
    }
    std::error_code error;
    // file_size also fails for a folder, which fopen alone could open for reading.
    auto size = std::filesystem::file_size(local, error);
    std::FILE* file = error ? nullptr : std::fopen(local.c_str(), "rb");
    if (file == nullptr) {
        session_->lastError = "put " + remote + ": cannot read " + local;
        return false;
    }
    session_->Prepare(url);
    curl_easy_setopt(session_->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(session_->curl, CURLOPT_READDATA, file);
    curl_easy_setopt(session_->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    bool done = session_->Perform("put " + remote);
    std::fclose(file);
    return done;
}

bool FtpConnection::Remove(const std::string& remote) {
    std::optional<std::string> gbk = text::TryGbkFromUtf8(remote);
    std::string root;
    if (!gbk || !session_->Url("", root)) {
        session_->lastError = "delete: the remote name \"" + remote + "\" has no GBK form";
        return false;
    }
    // Quoted commands run before any change of folder, so the path is the login-relative one.
    std::string command = "DELE " + *gbk;
    // The name goes out as plain GBK bytes: a quoted command is not a URL and is not
    // percent-decoded.
    curl_slist* commands = curl_slist_append(nullptr, command.c_str());
    session_->Prepare(root);
    curl_easy_setopt(session_->curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(session_->curl, CURLOPT_QUOTE, commands);
    bool done = session_->Perform("delete " + remote);
    // The handle holds the list by pointer, so it must let go before the list is freed.
    curl_easy_setopt(session_->curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    return done;
}

std::vector<FtpEntry> FtpConnection::List(const std::string& pattern, const std::string& folder) {
    std::string url;
    if (!session_->Url(folder, url)) {
        throw FtpError(session_->lastError, session_->lastCode, 0);
    }
    // The final slash makes libcurl list the folder instead of fetching a file of that name. The
    // login folder's URL already ends in one.
    if (url.back() != '/') {
        url += '/';
    }
    std::string listing;
    session_->Prepare(url);
    curl_easy_setopt(session_->curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(session_->curl, CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(session_->curl, CURLOPT_WRITEDATA, &listing);
    std::vector<ListedFile> files;
    // Any failure of MLSD leads to the second attempt, and if that fails too, its error is the one
    // thrown.
    if (session_->Perform("list " + folder)) {
        files = ParseMlsd(listing);
    } else {
        // Servers without MLSD still give the Unix form of LIST.
        listing.clear();
        // Prepare also takes back the MLSD request, so libcurl sends its default LIST.
        session_->Prepare(url);
        curl_easy_setopt(session_->curl, CURLOPT_WRITEFUNCTION, AppendToString);
        curl_easy_setopt(session_->curl, CURLOPT_WRITEDATA, &listing);
        if (!session_->Perform("list " + folder)) {
            throw FtpError(session_->lastError, session_->lastCode, session_->ReplyCode());
        }
        files = ParseUnixList(listing);
    }
    std::vector<FtpEntry> entries;
    for (const ListedFile& file : files) {
        std::optional<std::string> name = text::TryUtf8FromGbk(file.gbkName);
        if (name && MatchesWindowsPattern(*name, pattern)) {
            entries.push_back({*name, file.size});
        }
    }
    return entries;
}

std::unique_ptr<FtpFile> FtpConnection::OpenFile(const std::string& remote, Mode mode) {
    if (mode == Mode::Write) {
        // Nothing is sent yet: the name is converted and the transfer started at the first Write
        // or at Close. The file keeps a reference to this connection, which must outlive it.
        return std::unique_ptr<FtpFile>(new FtpFile(*this, remote, true, {}));
    }
    std::string url;
    if (!session_->Url(remote, url)) {
        throw FtpError(session_->lastError, session_->lastCode, 0);
    }
    std::string bytes;
    session_->Prepare(url);
    curl_easy_setopt(session_->curl, CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(session_->curl, CURLOPT_WRITEDATA, &bytes);
    if (!session_->Perform("open " + remote)) {
        throw FtpError(session_->lastError, session_->lastCode, session_->ReplyCode());
    }
    return std::unique_ptr<FtpFile>(new FtpFile(*this, remote, false, std::move(bytes)));
}

const std::string& FtpConnection::LastError() const { return session_->lastError; }

}  // namespace ftp
