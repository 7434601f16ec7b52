// The real Tillorn as a process, as a cafe's PC starts it: its own program folder, registry,
// runtime folder and clock, no operator (every message box logged), the card-reader double as a
// process beside it and a card desk program that writes down that it was started.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CMainFrame.h"
#include "ServerRequest.h"
#include "base_testing/wait_until.h"
#include "common_cards/CardRecord.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/RegistryKeys.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "common_testing/ProgramProcess.h"
#include "ipc/window_messenger.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "shell/spawn.h"

namespace {

using namespace std::chrono_literals;

// Falls back to 99 when the value is absent, so a missing value can't pass for the 0 and 5
// expected after Tillorn has ended.
DWORD Value(const char* name) {
    return registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, name, 99);
}

// A file that can't be opened gives an empty string, because the stream buffer is at its end from
// the start. The polling loops can therefore read a log before another process has created it.
std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Follows one run from start to exit. The reader double must have its window up before Tillorn
// starts, and the registry, the logs and the desk file are checked after Tillorn's exit, when it
// can no longer change them.
TEST(TillornProcess, PublishesItsWindowStartsTheCardDeskAndEndsAsTheCardProgramsExpect) {
    process_testing::InstalledFolder folder;
    // The card desk program of the folder: it says that it ran, and ends.
    folder.Put("Kestrevan", "#!/bin/sh\necho started >> \"$HOME/kestrevan.log\"\n");
    // The script can be started as a program only with its execute bit set.
    ASSERT_EQ(::chmod(folder.PathOf("Kestrevan").c_str(), 0755), 0);
    // 224 zero bytes, compared again after the exit, so a start or an end that wrote to this file
    // would show.
    folder.Put("DeskEvent.dat", std::string(112 * 2, '\0'));
    const pid_t reader = shell::Spawn(CARD_PROGRAM_DOUBLE, {"mifare", ""});
    // Stops the test here if the spawn failed: the kill at the end, given -1 or 0 for a process,
    // would signal a whole set of processes.
    ASSERT_GT(reader, 0);
    ASSERT_TRUE(base_testing::WaitUntil([] { return ipc::FindWindow(nullptr, "Mifare") != 0; }));

    process_testing::ProgramProcess tillorn(folder, "Tillorn");
    tillorn.clock = "2026-03-14 09:30:00";
    tillorn.messageLog = folder.PathOf("messages.log");
    tillorn.output = folder.PathOf("tillorn.out");
    ASSERT_TRUE(tillorn.Start());

    ipc::WindowHandle window = 0;
    // Waits for the window and for its handle in the registry, as the two may appear at different
    // moments. The handle stays in `window` for the close message below.
    ASSERT_TRUE(base_testing::WaitUntil(
        [&] {
            window = ipc::FindWindow(kTillornWindowClass, kTillornTitle);
            // Without the test for 0, a window not yet found would match a MainWnd of 0, the value
            // a finished run leaves behind.
            return window != 0 && Value("MainWnd") == window;
        },
        30s))
        << Read(folder.PathOf("tillorn.out"));
    // The script appends a line at each start, so the exact comparison also fails if two starts
    // are already logged when the file is first seen.
    EXPECT_TRUE(base_testing::WaitUntil(
        [&] { return Read(folder.PathOf("kestrevan.log")) == "started\n"; }, 10s))
        << "the card desk program was not started";

    // Ended as the system ends a window: WM_CLOSE.
    ASSERT_TRUE(ipc::PostWindowMessage(window, ipc::kCloseMessage, 0, 0));
    EXPECT_EQ(tillorn.WaitExit(30s), 0) << Read(folder.PathOf("tillorn.out"));
    // 0 and not the fallback 99: the value is still there and has been reset, not deleted.
    EXPECT_EQ(Value("MainWnd"), 0u);
    EXPECT_EQ(Value("MifareOPFlag"), 5u);
    EXPECT_TRUE(base_testing::WaitUntil([] { return ipc::FindWindow(nullptr, "Mifare") == 0; }))
        << "the card reader was not told to close";
    // 16 is the number of WM_CLOSE, here with both parameters 0, as the double logged it.
    EXPECT_NE(Read(folder.RuntimePath() + "/mifare.log").find("post 16 0 0"), std::string::npos);
    // Passes whether the log is empty or was not created, since Read gives the same for both.
    EXPECT_EQ(Read(folder.PathOf("messages.log")), "") << "no message at start or end";
    EXPECT_EQ(Read(folder.PathOf("DeskEvent.dat")), std::string(112 * 2, '\0'));
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
}

