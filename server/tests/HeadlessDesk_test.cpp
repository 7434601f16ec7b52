// ./run.sh as the README gives it, on a machine without a display, into a folder whose path has
// a space: the desk runs on an X display of its own with openbox and is served by x11vnc on the
// loopback address only; a viewer needs the password run.sh shows once. A small RFB client of
// the test's own plays the viewer: it is refused without the password, sees the desk with it
// (headless_desk.png: the first start's duty reminder, framed and captioned), and types a
// Chinese principal's name as keysyms into the duty dialog, which stores it.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/des.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common_settings/ClientSetting.h"
#include "common_testing/Loopback.h"
#include "profile/private_profile.h"
#include "system_testing/x_server.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

int FreeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The listening TCP sockets of a process group, as "address:port" from the kernel's tables.
std::vector<std::string> ListeningAddresses(pid_t group) {
    std::set<std::string> inodes;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::getpgid(std::stoi(name)) != group) continue;
        std::error_code error;
        for (const auto& fd : fs::directory_iterator(entry.path() / "fd", error)) {
            const std::string target = fs::read_symlink(fd.path(), error).string();
            if (target.rfind("socket:[", 0) == 0)
                inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    std::vector<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(ReadFile(table));
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            if (state != "0A" || inodes.count(inode) == 0) continue;
            const std::string hex = local.substr(0, local.find(':'));
            const int port = std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
            std::string shown;
            if (hex.size() == 8) {
                in_addr address{};
                address.s_addr = static_cast<in_addr_t>(std::stoul(hex, nullptr, 16));
                shown = inet_ntoa(address);
            } else {
                shown = hex == "00000000000000000000000001000000" ? "::1" : "[" + hex + "]";
            }
            addresses.push_back(shown + ":" + std::to_string(port));
        }
    }
    return addresses;
}

bool Loopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address.rfind("::1:", 0) == 0;
}

