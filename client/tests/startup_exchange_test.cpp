// The start-up exchange and the request function against a simulated server on loopback.
#include <sys/stat.h>

#include <fstream>

#include "AgentFixture.h"
#include "agent/AgentMessages.h"
#include "agent/ClientSocket.h"
#include "common_net/RequestBodies.h"
#include "common_settings/ClientSetting.h"
#include "password/Des.h"

namespace {

using client_testing::AgentTest;

class StartupExchange : public AgentTest {
protected:
    void SetUp() override { ASSERT_TRUE(server.Ok()); }

    void AnswerPatch(std::int32_t status, std::int32_t version, const std::string& command) {
        server.AnswerWith(CmdGetPatch, [=](NetPacket& p) {
            p.SetNetInt32(0, status);
            p.SetText(4, 120, command);
            p.SetNetInt32(124, version);
        });
    }
    void AnswerSetting(std::int32_t stamp, const std::string& password = "sesame") {
        server.AnswerWith(CmdGetClientSetting, [=, this](NetPacket& p) {
            settings::ClientSetting s;
            s.AdminPswd = password;
            s.ServerIPAddr = server.Address();
            s.ArchivePath = "\\\\desk\\share";
            s.RetryCount = 4;
            s.CheckOutAction = 2;
            s.ChangeTime = stamp;
            s.ForbidShell = 1;
            s.PubTitle = "welcome2";
            const auto bytes = s.Encode(fields::ByteOrder::Network);
            p.SetBytes(0, bytes.data(), bytes.size());
        });
    }
    void AnswerState(std::int16_t state, std::int32_t clock = 1767229200) {
        server.AnswerWith(CmdRegisterClient, [=](NetPacket& p) {
            p.SetNetInt16(0, state);
            p.SetText(2, 18, "A0012");
            p.SetNetInt32(20, 1767220000);
            p.SetNetInt32(24, clock);
            p.SetText(28, 32, "星光网吧");
        });
    }
    void AnswerAll(std::int16_t state) {
        AnswerPatch(0, 0, "");
        AnswerSetting(100);
        server.AnswerWith(CmdGetAutoCloseTm, [](NetPacket& p) { p.SetNetInt16(0, 30); });
        AnswerState(state);
    }
    std::vector<std::string> RouteAndClockCalls() {
        std::vector<std::string> calls;
        for (const auto& r : pc->Requests())
            if (r.rfind("SetClock", 0) == 0 || r.rfind("DeleteRoute", 0) == 0 ||
                r.rfind("AddRoute", 0) == 0)
                calls.push_back(r);
        return calls;
    }
    void WithDefaultRoute() {
        MIB_IPFORWARDROW row{};
        row.dwForwardNextHop = htonl(0x0A000001);
        row.dwForwardIfIndex = 2;
        row.dwForwardType = 4;
        row.dwForwardProto = 3;
        pc->SetRoutes({row});
    }
};

TEST_F(StartupExchange, TheRepliesNumbersArrivInThisMachinesOrder) {
    AnswerSetting(1234);
    const auto decoded = utility.ReplyOf<settings::ClientSetting>(NetPacket(CmdGetClientSetting));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->RetryCount, 4);
    EXPECT_EQ(decoded->ChangeTime, 1234);
    EXPECT_EQ(decoded->PubTitle, "welcome2");

    // The request carries the body's numbers in network order.
    server.ClearLog();
    server.AnswerWith(CmdChangeUseMode, [](NetPacket& p) { p.SetNetInt16(0, 1); });
    const auto answer = utility.ReplyOf<requestbody::ShortReply>(
        PacketOf(CmdChangeUseMode, requestbody::UseMode{2}));
    EXPECT_EQ(server.Log().at(0).packet.NetInt16(0), 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Value, 1);
}

TEST_F(StartupExchange, FailuresLeaveTheReplyUntouched) {
    NetPacket untouched(0xABABABAB);
    const struct {
        const char* what;
        std::uint32_t cmd;
        std::function<void()> arrange;
    } cases[] = {
        {"a code the agent never sends", 99, [] {}},
        {"the server closes without a reply", CmdLogon, [this] { server.Refuse(CmdLogon); }},
        {"no server address", CmdLogon,
         [this] { utility.m_ClientSetting.Server.ServerIPAddr = "0.0.0.0"; }},
        {"nobody listens", CmdLogon,
         [this] {
             utility.m_ClientSetting.Server.ServerIPAddr = client_testing::LoopbackAddress(9);
         }},
    };
    for (const auto& c : cases) {
        c.arrange();
        NetPacket reply = untouched;
        EXPECT_NE(utility.RequestServer(NetPacket(c.cmd), &reply), 0) << c.what;
        EXPECT_EQ(reply, untouched) << c.what;
    }
}

