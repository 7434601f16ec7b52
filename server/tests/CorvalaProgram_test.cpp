// The real program, started from its installed folder as a cafe starts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "base_testing/wait_until.h"
#include "common_settings/ClientSetting.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "network/TestAgent.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "registry/winreg.h"

namespace {

using namespace std::chrono_literals;

using process_testing::ProgramProcess;

// Each test gets a fresh installed folder. The network is configured by the tests that need it,
// not in a common set-up, because the missing-database test expects no configuration file at the
// end. Programs are locals of the test bodies, so they are destroyed before the folder.
class CorvalaProgram : public ::testing::Test {
protected:
    // The server's sockets on an address of this test's own, and one PC in its machine table.
    void ConfigureNetwork() { folder.SetCafeNetwork(LoopbackAddress(1), {LoopbackAddress(10)}); }
    // An instance of the program whose message boxes go to the log file.
    std::unique_ptr<ProgramProcess> Start(const std::string& messageLog) {
        auto program = std::make_unique<ProgramProcess>(folder, "Corvala");
        program->clock = "2026-03-14 09:30:00";
        program->messageLog = messageLog;
        // A fatal assertion cannot be used in a function that returns a value, so a failed start
        // is recorded and the object is still returned.
        EXPECT_TRUE(program->Start());
        return program;
    }
    bool WaitFor(const std::string& file, std::chrono::milliseconds limit) {
        return base_testing::WaitUntil([&] { return std::filesystem::exists(file); }, limit);
    }

    process_testing::InstalledFolder folder;
};

TEST_F(CorvalaProgram, ASecondStartRefusesWithTheMessageAndLeavesTheFirstRunning) {
    ConfigureNetwork();
    const auto first = Start(folder.PathOf("first.log"));
    // The file is the sign that loading is done. Without this wait the second instance could start
    // before the first has settled in.
    ASSERT_TRUE(WaitFor(folder.PathOf("UserCount.tmp"), 30s)) << "the server did not load";
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "Version"),
              "4.3.0.3");
    EXPECT_EQ(
        registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "ServerTitle"),
        "Nestiva4 服务版");
    // Taken after the first instance has loaded and before the second starts, so a later change
    // would come from the refused start.
    const auto configured = std::filesystem::last_write_time(folder.CfgPath());

    // Said on its own screen and where it was started, with a status that says it failed.
    auto second = std::make_unique<ProgramProcess>(folder, "Corvala");
    second->clock = "2026-03-14 09:30:00";
    second->messageLog = folder.PathOf("second.log");
    second->output = folder.PathOf("second.err");
    ASSERT_TRUE(second->Start());
    EXPECT_EQ(second->WaitExit(20s), 1) << "the second instance did not end, or did not fail";
    // A tab parts title and text and a newline ends the entry, so the exact match also shows that
    // just one box appeared.
    EXPECT_EQ(folder.Take("second.log"), "提示\tNestiva4服务版已经运行！\n");
    EXPECT_NE(folder.Take("second.err").find("Nestiva4服务版已经运行！"), std::string::npos);

    // Here -1 is the wanted result: still running when the wait is over.
    EXPECT_EQ(first->WaitExit(200ms), -1) << "the first instance ended";
    EXPECT_EQ(std::filesystem::last_write_time(folder.CfgPath()), configured);
    EXPECT_EQ(folder.Take("first.log"), "");
}

TEST_F(CorvalaProgram, AMissingDatabaseEndsWithTheMessageAndTouchesNothing) {
    std::filesystem::remove(folder.PathOf("Database/Business.mdb"));
    const auto server = Start(folder.PathOf("server.log"));
    const int status = server->WaitExit(30s);
    // Separates a server that never ended from one that ended with the wrong status.
    ASSERT_NE(status, -1) << "the server did not end";
    EXPECT_EQ(status, 1) << "a start without its databases ends with a status that says so";
    EXPECT_EQ(folder.Take("server.log"),
              "Nestiva4 服务版\t数据库文件不存在或密码不正确，请重新安装服务版！\n");
    EXPECT_FALSE(std::filesystem::exists(folder.CfgPath()));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("UserCount.tmp")));
    // Passes for zero rows and for a negative count alike, so a database that is still absent is
    // accepted.
    EXPECT_LE(folder.CountRows("Business.mdb", "BusTab_Event"), 0);
}

