// A pure-ftpd server on a loopback address of this process's own and a free high port, with one
// virtual user whose password is made up for the run. The user's files live under a fresh folder
// that goes with the server.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class FtpServer {
public:
    // Fails the test with a clear message when pure-ftpd is missing or does not come up. The
    // password is made up of passwordLength letters (an account of the system holds 10 at most).
    void Start(std::size_t passwordLength = 16);
    void Stop();
    // Ends the server and every session it serves at once, as a power cut would, in the middle
    // of whatever they were doing.
    void Kill();
    ~FtpServer() { Stop(); }

    // More options for pure-ftpd, set before Start (a bandwidth limit, say).
    std::vector<std::string> options;

    const std::string& Address() const { return address_; }
    unsigned Port() const { return port_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    // The login folder on disk, to look at what the server stored.
    const std::string& Home() const { return home_; }

private:
    std::string folder_;
    std::string address_;
    std::string home_;
    std::string user_ = "tester";
    std::string password_;
    std::string pidFile_;
    unsigned port_ = 0;
};