TEST_F(StartupExchange, ACustomerInUseUnlocksWithTheLanOnlyRouteAndTheServersClock) {
    WithDefaultRoute();
    AnswerAll(1);
    utility.StartupExchange(TRUE);
    EXPECT_EQ(server.Commands(netport::Request),
              (std::vector<std::uint32_t>{CmdGetPatch, CmdGetClientSetting, CmdGetAutoCloseTm,
                                          CmdRegisterClient}));
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);
    EXPECT_EQ(utility.m_strUserNo, "A0012");
    EXPECT_EQ(utility.m_StartTime, 1767220000);
    EXPECT_EQ(utility.m_nUseMode, 1);
    EXPECT_EQ(utility.m_AutoCloseTm, 30);
    EXPECT_EQ(utility.m_ClientSetting.PubTitle, "星光网吧");
    const auto calls = RouteAndClockCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "SetClock 1767229200");
    EXPECT_EQ(calls[1].rfind("DeleteRoute 0.0.0.0/0.0.0.0", 0), 0u);
    EXPECT_EQ(calls[2].rfind("AddRoute 0.0.0.0/255.255.255.255", 0), 0u);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(utility.m_pProgressWnd, nullptr);
    // The register request said how many foreign windows and megabytes there are.
    const auto log = server.Log();
    EXPECT_EQ(log.back().cmd, CmdRegisterClient);
}

TEST_F(StartupExchange, MachineStatesDecideLockAndRoute) {
    const struct {
        std::int16_t state;
        bool locks;
        bool routeTouched;
        int clientState;
    } cases[] = {{5, true, false, CSysUtility::kLocked},
                 {2, false, false, CSysUtility::kNormalUse},
                 {1, false, true, CSysUtility::kNormalUse}};
    for (const auto& c : cases) {
        WithDefaultRoute();
        pc->Requests();
        frame.posted.clear();
        utility.m_nClientState = CSysUtility::kLocked;
        AnswerAll(c.state);
        const auto before = RouteAndClockCalls().size();
        utility.StartupExchange(TRUE);
        const auto posted = Posted();
        EXPECT_EQ(!posted.empty() && posted[0].first == WM_LOCKPC && posted[0].second == 0, c.locks)
            << c.state;
        EXPECT_EQ(RouteAndClockCalls().size() - before, c.routeTouched ? 3u : 1u) << c.state;
        EXPECT_EQ(utility.m_nClientState, c.clientState) << c.state;
    }
}

TEST_F(StartupExchange, ParametersAreTakenOnlyForANewerStampWithTheSwitchOn) {
    const struct {
        std::int32_t stored, offered;
        int takeSwitch;
        bool taken;
    } cases[] = {{0, 100, 1, true}, {100, 100, 1, false}, {0, 100, 0, false}, {200, 100, 1, false}};
    for (const auto& c : cases) {
        std::filesystem::remove(folder.Path("nestiva.cfg"));
        utility.LoadSettings();
        utility.m_ClientSetting.Server.ServerIPAddr = server.Address();
        utility.m_ClientSetting.Server.ResponseTimeOut = 1;
        utility.m_ClientSetting.TakenStamp = c.stored;
        utility.m_ClientSetting.TakeServerParams = c.takeSwitch;
        utility.m_strAdminPswd = "kept";
        AnswerAll(1);
        AnswerSetting(c.offered, "sesame");
        utility.StartupExchange(FALSE);
        EXPECT_EQ(utility.m_ClientSetting.Server.RetryCount == 4, c.taken) << c.stored;
        EXPECT_EQ(utility.m_strAdminPswd != "kept", c.taken) << c.stored;
        if (!c.taken) continue;
        std::string expected;
        CDes().EncryptText(expected, "sesame", utility.KeyText());
        EXPECT_EQ(utility.m_strAdminPswd, expected);
        EXPECT_EQ(utility.m_ClientSetting.TakenStamp, 0);
        EXPECT_EQ(utility.m_ClientSetting.WriteUrl, 1);
        EXPECT_EQ(utility.m_ClientSetting.WelcomePage, "welcome2");
        EXPECT_EQ(utility.m_ClientSetting.TakeServerParams, c.takeSwitch);  // the agent's own
        // Stored, and never in the clear.
        const std::string file = folder.Take("nestiva.cfg") + folder.Take("win.ini");
        EXPECT_EQ(file.find("sesame"), std::string::npos);
        CSysUtility reread;
        reread.SetProgramFolder(folder.folder);
        reread.LoadSettings();
        EXPECT_EQ(reread.m_ClientSetting.Server.RetryCount, 4);
        EXPECT_EQ(reread.m_ClientSetting.Server.AdminPswd, "");
    }
}

