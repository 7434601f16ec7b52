// Emptying the customer's folders, starting the customer's programs and power, through the
// real helper.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "system/customer.h"
#include "system/helper_system.h"
#include "system/power.h"
#include "system_testing/helper_process.h"

namespace fs = std::filesystem;
using system_testing::HelperProcess;
using system_testing::TestFolder;

namespace {

class CustomerRequests : public ::testing::Test {
protected:
    void SetUp() override {
        customer_ = system_testing::IsRoot() ? 65534 : ::getuid();
        ::chmod(folder_.Path().c_str(), 0755);
        temp_ = folder_.Path() + "/home/Temp";
        outside_ = folder_.Path() + "/outside";
        fs::create_directories(temp_);
        fs::create_directories(outside_ + "/keep");
        std::ofstream(outside_ + "/keep/precious.txt") << "x";
        HelperProcess::Options options;
        options.kioskUser = std::to_string(customer_);
        options.sections = "[Folders]\ntemp = " + temp_ +
                           "\n[Test]\nrecord_power = " + folder_.Path() +
                           "/power.txt\nrecord_clock = " + folder_.Path() + "/clock.txt\n";
        helper_ = std::make_unique<HelperProcess>(NESTIVA_HELPER_PATH, folder_.Path(), options);
        ASSERT_TRUE(helper_->Start()) << helper_->Log();
        system_ = std::make_unique<pcsystem::ScopedHelperSystem>(helper_->Socket());
    }

    void GiveToCustomer(const std::string& path) {
        for (auto& entry : fs::recursive_directory_iterator(path))
            ::lchown(entry.path().c_str(), customer_, customer_);
        ::lchown(path.c_str(), customer_, customer_);
    }

    uid_t customer_ = 0;
    TestFolder folder_;
    std::string temp_;
    std::string outside_;
    std::unique_ptr<HelperProcess> helper_;
    std::unique_ptr<pcsystem::ScopedHelperSystem> system_;
};

}  // namespace

TEST_F(CustomerRequests, EmptyingKeepsTheFolderAndNeverFollowsALink) {
    std::ofstream(temp_ + "/a.txt") << "a";
    fs::create_symlink(outside_, temp_ + "/to-outside");
    fs::create_symlink(outside_ + "/keep/precious.txt", temp_ + "/to-file");
    ASSERT_EQ(::mkfifo((temp_ + "/pipe").c_str(), 0600), 0);
    // 600 levels, made with descriptors so no path gets long.
    int fd = ::open(temp_.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < 600; ++level) {
        ASSERT_EQ(::mkdirat(fd, "dd", 0700), 0);
        int next = ::openat(fd, "dd", O_RDONLY | O_DIRECTORY);
        if (level % 100 == 0) ::symlinkat(outside_.c_str(), next, "link");
        ::close(fd);
        fd = next;
    }
    ::close(::openat(fd, "deep.txt", O_CREAT | O_WRONLY, 0600));
    ::close(fd);
    GiveToCustomer(temp_);
    GiveToCustomer(outside_);  // so following a link would have deleted it

    auto result = pcsystem::EmptyCustomerFolder(pcsystem::CustomerFolder::Temp);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.failed, 0u);
    EXPECT_EQ(result.removed, 4u + 600 + 6 + 1);
    EXPECT_TRUE(fs::is_directory(temp_));
    EXPECT_TRUE(fs::is_empty(temp_));
    EXPECT_TRUE(fs::exists(outside_ + "/keep/precious.txt"));
}

TEST_F(CustomerRequests, EmptyingDeletesOnlyWhatTheCustomerMay) {
    if (!system_testing::IsRoot()) GTEST_SKIP() << "needs root to run as another customer";
    fs::create_directories(temp_ + "/mine");
    std::ofstream(temp_ + "/mine/a.txt") << "a";
    GiveToCustomer(temp_);
    fs::create_directories(temp_ + "/roots");
    std::ofstream(temp_ + "/roots/b.txt") << "b";  // owned by root: the customer cannot
    auto result = pcsystem::EmptyCustomerFolder(pcsystem::CustomerFolder::Temp);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.failed, 2u);  // roots/b.txt, and so roots itself
    EXPECT_FALSE(fs::exists(temp_ + "/mine"));
    EXPECT_TRUE(fs::exists(temp_ + "/roots/b.txt"));
}