TEST_F(CorvalaProgram, ALibraryThatCannotBeCreatedEndsStartUpNamingIt) {
    // Removes only the registration, in this folder's registry; the module file stays. It must
    // happen before the program starts.
    const std::string command = folder.PathOf("regsvr") + " --registry '" + folder.RegistryPath() +
                                "' -u '" + folder.PathOf("Sappeta.so") + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto server = Start(folder.PathOf("server.log"));
    EXPECT_EQ(server->WaitExit(30s), 1) << "the server did not end, or not with 1";
    const std::string log = folder.Take("server.log");
    // Searching backwards from position 0 can match only there, so this tests that the log starts
    // with the error title.
    EXPECT_EQ(log.rfind("错误\t", 0), 0u) << log;
    EXPECT_NE(log.find("Sappeta"), std::string::npos) << log;
    EXPECT_NE(log.find("bus_NetPubC"), std::string::npos) << log;
}

// Runs the script on a folder of its own instead of using the fixture, because the second run over
// an existing installation is what matters here.
TEST(InstallScript, WritesThePasswordOnceOwnerOnlyAndNeverReplacesItOrTheDatabases) {
    const auto target =
        std::filesystem::temp_directory_path() / ("corvala-install-" + std::to_string(getpid()));
    std::filesystem::remove_all(target);
    const std::string install = std::string(NESTIVA_SOURCE_DIR) + "/scripts/install.sh '" +
                                target.string() + "' '" + NESTIVA_BUILD_DIR + "' > '" +
                                target.string() + ".log' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const auto read = [&](const std::string& name) {
        std::ifstream in(target / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string settings = read("install.cfg");
    const auto key = settings.find("DatabasePassword=");
    ASSERT_NE(key, std::string::npos);
    // "DatabasePassword=" has 17 characters and the value ends at the carriage return. With the
    // key at 11 and the return at 52, the length is 52 - 11 - 17 = 24.
    const std::string password = settings.substr(key + 17, settings.find('\r', key) - key - 17);
    EXPECT_EQ(password.size(), 24u);
    EXPECT_EQ(
        std::filesystem::status(target / "install.cfg").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The log lies beside the target. Its path is absolute, so joining it to the target inside
    // read yields the log's path itself. The password must not appear in the script's output.
    EXPECT_EQ(read(target.string() + ".log").find(password), std::string::npos);
    const std::string control = read("Database/Control.mdb");

    // The second run must leave the settings and the control database the same byte for byte.
    ASSERT_EQ(std::system(install.c_str()), 0);
    EXPECT_EQ(read("install.cfg"), settings);
    EXPECT_EQ(read("Database/Control.mdb"), control);
    // Reached only when no fatal assertion ended the test earlier; otherwise the folder and log
    // remain.
    std::filesystem::remove_all(target);
    std::filesystem::remove(target.string() + ".log");
}

}  // namespace

TEST_F(CorvalaProgram, TheRunningServerAnswersItsPcsOnTheConfiguredAddress) {
    ConfigureNetwork();
    // Bound before the server starts, at the address listed in the machine table, so a reply has
    // somewhere to arrive.
    TestAgent pc(LoopbackAddress(10));
    ASSERT_TRUE(pc.Bound());
    const auto server = Start(folder.PathOf("server.log"));
    ASSERT_TRUE(WaitFor(folder.PathOf("UserCount.tmp"), 30s)) << "the server did not load";
    // The receiver may open just after the context is loaded: ask again until it answers.
    bool answered = false;
    for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
        pc.Send(LoopbackAddress(1), NetPacket(CmdFindServer));
        // Looks first at what has already arrived; only when there is nothing does the comma
        // expression collect for a while and look again.
        answered =
            !pc.Of(CmdServerAddr).empty() || (pc.Collect(100), !pc.Of(CmdServerAddr).empty());
    }
    EXPECT_TRUE(answered) << "no answer to a PC looking for its server";
}