// A card program's swipe for an account that is open already is answered 2 at once: no dialog,
// no message, no record.
TEST(TillornProcess, ASwipeForAnOpenAccountIsAnsweredTwoAndChangesNothing) {
    using process_testing::LoopbackAddress;
    process_testing::CorvalaProcess corvala{LoopbackAddress(1), {{"1", LoopbackAddress(10)}}};
    // The cashier's address differs from the one in the machine list given to Corvala above.
    const std::string cashier = LoopbackAddress(20);
    ServerSettingRecord setting;
    setting.AdminPswd = "boss";
    profile::ProfileBatch batch;
    WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
    // The password has to be in the server's file before Start, so that the running server knows
    // it when the enrolment arrives.
    ASSERT_TRUE(batch.Commit(corvala.Folder().CfgPath().c_str(), true));
    ASSERT_TRUE(corvala.Start());
    // This process speaks to the server first, from the very address Tillorn gets through
    // install.cfg below, so the enrolment also holds for Tillorn.
    g_strServerIPAddr = LoopbackAddress(1);
    g_strCashierAddress = cashier;
    // Enrolled as the administrator does it.
    NetPacket enrol(CmdGetAdminPswd), enrolled;
    enrol.Put(requestbody::AdminPswd{"boss"});
    ASSERT_EQ(SendServerRequest(CmdGetAdminPswd, &enrol, &enrolled), 0);
    requestbody::OpenAccount open;
    open.CardKind = 1;
    // The card swiped below is ABCD00000071, which ends in these eight characters.
    open.UserID = "00000071";
    open.UserType = "普通用户";
    open.UseMode = 2;
    open.TimerType = 3;
    NetPacket request(CmdOpenAccount), reply;
    request.Put(open);
    // Two results count: 0 from the call means the exchange worked, and Result 0 in the reply
    // means the account was opened.
    ASSERT_EQ(SendServerRequest(CmdOpenAccount, &request, &reply), 0);
    ASSERT_EQ(reply.Get<requestbody::ResultReply>().Result, 0);
    // These are globals of the test process, cleared so that a later test doesn't inherit the
    // addresses.
    g_strServerIPAddr.clear();
    g_strCashierAddress.clear();

    process_testing::InstalledFolder folder;
    folder.Put("Desk.cfg", "[IPAddr]\r\nIPAddr=" + LoopbackAddress(1) + "\r\n");
    WritePrivateProfileString("Install", "CashierAddress", cashier.c_str(),
                              folder.PathOf("install.cfg").c_str());
    // Together with the address in Desk.cfg this is the state a successful release leaves, so
    // Tillorn starts without asking for the administrator's password.
    registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse", 1);
    const pid_t reader = shell::Spawn(CARD_PROGRAM_DOUBLE, {"mifare", ""});
    ASSERT_GT(reader, 0);
    ASSERT_TRUE(base_testing::WaitUntil([] { return ipc::FindWindow(nullptr, "Mifare") != 0; }));
    process_testing::ProgramProcess tillorn(folder, "Tillorn");
    tillorn.clock = "2026-03-14 09:30:00";
    tillorn.messageLog = folder.PathOf("messages.log");
    tillorn.output = folder.PathOf("tillorn.out");
    ASSERT_TRUE(tillorn.Start());
    ipc::WindowHandle window = 0;
    ASSERT_TRUE(base_testing::WaitUntil(
        [&] {
            window = ipc::FindWindow(kTillornWindowClass, kTillornTitle);
            return window != 0 && Value("MainWnd") == window;
        },
        30s))
        << Read(folder.PathOf("tillorn.out"));

    CardRecord card;
    card.CardNumber = "ABCD00000071";
    card.CardPassword = "c71";
    card.CardKind = 1;
    card.ReaderStatus = 1;
    // The order is the 4-byte code in the machine's own byte order, followed directly by the bytes
    // of the card record.
    std::string order(4, '\0');
    const std::uint32_t code = 5158;
    std::memcpy(order.data(), &code, 4);
    order += card.ToBytes();
    const ipc::WindowHandle mifare = ipc::FindWindow(nullptr, "Mifare");
    // Sent to the window of the reader double, not to Tillorn's. The answer 2 is checked here and
    // again in the double's log.
    EXPECT_EQ(ipc::SendCopyData(mifare, 0, 1, order.data(), order.size()), 2);
    EXPECT_TRUE(base_testing::WaitUntil(
        [&] {
            return Read(folder.RuntimePath() + "/mifare.log").find("answer 5158 2") !=
                   std::string::npos;
        },
        15s))
        << Read(folder.RuntimePath() + "/mifare.log");

    ASSERT_TRUE(ipc::PostWindowMessage(window, ipc::kCloseMessage, 0, 0));
    EXPECT_EQ(tillorn.WaitExit(30s), 0) << Read(folder.PathOf("tillorn.out"));
    EXPECT_EQ(Read(folder.PathOf("messages.log")), "") << "no dialog, no message";
    // This test put no such file into the folder, so its absence shows that no desk event was
    // written.
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("DeskEvent.dat")));
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
}

}  // namespace