TEST_F(CustomerRequests, FolderKindsTheHelperDoesNotKnowAreRefused) {
    auto cache = pcsystem::EmptyCustomerFolder(pcsystem::CustomerFolder::BrowserCache);
    EXPECT_EQ(cache.error, ENOENT);  // none configured
    auto unknown = pcsystem::EmptyCustomerFolder(static_cast<pcsystem::CustomerFolder>(7));
    EXPECT_EQ(unknown.error, EINVAL);
}

TEST_F(CustomerRequests, LaunchRunsTheArgumentsAsTheCustomerWithoutAShell) {
    std::string work = folder_.Path() + "/work";
    fs::create_directories(work);
    ::chmod(work.c_str(), 0777);
    long process = pcsystem::LaunchAsCustomer({"touch", "made; touch injected"}, work);
    ASSERT_GT(process, 0);
    std::string made = work + "/made; touch injected";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!fs::exists(made) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, customer_);
    EXPECT_FALSE(fs::exists(work + "/injected"));
    EXPECT_EQ(pcsystem::LaunchAsCustomer({folder_.Path() + "/no-such-program"}, work), -ENOENT);
    EXPECT_EQ(pcsystem::LaunchAsCustomer({}, work), -EINVAL);
}

TEST_F(CustomerRequests, PowerIsAnsweredAndCarriedOut) {
    EXPECT_TRUE(EnableShutdownPrivilege());
    EXPECT_TRUE(ExitWindowsEx(EWX_POWEROFF | EWX_FORCE, 0));
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0));
    EXPECT_TRUE(ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF, 0));
    EXPECT_FALSE(ExitWindowsEx(EWX_LOGOFF, 0));
    // Power is answered before it is carried out: wait for the helper to record the last one.
    const std::string expected = "poweroff\nreboot\npoweroff\n";
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (bool first = true; text != expected && std::chrono::steady_clock::now() < end;
         first = false) {
        if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream file(folder_.Path() + "/power.txt");
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(text, expected);
}

TEST_F(CustomerRequests, TheClockIsSetThroughTheHelper) {
    EXPECT_TRUE(SetSystemClock(1767225600));
    std::ifstream file(folder_.Path() + "/clock.txt");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1767225600\n");
}

namespace {

// A process of the customer leading its own group with one more member; both wait forever.
pid_t CustomerGroup(uid_t customer, int ready) {
    const pid_t leader = ::fork();
    if (leader == 0) {
        ::setpgid(0, 0);
        if (::getuid() == 0 && (::setgid(customer) != 0 || ::setuid(customer) != 0)) ::_exit(1);
        const pid_t member = ::fork();
        if (member == 0) {
            for (;;) ::pause();
        }
        (void)!::write(ready, &member, sizeof member);
        for (;;) ::pause();
    }
    return leader;
}

bool Gone(pid_t process) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        std::string pid, name, state;
        if (!(stat >> pid >> name >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST_F(CustomerRequests, TerminatingEndsOnlyACustomersProcessWithItsGroup) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t leader = CustomerGroup(customer_, pipe[1]);
    pid_t member = 0;
    ASSERT_EQ(::read(pipe[0], &member, sizeof member), static_cast<ssize_t>(sizeof member));
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_EQ(pcsystem::TerminateCustomerProcess(static_cast<unsigned long>(leader)), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(leader, &status, 0), leader);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(Gone(member));

    const struct {
        const char* what;
        pid_t process;
        int error;
    } refused[] = {{"process 1", 1, EPERM},
                   {"the helper", helper_->Pid(), EPERM},
                   {"a process that is gone", leader, ESRCH}};
    for (const auto& r : refused)
        EXPECT_EQ(pcsystem::TerminateCustomerProcess(static_cast<unsigned long>(r.process)),
                  r.error)
            << r.what;
    if (system_testing::IsRoot()) {
        // Root's own test process is not the customer's.
        EXPECT_EQ(pcsystem::TerminateCustomerProcess(static_cast<unsigned long>(::getpid())),
                  EPERM);
    }
}
