// The libcurl side of a session: one easy handle, so the control connection stays open between
// the calls of one FtpConnection.
#pragma once

#include <string>

#include <curl/curl.h>

#include "ftp/ftp_connection.h"

namespace ftp {

struct FtpSession {
    explicit FtpSession(const FtpSettings& chosen);
    ~FtpSession();

    // The URL of a path relative to the login folder; false (with LastError) when the name has
    // no GBK form.
    bool Url(const std::string& remote, std::string& url);
    // Resets the handle to the options every call shares, for this URL.
    void Prepare(const std::string& url);
    // Performs the prepared call; on failure records what happened to `what`.
    bool Perform(const std::string& what);
    long ReplyCode();

    FtpSettings settings;
    CURL* curl = nullptr;
    CURLcode lastCode = CURLE_OK;
    std::string lastError;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace ftp
