// The browser policy, the auto-start and the disk guard through the real helper. The disk
// guard runs in a mount namespace the test makes over a small tree, and every check is made
// as a throwaway uid inside it (root; skipped otherwise).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "system/backends.h"
#include "system/helper_system.h"
#include "system/recorded_calls.h"
#include "system_testing/helper_process.h"

namespace fs = std::filesystem;
using system_testing::HelperProcess;
using system_testing::TestFolder;

namespace {

std::string Read(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(HelperLockdown, BrowserPolicyFileAndAutoStart) {
    TestFolder folder;
    fs::create_directories(folder.Path() + "/managed");
    const std::string policy = folder.Path() + "/managed/nestiva.json";
    HelperProcess::Options options;
    options.mainExtra = "browser_policy = " + policy + "\nagent_unit = nestiva-test.service";
    options.sections = "[Test]\nrecord_autostart = " + folder.Path() + "/autostart.txt\n";
    HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path(), options);
    ASSERT_TRUE(helper.Start()) << helper.Log();
    pcsystem::ScopedHelperSystem system(helper.Socket());
    auto& lockdown = pcsystem::CurrentLockdownBackend();

    struct Case {
        std::uint32_t word;
        const char* json;
    } cases[] = {
        {0x00, "{}\n"},
        {0x02, "{\n  \"URLBlocklist\": [\"chrome://settings\", \"chrome://settings/*\"]\n}\n"},
        {0x0E,
         "{\n  \"SafeBrowsingProtectionLevel\": 1,\n  \"URLBlocklist\": [\"chrome://settings\", "
         "\"chrome://settings/*\", \"chrome://settings/security\", "
         "\"chrome://settings/security/*\", \"chrome://settings/content\", "
         "\"chrome://settings/content/*\"]\n}\n"},
        // 61229 (0x10) is not enforced here: the same bytes as none.
        {0x10, "{}\n"},
        {0x60, "{\n  \"DownloadRestrictions\": 3,\n  \"ExtensionInstallBlocklist\": [\"*\"]\n}\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lockdown.BrowserPolicy(c.word), 0) << c.word;
        EXPECT_EQ(Read(policy), c.json) << c.word;
        struct stat info {};
        ASSERT_EQ(::stat(policy.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
    }
    EXPECT_EQ(lockdown.AutoStart(true), 0);
    EXPECT_EQ(lockdown.AutoStart(false), 0);
    EXPECT_EQ(Read(folder.Path() + "/autostart.txt"),
              "enable nestiva-test.service\ndisable nestiva-test.service\n");
}

TEST(HelperLockdown, BrowserPolicyWithoutAFileIsRefused) {
    TestFolder folder;
    HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path(), {});
    ASSERT_TRUE(helper.Start()) << helper.Log();
    pcsystem::ScopedHelperSystem system(helper.Socket());
    EXPECT_EQ(pcsystem::CurrentLockdownBackend().BrowserPolicy(0x0E), ENOENT);
    EXPECT_EQ(pcsystem::CurrentLockdownBackend().DiskGuard(0x84000018, {1, 2, 3}), EINVAL);
}

// A process that holds a private mount namespace for the test.
class MountNamespace {
public:
    MountNamespace() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            char ok = ::unshare(CLONE_NEWNS) == 0 &&
                              ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                          ? '1'
                          : '0';
            ::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        char ok = '0';
        ::read(ready[0], &ok, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ok_ = ok == '1';
    }
    ~MountNamespace() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Ok() const { return ok_; }
    pid_t Pid() const { return pid_; }
    std::vector<std::string> Enter() const {
        return {"nsenter", "-t", std::to_string(pid_), "-m", "--"};
    }
    // The lines of the namespace's mount table that name path.
    int MountsAt(const std::string& path) const {
        std::istringstream table(Read("/proc/" + std::to_string(pid_) + "/mountinfo"));
        std::string line;
        int count = 0;
        while (std::getline(table, line))
            if (line.find(" " + path + " ") != std::string::npos) ++count;
        return count;
    }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
};

// Runs check inside the namespace as uid; its text comes back.
std::string AsCustomer(const MountNamespace& ns, uid_t uid,
                       const std::function<std::string()>& check) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "pipe";
    pid_t child = ::fork();
    if (child == 0) {
        int fd = ::open(("/proc/" + std::to_string(ns.Pid()) + "/ns/mnt").c_str(), O_RDONLY);
        if (fd < 0 || ::setns(fd, CLONE_NEWNS) != 0 || ::setgroups(0, nullptr) != 0 ||
            ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        std::string text = check();
        ::write(pipeEnds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

std::string Errno(int result) { return result >= 0 ? "ok" : std::strerror(errno); }

// Create, write, delete and rename in folder, each as one word.
std::string Writes(const std::string& folder) {
    std::string out;
    int fd = ::open((folder + "/new.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    out += "create " + Errno(fd);
    if (fd >= 0) {
        ::close(fd);
        ::unlink((folder + "/new.txt").c_str());
    }
    fd = ::open((folder + "/file.txt").c_str(), O_WRONLY | O_APPEND);
    out += ", write " + Errno(fd);
    if (fd >= 0) ::close(fd);
    int renamed = ::rename((folder + "/file.txt").c_str(), (folder + "/moved.txt").c_str());
    out += ", rename " + Errno(renamed);
    if (renamed == 0) ::rename((folder + "/moved.txt").c_str(), (folder + "/file.txt").c_str());
    out += ", delete " + Errno(::unlink((folder + "/other.txt").c_str()));
    if (out.find("delete ok") != std::string::npos) std::ofstream(folder + "/other.txt") << "y";
    return out;
}

std::string List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    if (error) return error.message();
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : " ") + name;
    return out;
}

std::vector<std::uint8_t> Filter(const std::string& hide, const std::string& visible,
                                 const std::string& readOnly, const std::string& writable,
                                 int hideSwitch, int readSwitch) {
    std::vector<std::uint8_t> filter(514, 0);
    auto put = [&](std::size_t at, const std::string& text) {
        std::memcpy(filter.data() + at, text.data(), std::min<std::size_t>(text.size(), 128));
    };
    put(0, hide);
    put(128, visible);
    put(256, readOnly);
    put(384, writable);
    filter[512] = static_cast<std::uint8_t>(hideSwitch);
    filter[513] = static_cast<std::uint8_t>(readSwitch);
    return filter;
}

class DiskGuardInNamespace : public ::testing::Test {
protected:
    void SetUp() override {
        if (!system_testing::IsRoot()) GTEST_SKIP() << "the disk guard needs root (mounts)";
        if (!ns_.Ok()) GTEST_SKIP() << "no mount namespace can be made here";
        int status = 0;
        system_testing::Run({"nsenter", "--version"}, &status);
        if (status != 0) GTEST_SKIP() << "nsenter is missing";
        customer_ = 61000 + static_cast<uid_t>(::getpid() % 1000);
        ::chmod(folder_.Path().c_str(), 0755);
        c_ = folder_.Path() + "/c";
        d_ = folder_.Path() + "/d";
        outside_ = folder_.Path() + "/outside";
        for (const auto& dir :
             {c_ + "/Games/Saves", c_ + "/Docs", d_ + "/Keep", d_ + "/Secret", outside_})
            fs::create_directories(dir);
        for (const auto& dir : {c_ + "/Games", c_ + "/Games/Saves", c_ + "/Docs", outside_}) {
            std::ofstream(dir + "/file.txt") << "x";
            std::ofstream(dir + "/other.txt") << "x";
        }
        std::ofstream(d_ + "/Secret/plan.txt") << "x";
        std::ofstream(d_ + "/Keep/open.txt") << "x";
        fs::create_directory_symlink(outside_, c_ + "/Docs/Link");
        for (auto& entry : fs::recursive_directory_iterator(folder_.Path()))
            ::lchown(entry.path().c_str(), customer_, customer_);
        StartHelper();
    }

    void StartHelper() {
        HelperProcess::Options options;
        options.prefix = ns_.Enter();
        options.kioskUser = std::to_string(customer_);
        options.sections = "[Drives]\nC = " + c_ + ", fixed\nD = " + d_ + ", fixed\n";
        helper_ = std::make_unique<HelperProcess>(NESTIVA_HELPER_PATH, folder_.Path(), options);
        ASSERT_TRUE(helper_->Start()) << helper_->Log();
        system_ = std::make_unique<pcsystem::ScopedHelperSystem>(helper_->Socket());
    }

    void StopHelper() {
        system_.reset();
        helper_->Stop();
    }

    int Send(const std::vector<std::uint8_t>& filter) {
        return pcsystem::CurrentLockdownBackend().DiskGuard(0x84000018, filter);
    }
    std::string Customer(const std::function<std::string()>& check) {
        return AsCustomer(ns_, customer_, check);
    }

    // D: hidden with D:\KEEP visible; C:\GAMES read-only with its SAVES writable, in the
    // upper case the agent sends; a link to the outside named as a read-only folder.
    std::vector<std::uint8_t> Rules(int hide = 2, int readOnly = 4) {
        return Filter("D:*", "C:*;D:\\KEEP*", "C:\\GAMES*;C:\\DOCS\\LINK*", "C:\\GAMES\\SAVES*",
                      hide, readOnly);
    }

    TestFolder folder_;
    MountNamespace ns_;
    uid_t customer_ = 0;
    std::string c_, d_, outside_;
    std::unique_ptr<HelperProcess> helper_;
    std::unique_ptr<pcsystem::ScopedHelperSystem> system_;
};

TEST_F(DiskGuardInNamespace, HidesReadOnlyAndReleases) {
    const std::string games = c_ + "/Games", saves = c_ + "/Games/Saves";
    const std::string denied = "create " + std::string(std::strerror(EROFS)) + ", write " +
                               std::strerror(EROFS) + ", rename " + std::strerror(EROFS) +
                               ", delete " + std::strerror(EROFS);
    const std::string allowed = "create ok, write ok, rename ok, delete ok";
    ASSERT_EQ(Send(Rules()), 0) << helper_->Log();

    EXPECT_EQ(Customer([&] { return List(d_); }), "Keep");
    EXPECT_EQ(Customer([&] { return List(d_ + "/Keep"); }), "open.txt");
    EXPECT_EQ(Customer([&] { return Writes(games); }), denied);
    EXPECT_EQ(Customer([&] { return Writes(saves); }), allowed);
    EXPECT_EQ(Customer([&] { return Writes(c_ + "/Docs"); }), allowed);
    // The link named as read-only made nothing read-only: neither its target nor the folder.
    EXPECT_EQ(Customer([&] { return Writes(outside_); }), allowed);
    // Outside the namespace nothing changed.
    EXPECT_EQ(List(d_), "Keep Secret");
    EXPECT_EQ(Writes(games), allowed);
    EXPECT_EQ(ns_.MountsAt(games), 1);
    EXPECT_EQ(ns_.MountsAt(d_), 1);

    // Switches 0/0 lift every mount; the next filter brings them back.
    ASSERT_EQ(Send(Rules(0, 0)), 0);
    EXPECT_EQ(Customer([&] { return List(d_); }), "Keep Secret");
    EXPECT_EQ(Customer([&] { return Writes(games); }), allowed);
    ASSERT_EQ(Send(Rules()), 0);
    EXPECT_EQ(Customer([&] { return Writes(games); }), denied);
    EXPECT_EQ(Customer([&] { return List(d_); }), "Keep");

    // Only one switch on: only its part.
    ASSERT_EQ(Send(Rules(0, 4)), 0);
    EXPECT_EQ(Customer([&] { return List(d_); }), "Keep Secret");
    EXPECT_EQ(Customer([&] { return Writes(games); }), denied);
}

TEST_F(DiskGuardInNamespace, MatchesAnyCaseAndARestartNeverMountsTwice) {
    const std::string games = c_ + "/Games";
    ASSERT_EQ(Send(Filter("", "", "c:\\gAmEs*", "", 0, 4)), 0);
    EXPECT_EQ(ns_.MountsAt(games), 1);
    StopHelper();
    StartHelper();  // its state says what it mounted: lifted at start
    EXPECT_EQ(ns_.MountsAt(games), 0);
    ASSERT_EQ(Send(Filter("", "", "C:\\GAMES*", "", 0, 4)), 0);
    ASSERT_EQ(Send(Filter("", "", "C:\\GAMES*", "", 0, 4)), 0);
    EXPECT_EQ(ns_.MountsAt(games), 1);

    // Closing the device lifts all.
    HANDLE device = CreateFile("\\\\.\\NESTIVA.VXD", 0, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OVERLAPPED, nullptr);
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(device, 0x84000004, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_TRUE(CloseHandle(device));
    EXPECT_EQ(ns_.MountsAt(games), 0);
}

}  // namespace