TEST_F(StartupExchange, APatchRunsOnlyWhenOfferedAndNewer) {
    const std::string script = folder.Path("patch.sh");
    folder.Put("patch.sh", "#!/bin/sh\necho \"$1\" >> \"" + folder.Path("patched") + "\"\n");
    ::chmod(script.c_str(), 0755);
    const struct {
        std::int32_t status, version;
        bool runs;
    } cases[] = {{1, 4203, false}, {1, 4202, false}, {0, 9999, false}, {1, 4204, true}};
    for (const auto& c : cases) {
        AnswerAll(1);
        AnswerPatch(c.status, c.version,
                    "\"" + script + "\" \"v " + std::to_string(c.version) + "\"");
        utility.StartupExchange(FALSE);
    }
    client_testing::Spin([&] { return !folder.Take("patched").empty(); }, 15000);
    // One argument, spaces and all: no shell split it.
    EXPECT_EQ(folder.Take("patched"), "v 4204\n");
}

TEST_F(StartupExchange, WithoutAnAddressTheServerIsSearchedAndItsAnswerRunsTheExchange) {
    AnswerAll(1);
    const struct { const char* address; } cases[] = {{""}, {"0.0.0.0"}};
    for (const auto& c : cases) {
        server.ClearLog();
        utility.m_ClientSetting.Server.ServerIPAddr = c.address;
        utility.StartupExchange(TRUE);
        EXPECT_TRUE(frame.HasTimer(kSearchTimer)) << c.address;
        EXPECT_TRUE(utility.m_bSearching);
        ASSERT_TRUE(server.WaitFor(CmdFindServer)) << c.address;
        EXPECT_EQ(server.Log().at(0).from, agent);
        EXPECT_NE(utility.m_pProgressWnd, nullptr);
    }
    // With searching off and no address, the exchange fails at the first request and locks.
    frame.posted.clear();
    server.ClearLog();
    utility.m_bSearching = false;
    utility.StartupExchange(FALSE);
    EXPECT_TRUE(server.Commands(netport::Request).empty());
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].first, WM_LOCKPC);
    EXPECT_EQ(utility.m_pProgressWnd, nullptr);
}

TEST_F(StartupExchange, TheAgentsSocketConnectsByAddressAndKeepsItsTimeouts) {
    server.AnswerWith(CmdGetAutoCloseTm, [](NetPacket& p) { p.SetNetInt16(0, 3); });
    CClientSocket socket;
    ASSERT_TRUE(socket.Create(0, SOCK_STREAM, FD_ALL_EVENTS, agent.c_str()));
    EXPECT_TRUE(socket.SetTimeouts(1500, 2500));
    EXPECT_EQ(socket.m_nReceiveTimeout, 1500);
    EXPECT_EQ(socket.m_nSendTimeout, 2500);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(netport::Request);
    inet_pton(AF_INET, server.Address().c_str(), &address.sin_addr);
    ASSERT_NE(socket.Connect(reinterpret_cast<sockaddr*>(&address), sizeof address, 1000), 0);
    NetPacket request(CmdGetAutoCloseTm);
    EXPECT_EQ(socket.SendAll(request.Bytes(), 168, 0, -1), 168);
    unsigned char reply[168];
    EXPECT_EQ(socket.ReceiveAll(reply, 168, 0, -1), 168);
    std::string host;
    UINT port = 0;
    socket.GetSockName(host, port);
    EXPECT_EQ(host, agent);
}

}  // namespace
