/*
 * Runs a real pure-ftpd for the tests. Start builds a temporary folder with a home and a one-user
 * password database, launches the server in the background and waits until its port accepts
 * connections. From then on the pid file is the only link to the process: Stop ends it politely
 * through that pid, while Kill first hunts down its sessions in /proc. Both finish by deleting the
 * folder, and an empty folder_ marks that there is nothing to stop.
 */
#include "ftp_server_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <crypt.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr unsigned kNobody = 65534;

// Waits for the program and returns its exit status, or -1 when it could not be started or was
// ended by a signal. The name is looked up in PATH.
int Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ProgramOnPath(const std::string& name) {
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin"}) {
        if (access((std::string(folder) + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// 127.(pid>>8).(pid&255).21: a free port probed here is nobody else's to take meanwhile.
std::uint32_t OwnLoopback() {
    const auto pid = static_cast<std::uint32_t>(getpid());
    // For example, process 4660 (0x1234) gets 127.18.52.21.
    return 127u << 24 | ((pid >> 8) & 255u) << 16 | (pid & 255u) << 8 | 21u;
}

sockaddr_in Loopback(unsigned port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(OwnLoopback());
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// Binding to port 0 makes the kernel pick a free port, and getsockname tells which. Closing the
// probe frees the number for the server to bind.
unsigned FreePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// Makes a real connection and drops it at once; it succeeds only while something listens on the
// port.
bool Accepting(unsigned port) {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    bool up = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return up;
}

std::string MadeUpText(std::size_t length) {
    // Look-alikes such as l, I, O, 0 and 1 are left out. No character is ':' or '$', so the text
    // fits into the salt and the colon-separated password line.
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device random;
    std::string made;
    for (std::size_t i = 0; i < length; ++i) {
        // The - 1 leaves out the literal's terminating zero.
        made += letters[random() % (sizeof letters - 1)];
    }
    return made;
}

}  // namespace

void FtpServer::Start(std::size_t passwordLength) {
    ASSERT_TRUE(ProgramOnPath("pure-ftpd") && ProgramOnPath("pure-pw"))
        << "pure-ftpd is not installed; scripts/install-deps.sh installs it";
    char pattern[] = "/tmp/nestiva-ftp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Set right after the folder exists, so Stop can clean up even when a later step of Start
    // fails.
    folder_ = pattern;
    home_ = folder_ + "/home/" + user_;
    std::filesystem::create_directories(home_);
    // The password line below gives the virtual user this same uid and gid, so the user must own
    // the home folder to store files in it.
    ASSERT_EQ(chown(home_.c_str(), kNobody, kNobody), 0);
    // mkdtemp creates the folder for its owner alone; other users need to pass through it to reach
    // the home folder.
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);

    // A SHA-512 crypt hash: pure-pw's own default hash makes every login take seconds.
    password_ = MadeUpText(passwordLength);
    std::string salt = "$6$" + MadeUpText(16) + "$";
    crypt_data data{};
    const char* hash = crypt_r(password_.c_str(), salt.c_str(), &data);
    ASSERT_NE(hash, nullptr);
    {
        // The scope closes the stream, so the file is complete when pure-pw reads it.
        std::ofstream passwd(folder_ + "/passwd");
        passwd << user_ << ":" << hash << ":" << kNobody << ":" << kNobody << "::" << home_
               << "/./::::::::::::\n";
    }
    ASSERT_EQ(Run({"pure-pw", "mkdb", folder_ + "/passwd.pdb", "-f", folder_ + "/passwd"}), 0);

    const std::uint32_t own = OwnLoopback();
    address_ = "127." + std::to_string(own >> 16 & 255u) + "." + std::to_string(own >> 8 & 255u) +
               "." + std::to_string(own & 255u);
    port_ = FreePort();
    pidFile_ = folder_ + "/pure-ftpd.pid";
    std::vector<std::string> command = {"pure-ftpd",
                                        "-S",
                                        address_ + "," + std::to_string(port_),
                                        "-P",
                                        address_,
                                        "-l",
                                        "puredb:" + folder_ + "/passwd.pdb",
                                        "-E",
                                        "-A",
                                        "-H",
                                        "-f",
                                        "none",
                                        "-g",
                                        pidFile_,
                                        "-B"};
    command.insert(command.end(), options.begin(), options.end());
    // With -B the server detaches, so Run returns after the launch. A status of 0 does not yet
    // mean that the port is open, hence the polling below.
    ASSERT_EQ(Run(command), 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Accepting(port_)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "pure-ftpd did not come up";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void FtpServer::Kill() {
    std::ifstream pidText(pidFile_);
    pid_t server = 0;
    if (!(pidText >> server) || server <= 0) return;
    // The sessions are the server's children.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The program name stands in parentheses and may itself hold spaces or ')', so the fields
        // are counted from the last one. "12 (a b) S 7" leaves "S 7": state S, parent 7.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == server)
            kill(static_cast<pid_t>(std::stoi(entry.path().filename().string())), SIGKILL);
    }
    // The server goes last: once it is dead its sessions get another parent, and the comparison
    // above would no longer find them.
    kill(server, SIGKILL);
    // Nobody may collect it here (it is no child of ours): a gone server is one that listens no
    // more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Accepting(port_) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // With the pid file gone, Stop skips its signal and only deletes the folder.
    std::filesystem::remove(pidFile_, error);
    Stop();
}

void FtpServer::Stop() {
    if (folder_.empty()) {
        return;
    }
    std::ifstream pidText(pidFile_);
    pid_t pid = 0;
    if (pidText >> pid && pid > 0 && kill(pid, SIGTERM) == 0) {
        // It removes its own pid file on the way out; let it go before the folder goes.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // Signal 0 delivers nothing; it only asks whether the process still exists.
        while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::error_code error;
    // A file appearing during the deletion can make a pass fail, so up to three are made. Errors
    // go into the error code rather than an exception, because the destructor also runs this.
    for (int attempt = 0; attempt < 3 && std::filesystem::exists(folder_, error); ++attempt) {
        std::filesystem::remove_all(folder_, error);
    }
    folder_.clear();
}
