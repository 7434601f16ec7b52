// The report receiver on UDP 18022, fed by simulated client PCs and by a stranger.
#include <fstream>
#include <iterator>

#include <QWidget>
#include "NetworkFixture.h"
#include "TessalyPtr.h"
#include "common_net/IPAddress.h"
#include "shell/recording_sound_player.h"
#include "text/gbk.h"

#include "ui/wnd.h"

namespace {

class DatagramReceiverTest : public NetworkFixture {
protected:
    void SetUp() override { Start({{"1", 10}, {"2", 11}}); }

    std::string NewMessages() {
        std::ifstream in(folder.PathOf("NewMsg.dat"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DatagramReceiverTest, StatusReportsMoveTheAccountByTheEcho) {
    manager->ShowMachineView();
    LogOnNormal("0012", "1", 2, 0, 10);
    context->ClientSetting.TimeUpAction = 3;  // remind only

    Agent("1").Report(Server(), 4, 2048, 0);
    ASSERT_TRUE(RunUntil([&] { return Machine("1").GetState() == 2; }));
    EXPECT_EQ(Machine("1").GetProcessNum(), 4);
    EXPECT_EQ(Machine("1").GetFreeDskC(), 2048);
    EXPECT_EQ(list->GetItemText(0, 6), "2048MB");
    EXPECT_EQ(User("0012").GetTimerType(), 2) << "echo 0 leaves the account";

    User("0012").PutRefreshFlag(-1);
    Agent("1").Report(Server(), 4, 2048, 2);
    ASSERT_TRUE(RunUntil([&] { return User("0012").GetTimerType() == 5; }));
    EXPECT_EQ(User("0012").GetRefreshFlag(), 5);
    EXPECT_EQ(frame.reminded, std::vector<std::string>{"0012"});

    Agent("1").Report(Server(), 4, 2048, 1);
    ASSERT_TRUE(RunUntil([&] { return User("0012").GetTimerType() == 4; }));
    EXPECT_EQ(frame.timeUp, std::vector<std::string>{"0012"});
    EXPECT_EQ(User("0012").GetMachineID().utf8(), "1") << "remind only keeps the machine";
}

TEST_F(DatagramReceiverTest, TimeUpWithTheLockSettingFreesTheMachineAndKeepsTheCardType) {
    manager->ShowMachineView();
    LogOnNormal("0012", "1", 1, 60, 10);
    User("0012").UpdateCardType(3, context->ConnControl.get());
    context->ClientSetting.TimeUpAction = 2;

    Agent("1").Report(Server(), 1, 100, 1);
    ASSERT_TRUE(RunUntil([&] { return !frame.timeUp.empty(); }));
    EXPECT_EQ(User("0012").GetMachineID().utf8(), "");
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "");
    EXPECT_EQ(frame.machineOfUser, std::vector<std::string>{"0012>"});
    EXPECT_EQ(list->GetItemText(0, 4), "空闲");

    // What a restarted server reads back: the card type above the timer type.
    auto properties = CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC);
    auto rows = properties.ListAll(context->ConnControl.get());
    ASSERT_FALSE(rows.GetEOF());
    com::Variant column;
    column.vt = VT_BSTR;
    column.bstrVal = SysAllocString(u"TimerType");
    com::Variant word = rows.GetFields().GetItem(column).GetValue();
    EXPECT_EQ(word.iVal, 3 * 256 + 4);
}

TEST_F(DatagramReceiverTest, AStrangerIsIgnoredExceptForTheNetworkPagesAnswers) {
    LogOnNormal("0012", "1", 2, 0, 10);
    TestAgent stranger(LoopbackAddress(99));

    CWnd page(new QWidget);
    std::vector<std::uintptr_t> answered, found;
    page.OnMessage(WM_MACHINEANSWERED, [&](WPARAM w, LPARAM) {
        answered.push_back(w);
        return 0;
    });
    page.OnMessage(WM_MACHINEFOUND, [&](WPARAM w, LPARAM l) {
        found.push_back(w);
        EXPECT_EQ(
            std::memcmp(reinterpret_cast<const unsigned char*>(l), "\x01\x02\x03\x04\x05\x06", 6),
            0);
        return 0;
    });

    for (std::uint32_t cmd : {CmdStatusReport, CmdShortMsg, CmdScreenReady, CmdClientExit,
                              CmdFindServer, CmdRebootAck}) {
        NetPacket packet(cmd);
        packet.SetNetInt32(8, 1);
        stranger.Send(Server(), packet);
    }
    NetPacket mac(CmdMacReply);
    mac.SetBytes(0, "\x01\x02\x03\x04\x05\x06", 6);
    stranger.Send(Server(), NetPacket(CmdPingAck));  // no window yet: lost
    Settle();
    receiver->SetAnswerWindow(&page);
    stranger.Send(Server(), NetPacket(CmdPingAck));
    stranger.Send(Server(), mac);
    ASSERT_TRUE(RunUntil([&] { return answered.size() == 1 && found.size() == 1; }));
    EXPECT_EQ(answered[0], IPAddrToNum(LoopbackAddress(99)));
    EXPECT_EQ(found[0], IPAddrToNum(LoopbackAddress(99)));
    receiver->WithdrawAnswerWindow(&page);
    stranger.Send(Server(), NetPacket(CmdPingAck));
    Settle();
    EXPECT_EQ(answered.size(), 1u) << "a withdrawn window gets nothing";

    EXPECT_EQ(User("0012").GetTimerType(), 2);
    EXPECT_TRUE(frame.timeUp.empty());
    EXPECT_TRUE(frame.messages.empty());
    EXPECT_TRUE(stranger.Collect(50).empty()) << "no server address, no screen request";
    EXPECT_EQ(Machine("1").GetState(), 1);
}

TEST_F(DatagramReceiverTest, EveryCodeFromAMachineOfTheTable) {
    NetPacket ready(CmdScreenReady);
    Agent("2").Send(Server(), ready);
    Agent("2").Send(Server(), NetPacket(CmdFindServer));
    ASSERT_TRUE(RunUntil([&] { return Agent("2").Collect().size() == 2; }));
    EXPECT_EQ(Agent("2").Of(CmdSendScreen).size(), 1u);
    const auto address = Agent("2").Of(CmdServerAddr);
    ASSERT_EQ(address.size(), 1u);
    EXPECT_EQ(address[0].Text(0, 16), Server());

    LogOnNormal("0012", "2", 2, 0, 10);
    Agent("2").Report(Server(), 1, 1, 0);
    ASSERT_TRUE(RunUntil([&] { return Machine("2").GetState() == 2; }));
    for (std::uint32_t cmd : {CmdClientExit, CmdRebootAck}) {
        Agent("2").Send(Server(), NetPacket(cmd));
        ASSERT_TRUE(RunUntil([&] { return Machine("2").GetState() == 1; })) << cmd;
        EXPECT_TRUE(User("0012")) << "the account stays open";
        Machine("2").PutState(2);
    }
}

TEST_F(DatagramReceiverTest, OnlyDatagramsOfExactlyOnePacketCount) {
    for (std::size_t size : {100u, 200u}) {
        std::vector<unsigned char> bytes(size, 0);
        NetPacket report(CmdStatusReport);
        std::memcpy(bytes.data(), report.Bytes(), std::min<std::size_t>(size, 168));
        Agent("1").SendBytes(Server(), bytes.data(), bytes.size());
    }
    Settle();
    EXPECT_EQ(Machine("1").GetState(), 1);
    Agent("1").Report(Server(), 1, 1, 0);
    ASSERT_TRUE(RunUntil([&] { return Machine("1").GetState() == 2; }))
        << "the receiver still works after them";
}

TEST_F(DatagramReceiverTest, ShortMessagesLandInNewMsgDat) {
    auto player = std::make_shared<shell::RecordingSoundPlayer>();
    shell::SetSoundPlayer(player);
    LogOnNormal("0012", "1", 2, 0, 10);
    NetPacket fromCustomer(CmdShortMsg);
    fromCustomer.SetText(0, 164, std::string(20, '*') + "请给我一瓶水，谢谢");
    Agent("1").Send(Server(), fromCustomer);
    NetPacket unterminated(CmdShortMsg);  // no zero anywhere in the body
    std::vector<unsigned char> full(164, 'a');
    unterminated.SetBytes(0, full.data(), full.size());
    Agent("2").Send(Server(), unterminated);
    NetPacket third(CmdShortMsg);
    third.SetText(0, 164, "hello");
    Agent("2").Send(Server(), third);
    ASSERT_TRUE(RunUntil([&] { return frame.messages.size() == 3; }));

    const std::string file = NewMessages();
    ASSERT_EQ(file.size(), 3 * kShortMsgRecordSize);
    EXPECT_EQ(frame.panes[4], "新消息：3");
    EXPECT_EQ(std::string(file.data()), "0012");
    // Cut to 30 bytes at a character boundary: 20 stars and five Chinese characters.
    EXPECT_EQ(text::Utf8FromGbk(std::string(file.data() + 17)),
              std::string(20, '*') + "请给我一瓶");
    DATE when = 0;
    std::memcpy(&when, file.data() + 48, 8);
    EXPECT_EQ(when, timekeeping::NowDate());
    EXPECT_EQ(file[56], '\0') << "nobody on machine 2";
    EXPECT_EQ(std::string(file.data() + 56 + 17), std::string(30, 'a'));
    EXPECT_EQ(std::string(frame.messages[2].begin() + 17, frame.messages[2].begin() + 22), "hello");
    EXPECT_EQ(player->Numbers(), (std::vector<int>{800, 800, 800}));
    shell::SetSoundPlayer(nullptr);
}

}  // namespace

// A PC that knows no server searches for it by the LAN's broadcast. Bound to the server's own
// address, the receiver hears it on the configured broadcast address too and answers as it
// answers on its own; a stranger's search there is dropped the same way.
class BroadcastSearch : public DatagramReceiverTest {
protected:
    void SetUp() override {
        CAsyncSocket::SetBroadcastAddress(LoopbackAddress(255));
        DatagramReceiverTest::SetUp();
    }
};

TEST_F(BroadcastSearch, ASearchByTheBroadcastIsAnsweredWithTheServersAddress) {
    ASSERT_TRUE(receiver->HearsBroadcasts());
    Agent("1").Send(LoopbackAddress(255), NetPacket(CmdFindServer));
    ASSERT_TRUE(RunUntil([&] { return !Agent("1").Of(CmdServerAddr).empty(); }));
    EXPECT_EQ(Agent("1").Of(CmdServerAddr)[0].Text(0, 16), Server());

    TestAgent stranger(LoopbackAddress(40));
    ASSERT_TRUE(stranger.Bound());
    stranger.Send(LoopbackAddress(255), NetPacket(CmdFindServer));
    Settle();
    EXPECT_TRUE(stranger.Collect(50).empty());
}