// A viewer that speaks just enough RFB 3.8: the handshake, VNC authentication, one full frame,
// and key events.
class RfbViewer {
public:
    explicit RfbViewer(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{10, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RfbViewer() { ::close(socket_); }

    // The security types the server offers; empty when the greeting failed.
    std::vector<int> Greet() {
        std::string version;
        if (!connected_ || !Read(12, version) || version.rfind("RFB 003.", 0) != 0) return {};
        Send("RFB 003.008\n");
        std::string count, types;
        if (!Read(1, count) || count[0] == 0 || !Read(static_cast<unsigned char>(count[0]), types))
            return {};
        return std::vector<int>(types.begin(), types.end());
    }
    // Picks a security type and answers VNC authentication's challenge with `password`; true
    // when the server accepts.
    bool Authenticate(int type, const std::string& password) {
        Send(std::string(1, static_cast<char>(type)));
        if (type == 2) {
            std::string challenge;
            if (!Read(16, challenge)) return false;
            Send(VncResponse(challenge, password));
        }
        std::string result;
        return Read(4, result) && result == std::string(4, '\0');
    }
    // ClientInit (shared) and ServerInit: the desktop's size.
    QSize Initialise() {
        Send(std::string(1, '\1'));
        std::string init, name;
        if (!Read(24, init)) return {};
        const auto u16 = [&](int at) {
            return (static_cast<unsigned char>(init[at]) << 8) |
                   static_cast<unsigned char>(init[at + 1]);
        };
        size_ = QSize(u16(0), u16(2));
        const uint32_t nameLength = ntohl(*reinterpret_cast<const uint32_t*>(init.data() + 20));
        Read(nameLength, name);
        // 32 bits a pixel, true colour, little-endian, red at bit 16: QImage's RGB32 as it is.
        std::string format = {0, 0, 0, 0, 32, 24, 0, 1, 0, -1, 0, -1, 0, -1, 16, 8, 0, 0, 0, 0};
        Send(format);
        Send(std::string{2, 0, 0, 1, 0, 0, 0, 0});  // Raw encoding only
        return size_;
    }
    // One whole frame, asked for at once.
    QImage Frame() {
        QImage image(size_, QImage::Format_RGB32);
        image.fill(Qt::black);
        std::string request = {3, 0, 0, 0, 0, 0};
        request += static_cast<char>(size_.width() >> 8);
        request += static_cast<char>(size_.width() & 255);
        request += static_cast<char>(size_.height() >> 8);
        request += static_cast<char>(size_.height() & 255);
        Send(request);
        std::string head;
        while (Read(1, head) && head[0] != 0) Skip(head[0]);
        std::string rest;
        if (head.empty() || !Read(3, rest)) return {};
        const int rectangles =
            (static_cast<unsigned char>(rest[1]) << 8) | static_cast<unsigned char>(rest[2]);
        for (int r = 0; r < rectangles; ++r) {
            std::string rect;
            if (!Read(12, rect)) return {};
            const auto u16 = [&](int at) {
                return (static_cast<unsigned char>(rect[at]) << 8) |
                       static_cast<unsigned char>(rect[at + 1]);
            };
            const int x = u16(0), y = u16(2), w = u16(4), h = u16(6);
            std::string pixels;
            if (!Read(static_cast<std::size_t>(w) * h * 4, pixels)) return {};
            for (int row = 0; row < h; ++row)
                std::memcpy(image.scanLine(y + row) + x * 4, pixels.data() + row * w * 4, w * 4);
        }
        return image;
    }
    void Key(uint32_t keysym) {
        for (char down : {1, 0}) {
            std::string event = {4, down, 0, 0};
            for (int shift : {24, 16, 8, 0}) event += static_cast<char>((keysym >> shift) & 255);
            Send(event);
            std::this_thread::sleep_for(30ms);
        }
    }
    void Type(const std::u32string& text) {
        // A character beyond Latin-1 travels as its Unicode keysym.
        for (char32_t c : text) Key(c < 0x100 ? c : 0x01000000u + c);
    }

private:
    static std::string VncResponse(const std::string& challenge, const std::string& password) {
        DES_cblock key{};
        for (std::size_t i = 0; i < 8 && i < password.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(password[i]), reversed = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (c & (1 << bit)) reversed |= static_cast<unsigned char>(0x80 >> bit);
            key[i] = reversed;
        }
        DES_key_schedule schedule;
        DES_set_key_unchecked(&key, &schedule);
        std::string response(16, '\0');
        for (int block = 0; block < 2; ++block) {
            DES_cblock in{};
            std::memcpy(in, challenge.data() + block * 8, 8);
            DES_ecb_encrypt(&in, reinterpret_cast<DES_cblock*>(response.data() + block * 8),
                            &schedule, DES_ENCRYPT);
        }
        return response;
    }
    // A server message before the frame: only the bell (2) and a colour map are expected.
    void Skip(char type) {
        std::string skipped;
        if (type == 2) return;
        if (type == 3) {
            std::string length;
            Read(7, length);
            Read(ntohl(*reinterpret_cast<const uint32_t*>(length.data() + 3)), skipped);
        }
    }
    bool Read(std::size_t count, std::string& into) {
        into.resize(count);
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = ::recv(socket_, into.data() + got, count - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    void Send(const std::string& bytes) {
        ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    int socket_ = -1;
    bool connected_ = false;
    QSize size_;
};

std::string PrincipalOfTheDuty(const fs::path& folder) {
    sqlite3* db = nullptr;
    std::string principal;
    if (sqlite3_open_v2((folder / "Database/Business.mdb").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Principal FROM BusTab_Duty ORDER BY DutyID DESC LIMIT 1",
                               -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            principal = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return principal;
}

class HeadlessDesk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!system_testing::OnPath("x11vnc") || !system_testing::OnPath("Xvfb"))
            GTEST_SKIP() << "x11vnc or Xvfb is not installed (scripts/install-deps.sh)";
        root = fs::temp_directory_path() / ("corvala-headless-" + std::to_string(::getpid()));
        fs::remove_all(root);
        folder = root / "the desk";
        fs::create_directories(folder);
        // Its request ports on an address of the test's own, as every test's desk.
        auto client = settings::ClientSetting::Defaults(0, "Nestiva");
        client.ServerIPAddr = process_testing::LoopbackAddress(1);
        const auto bytes = client.Encode();
        WritePrivateProfileStruct("ClientSetting", "ClientSetting", bytes.data(), bytes.size(),
                                  (folder / "corvala.cfg").c_str());
        port = FreeLoopbackPort();
    }
    void TearDown() override {
        if (group > 0) {
            ::kill(-group, SIGTERM);
            for (int i = 0; i < 200 && ::waitpid(runner, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(50ms);
            ::kill(-group, SIGKILL);
            ::waitpid(runner, nullptr, 0);
        }
        fs::remove_all(root);
    }
    // ./run.sh "<folder>" from the source tree, without a display, in a process group of its own.
    pid_t Run(const fs::path& log) {
        std::vector<std::string> env = {
            "PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin",
            "HOME=" + root.string(),
            "TZ=Asia/Shanghai",
            "NESTIVA_CLOCK=2026-03-14 09:30:00",
            std::string("NESTIVA_BUILD_DIR=") + NESTIVA_BUILD_DIR,
            "NESTIVA_VNC_PORT=" + std::to_string(port),
        };
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string script = std::string(NESTIVA_SOURCE_DIR) + "/run.sh";
        std::string target = folder.string();
        char* argv[] = {script.data(), target.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, script.c_str(), &actions, &attributes, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        return pid;
    }
    // xdotool on the desk's display: the names of the windows shown, a line each.
    std::string ShownWindows(const std::string& display) {
        const std::string command = "DISPLAY=" + display + " XAUTHORITY='" +
                                    (folder / "Runtime/Xauthority").string() +
                                    "' xdotool search --onlyvisible --name . getwindowname %@ "
                                    "2> /dev/null";
        FILE* names = ::popen(command.c_str(), "r");
        if (names == nullptr) return {};
        std::string shown;
        char line[512];
        while (std::fgets(line, sizeof line, names) != nullptr) shown += line;
        ::pclose(names);
        return shown;
    }
    bool WindowShown(const std::string& display, const std::string& name) {
        return ("\n" + ShownWindows(display)).find("\n" + name + "\n") != std::string::npos;
    }

    fs::path root, folder;
    int port = 0;
    pid_t runner = -1, group = -1;
};

TEST_F(HeadlessDesk, IsServedOnLoopbackOnlyBehindItsPasswordAndTakesChineseKeys) {
    const fs::path log = root / "run.log";
    runner = group = Run(log);
    std::smatch found;
    std::string output;
    const std::regex shown("VNC password is ([A-Za-z0-9]{8})");
    const std::regex display("display of its own \\((:[0-9]+)\\)");
    ASSERT_TRUE(WaitUntil(
        [&] {
            output = ReadFile(log);
            return output.find("close the desk's window") != std::string::npos;
        },
        240s))
        << output;
    ASSERT_TRUE(std::regex_search(output, found, shown)) << output;
    const std::string password = found[1];
    ASSERT_TRUE(std::regex_search(output, found, display)) << output;
    const std::string screen = found[1];
    EXPECT_NE(output.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << output;
    // The password is shown once and kept only in VNC's own form, owner-only.
    EXPECT_FALSE(fs::exists(folder / "vnc-password.once"));
    EXPECT_EQ(fs::status(folder / "vnc.passwd").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WaitUntil([&] { return WindowShown(screen, "提醒"); }, 120s))
        << "no duty reminder on the desk's screen; shown:\n"
        << ShownWindows(screen) << "run.sh said:\n"
        << ReadFile(log);

    const std::vector<std::string> listening = ListeningAddresses(group);
    EXPECT_NE(std::find(listening.begin(), listening.end(), "127.0.0.1:" + std::to_string(port)),
              listening.end());
    for (const std::string& address : listening) EXPECT_TRUE(Loopback(address)) << address;

    {
        RfbViewer withoutPassword(port);
        const std::vector<int> types = withoutPassword.Greet();
        EXPECT_EQ(types, std::vector<int>{2});  // VNC authentication only, no "None"
        EXPECT_FALSE(withoutPassword.Authenticate(1, ""));
    }
    {
        RfbViewer wrongPassword(port);
        ASSERT_FALSE(wrongPassword.Greet().empty());
        EXPECT_FALSE(wrongPassword.Authenticate(2, "notthis1"));
    }
    RfbViewer viewer(port);
    ASSERT_FALSE(viewer.Greet().empty());
    ASSERT_TRUE(viewer.Authenticate(2, password));
    EXPECT_EQ(viewer.Initialise(), QSize(1280, 800));
    const QImage frame = viewer.Frame();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame.save(QString::fromStdString(fs::current_path() / "headless_desk.png")));

    // The reminder's OK opens the duty dialog; a Chinese principal typed there is stored.
    viewer.Key(0xff0d);  // Return
    EXPECT_TRUE(WaitUntil([&] { return WindowShown(screen, "更改当前班次名称和负责人"); }, 20s));
    viewer.Key(0xff09);  // Tab, to the principal
    viewer.Type(U"张三");
    const QImage typed = viewer.Frame();
    EXPECT_TRUE(typed.save(QString::fromStdString(fs::current_path() / "headless_duty.png")));
    viewer.Key(0xff0d);
    EXPECT_TRUE(WaitUntil([&] { return PrincipalOfTheDuty(folder) == "张三"; }, 20s))
        << PrincipalOfTheDuty(folder);
}

TEST_F(HeadlessDesk, ASecondRunSaysTheDeskRunsAndWhereToReachIt) {
    const fs::path log = root / "run.log";
    runner = group = Run(log);
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(log).find("close the desk's window") != std::string::npos; }, 240s))
        << ReadFile(log);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder / "Runtime/JUSTONE.lock"); }, 30s));
    const fs::path second = root / "second.log";
    const pid_t again = Run(second);
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return ::waitpid(again, &status, WNOHANG) == again; }, 60s));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    const std::string said = ReadFile(second);
    EXPECT_NE(said.find("the desk already runs from " + folder.string()), std::string::npos)
        << said;
    EXPECT_NE(said.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << said;
}

}  // namespace
