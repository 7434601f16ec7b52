// The request port over real TCP: simulated client PCs connect from their own loopback
// addresses to the listener on the server's address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "AgentRequests.h"
#include "CRequestListener.h"
#include "CashierRequests.h"
#include "HarroletPtr.h"
#include "NetworkFixture.h"
#include "RequestFrame.h"
#include "TestRequester.h"
#include "common_binding/Binding.h"
#include "common_members/CMemberDotRule.h"
#include "common_net/RequestBodies.h"
#include "price/PriceFile.h"
#include "shell/recording_sound_player.h"
#include "text/gbk.h"

namespace {

class RecordingRequestFrame : public RequestFrame {
public:
    com::ComPtr<IUnknown> NewUserEventSink() override { return sink; }
    void AddUserRow(const Ibus_UserCPtr& user) override { rows.push_back(user.GetUserID().utf8()); }
    void UpdateMachineOfUser(const std::string& userID, const std::string& machineID) override {
        machineOfUser.push_back(userID + ">" + machineID);
    }
    std::int32_t LimitTmMachineAllowed(const std::string& typeName) override {
        return limitTmTypes.count(typeName) ? 1 : 0;
    }
    CMemberDotRule& MemberDotRule() override { return *points; }

    com::ComPtr<IUnknown> sink;
    std::unique_ptr<CMemberDotRule> points;
    std::vector<std::string> rows, machineOfUser;
    std::set<std::string> limitTmTypes;
};

class RequestServerTest : public NetworkFixture {
protected:
    void SetUp() override {
        Start({{"1", 10}, {"2", 11}});
        requests.sink = sink;
        requests.points = std::make_unique<CMemberDotRule>(folder.CfgPath());
        requests.points->Attach(context->ConnMember.get(), context->NetPub);
        listener = std::make_unique<CRequestListener>(0, *context, *manager, requests);
        ASSERT_TRUE(listener->Open(Server(), netport::Request));
    }

    // Sends the bytes from the host's address and waits for the server to end its side.
    std::vector<unsigned char> Exchange(int host, const void* bytes, std::size_t length) {
        TestRequester peer(LoopbackAddress(host), Server(), netport::Request);
        EXPECT_TRUE(peer.Connected());
        EXPECT_TRUE(peer.Send(bytes, length));
        EXPECT_TRUE(RunUntil([&] { return peer.Ended(); }, 8000));
        return peer.received;
    }
    std::optional<NetPacket> Ask(int host, const NetPacket& request) {
        const auto bytes = Exchange(host, request.Bytes(), NetPacket::kSize);
        return NetPacket::FromBytes(bytes.data(), bytes.size());
    }
    NetPacket LogonRequest(const std::string& number, const std::string& password) {
        NetPacket request(CmdLogon);
        request.SetText(0, 17, number);
        request.SetText(17, 17, password);
        return request;
    }
    void AddMember(const std::string& id, const std::string& type, const std::string& password,
                   long long balanceCents, DATE validUntil = 0.0) {
        auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
        members.Add(id, type, "Han Mei", "1", "110102", "Co", "CN", "regular", password,
                    timekeeping::NowDate(), CY{balanceCents * 100}, "Nestiva", "",
                    context->ConnMember.get());
        auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
        limits.Add(id, timekeeping::NowDate(), validUntil, 0, context->ConnMember.get());
    }
    // Sixty-four silent strangers, four from each of the sixteen addresses from 100, fill the
    // slots in this order.
    void FillWithSilentStrangers(std::vector<std::unique_ptr<TestRequester>>& idle) {
        for (std::size_t i = 0; i < CRequestListener::kMaxConnections; ++i) {
            idle.push_back(std::make_unique<TestRequester>(
                LoopbackAddress(100 + static_cast<int>(i / CRequestListener::kMaxPerPeer)),
                Server(), netport::Request));
            ASSERT_TRUE(RunUntil([&] { return listener->ConnectionCount() == i + 1; }));
        }
    }
    std::int16_t Result(const std::optional<NetPacket>& reply) {
        return reply ? (*reply).Get<requestbody::ShortReply>().Value : -1;
    }

    RecordingRequestFrame requests;
    std::unique_ptr<CRequestListener> listener;
};

TEST_F(RequestServerTest, FixedRepliesRepeatTheCodeAndCarryTheStoredRecords) {
    context->AutoCloseTm = 15;
    context->UrlForbid.RecordUrl = 1;
    context->UrlForbid.LimitUrl = 7;
    context->ClientSetting.ArchiveDiskSize = 12;

    const auto patch = Ask(10, NetPacket(CmdGetPatch));
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->Cmd(), CmdGetPatch);
    EXPECT_EQ(patch->NetInt32(0), 1);
    EXPECT_EQ(patch->NetInt32(124), 0) << "no patch command";

    const auto setting = Ask(10, NetPacket(CmdGetClientSetting));
    ASSERT_TRUE(setting);
    const auto expected = context->ClientSetting.Encode(fields::ByteOrder::Network);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), setting->Body()));
    EXPECT_EQ(setting->NetInt16(82), 12);

    const auto urls = Ask(11, NetPacket(CmdGetUrlForbid));
    ASSERT_TRUE(urls);
    EXPECT_EQ(urls->NetInt32(0), 1);
    EXPECT_EQ(urls->NetInt32(36), 7);

    const auto close = Ask(11, NetPacket(CmdGetAutoCloseTm));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->Cmd(), CmdGetAutoCloseTm);
    EXPECT_EQ(close->NetInt16(0), 15);
}

TEST_F(RequestServerTest, ThePatchVersionComesFromTheFileTitle) {
    EXPECT_EQ(AgentRequests::PatchVersion("/srv/Patch_12.exe"), 12);
    EXPECT_EQ(AgentRequests::PatchVersion("xPatch_3.exe"), 0) << "only leading characters go";
    EXPECT_EQ(AgentRequests::PatchVersion("taP_7"), 7) << "a set of characters, not a prefix";

    const std::string path = folder.PathOf("Patch_12.exe");
    std::ofstream(path) << "x";
    context->ClientPatchPath = path;
    auto reply = Ask(10, NetPacket(CmdGetPatch));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt32(124), 12);
    EXPECT_EQ(reply->Text(4, 120), path);

    // A command longer than its slot goes cut to 119 bytes; the version is the file's.
    const std::string longPath = folder.PathOf(std::string(130, 'P') + "atch_14.exe");
    std::ofstream(longPath) << "x";
    context->ClientPatchPath = longPath;
    reply = Ask(10, NetPacket(CmdGetPatch));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text(4, 120), longPath.substr(0, 119));
    EXPECT_EQ(reply->NetInt32(124), 14);

    context->ClientPatchPath = folder.PathOf("Patch_13.exe");  // missing
    reply = Ask(10, NetPacket(CmdGetPatch));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt32(0), 1);
    EXPECT_EQ(reply->NetInt32(124), 0);
}

TEST_F(RequestServerTest, RegisteringAPcReportsItsStateAndUser) {
    manager->ShowMachineView();
    context->ServerSetting.PubTitle = "星海网吧星海网吧星海网吧星海网吧";  // 32 bytes
    NetPacket request(CmdRegisterClient);
    request.SetNetInt16(0, 6);
    request.SetNetInt32(4, 4096);

    auto reply = Ask(10, request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 5) << "free machine";
    EXPECT_EQ(reply->Text(2, 18), "");
    EXPECT_EQ(reply->NetInt32(24), static_cast<std::int32_t>(StartTime()));
    EXPECT_EQ(reply->Text(28, 32), "星海网吧星海网吧星海网吧星海网") << "cut to 31 bytes, whole";
    EXPECT_EQ(Machine("1").GetProcessNum(), 6);
    EXPECT_EQ(Machine("1").GetFreeDskC(), 4096);
    EXPECT_EQ(Machine("1").GetState(), 2);

    LogOnNormal("0012", "2", 4, 0, 10);  // time already up
    Agent("2").Clear();
    reply = Ask(11, request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 2);
    EXPECT_EQ(reply->Text(2, 18), "0012");
    EXPECT_EQ(reply->NetInt32(20), context->TimeUtil.GetTime(User("0012").GetBeginTm()));
    ASSERT_TRUE(RunUntil([&] { return !Agent("2").Of(CmdPollStatus).empty(); }));
    EXPECT_EQ(Agent("2").Of(CmdPollStatus)[0].NetInt32(4), 1) << "reminder 1 at once";

    Machine("1").PutUsedBy("ghost");
    reply = Ask(10, request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 5);
    EXPECT_EQ(reply->Text(2, 18), "ghost");
    EXPECT_EQ(reply->NetInt32(20), 0);
}

// The PC is polled for a user whose time is up only once it has its reply, as it is told the
// user first.
TEST_F(RequestServerTest, TheImmediatePollFollowsTheReply) {
    LogOnNormal("0012", "2", 4, 0, 10);  // time already up
    NetPacket registration(CmdRegisterClient);
    const NetPacket requests[] = {registration, LogonRequest("0012", "")};
    for (const NetPacket& request : requests) {
        Agent("2").Clear();
        NetPacket packet = request;
        std::function<void()> afterReply;
        ASSERT_TRUE(listener->Dispatch(packet, LoopbackAddress(11), &afterReply)) << request.Cmd();
        ASSERT_TRUE(afterReply) << request.Cmd();
        Drain(100);
        EXPECT_TRUE(Agent("2").Of(CmdPollStatus).empty()) << request.Cmd() << ": not before";
        afterReply();
        ASSERT_TRUE(RunUntil([&] { return !Agent("2").Of(CmdPollStatus).empty(); }))
            << request.Cmd();
        EXPECT_EQ(Agent("2").Of(CmdPollStatus)[0].NetInt32(4), 1) << request.Cmd();
    }
}

TEST_F(RequestServerTest, LogonOfANormalUser) {
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddNormalUser("0031", context->NormalUserTypeName, timekeeping::NowDate(), 0, 2,
                        CY{50000}, 1, context->ConnControl.get());
    User("0031").PutPswd("abc");

    EXPECT_EQ(Result(Ask(10, LogonRequest("0031", "xyz"))), 3);
    EXPECT_EQ(User("0031").GetMachineID().utf8(), "");
    const auto reply = Ask(10, LogonRequest("0031", "abc"));
    EXPECT_EQ(Result(reply), 1);
    EXPECT_EQ(reply->NetInt32(4), context->TimeUtil.GetTime(User("0031").GetBeginTm()));
    EXPECT_EQ(User("0031").GetMachineID().utf8(), "1");
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "0031");

    // The same user from the other PC moves there.
    EXPECT_EQ(Result(Ask(11, LogonRequest("0031", "abc"))), 1);
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "");
    EXPECT_EQ(Machine("2").GetUsedBy().utf8(), "0031");

    EXPECT_EQ(Result(Ask(10, LogonRequest("0999", "abc"))), 5) << "neither user nor member";
    EXPECT_TRUE(requests.rows.empty());
}

// Log-ons that are in together are served together, each answered as it would be alone; a
// member opened on the spot among them and another request in beside them are served too.
TEST_F(RequestServerTest, LogonsInTogetherAreEachAnsweredAsAlone) {
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddNormalUser("0031", context->NormalUserTypeName, timekeeping::NowDate(), 0, 2,
                        CY{50000}, 1, context->ConnControl.get());
    AddMember("7001", "会员", "pw", 3000);
    context->AutoCloseTm = 15;
    const NetPacket close(CmdGetAutoCloseTm);
    const NetPacket normal = LogonRequest("0031", "abc"), member = LogonRequest("7001", "pw");
    const struct {
        int host;
        const NetPacket* request;
    } sent[] = {{10, &normal}, {11, &member}, {10, &close}};
    std::vector<std::unique_ptr<TestRequester>> peers;
    for (const auto& s : sent) {
        peers.push_back(
            std::make_unique<TestRequester>(LoopbackAddress(s.host), Server(), netport::Request));
        ASSERT_TRUE(peers.back()->Connected());
        ASSERT_TRUE(peers.back()->Send(s.request->Bytes(), NetPacket::kSize));
    }
    ASSERT_TRUE(RunUntil(
        [&] { return std::all_of(peers.begin(), peers.end(), [](auto& p) { return p->Ended(); }); },
        8000));
    std::vector<std::int16_t> results;
    for (const auto& peer : peers) {
        const auto reply = NetPacket::FromBytes(peer->received.data(), peer->received.size());
        results.push_back(Result(reply));
    }
    EXPECT_EQ(results, (std::vector<std::int16_t>{1, 2, 15}));
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "0031");
    EXPECT_EQ(Machine("2").GetUsedBy().utf8(), "7001");
    EXPECT_EQ(requests.rows, std::vector<std::string>{"7001"});
}

TEST_F(RequestServerTest, AStoredValueMemberIsOpenedOnTheSpot) {
    AddMember("7001", "会员", "pw", 3000);  // 30 yuan
    EXPECT_EQ(Result(Ask(10, LogonRequest("7001", "bad"))), 3);
    EXPECT_FALSE(User("7001")) << "a refusal opens nothing";

    const auto reply = Ask(10, LogonRequest("7001", "pw"));
    ASSERT_TRUE(reply);
    EXPECT_GE(Result(reply), 1);
    ASSERT_TRUE(User("7001"));
    EXPECT_EQ(User("7001").GetAdvPaymentRsv().int64, 3000 * 100) << "the balance moves in";
    EXPECT_EQ(requests.rows, std::vector<std::string>{"7001"});
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "7001");

    AddMember("7002", "会员", "pw", 0);
    EXPECT_EQ(Result(Ask(11, LogonRequest("7002", "pw"))), 7) << "used up";
    context->ServerSetting.RsvMemberSelfLogon = 0;
    AddMember("7003", "会员", "pw", 3000);
    EXPECT_EQ(Result(Ask(11, LogonRequest("7003", "pw"))), 6);
    EXPECT_FALSE(User("7002"));
    EXPECT_FALSE(User("7003"));
}

// Five wrong passwords for one account within a minute block its checks for a minute, from
// whichever PC they come; other accounts are checked as ever.
TEST_F(RequestServerTest, GuessedPasswordsBlockTheAccountForAMinute) {
    AddMember("7001", "会员", "pw", 3000);
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddNormalUser("0031", context->NormalUserTypeName, timekeeping::NowDate(), 0, 2,
                        CY{50000}, 1, context->ConnControl.get());
    User("0031").PutPswd("abc");

    for (int guess = 0; guess < 1000; ++guess)
        ASSERT_EQ(Result(Ask(10 + guess % 2, LogonRequest("7001", "g" + std::to_string(guess)))), 3)
            << guess;
    EXPECT_EQ(Result(Ask(10, LogonRequest("7001", "pw"))), 3) << "blocked: not even checked";
    EXPECT_EQ(Result(Ask(10, LogonRequest("7001", "pw"))), 3) << "whatever the case";
    EXPECT_FALSE(User("7001"));
    for (int guess = 0; guess < 5; ++guess)
        EXPECT_EQ(Result(Ask(11, LogonRequest("0031", "xyz"))), 3);
    EXPECT_EQ(Result(Ask(11, LogonRequest("0031", "abc"))), 3) << "an open account too";

    timekeeping::AdvanceClock(PasswordGuard::kLockSeconds);
    EXPECT_GE(Result(Ask(10, LogonRequest("7001", "pw"))), 1) << "a minute later";
    EXPECT_EQ(Result(Ask(11, LogonRequest("0031", "abc"))), 1);

    // The old password of a change is one of the account's checks.
    NetPacket change(CmdChangeMemberPswd);
    change.SetText(17, 17, "n3w");
    for (int guess = 0; guess < 5; ++guess) {
        change.SetText(0, 17, "old" + std::to_string(guess));
        EXPECT_EQ(Result(Ask(10, change)), 1);
    }
    change.SetText(0, 17, "pw");
    EXPECT_EQ(Result(Ask(10, change)), 1) << "blocked";
    timekeeping::AdvanceClock(PasswordGuard::kLockSeconds);
    EXPECT_EQ(Result(Ask(10, change)), 2);
}

TEST_F(RequestServerTest, ATimePackageMembersRefusalsComeInTheirOrder) {
    const std::string type = context->LimitTmUserTypeName;
    const std::string machineType = context->GetMachineTypeName(0);
    const DATE tomorrow = timekeeping::NowDate() + 1.0, yesterday = timekeeping::NowDate() - 1.0;
    AddMember("8001", type, "pw", 0, tomorrow);
    AddMember("8002", type, "pw", 0, yesterday);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* number;
        const char* password;
        std::int16_t result;
    };
    const std::vector<Case> cases = {
        {"not allowed at all", [&] { context->AllowLimitTm = 0; }, "8001", "pw", 6},
        {"machine type closed",
         [&] {
             context->AllowLimitTm = 1;
             requests.limitTmTypes.clear();
         },
         "8001", "pw", 6},
        {"self log-on off",
         [&] {
             requests.limitTmTypes = {machineType};
             context->ServerSetting.LimitTmMemberSelfLogon = 0;
         },
         "8001", "pw", 6},
        {"expired before the password", [&] { context->ServerSetting.LimitTmMemberSelfLogon = 1; },
         "8002", "bad", 8},
        {"wrong password", [] {}, "8001", "bad", 3},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(Result(Ask(10, LogonRequest(c.number, c.password))), c.result) << c.what;
        EXPECT_FALSE(User(c.number)) << c.what;
    }
    const auto reply = Ask(10, LogonRequest("8001", "pw"));
    EXPECT_GE(Result(reply), 1);
    ASSERT_TRUE(User("8001"));
    EXPECT_EQ(User("8001").GetUserType().utf8(), type);
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "8001");
}

TEST_F(RequestServerTest, UseModeChangesAndLeavingThePc) {
    LogOnNormal("0012", "1", 2, 0, 10);
    NetPacket request(CmdChangeUseMode);
    request.SetNetInt16(0, User("0012").GetUseMode());
    EXPECT_EQ(Result(Ask(10, request)), 3) << "same mode";
    EXPECT_EQ(User("0012").GetUseModeChangedNum(), 0);
    EXPECT_EQ(Result(Ask(11, request)), 1) << "no customer";
    context->ServerSetting.AllowChangeUseMode = 0;
    EXPECT_EQ(Result(Ask(10, request)), 1);
    context->ServerSetting.AllowChangeUseMode = 1;
    request.SetNetInt16(0, User("0012").GetUseMode() == 1 ? 2 : 1);
    EXPECT_GE(Result(Ask(10, request)), 4);
    context->ServerSetting.MaxUseModeChanges = 1;
    EXPECT_EQ(Result(Ask(10, request)), 2);

    EXPECT_TRUE(Exchange(10, NetPacket(CmdLogoff).Bytes(), NetPacket::kSize).empty());
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "");
    EXPECT_EQ(User("0012").GetMachineID().utf8(), "");
    EXPECT_EQ(requests.machineOfUser, std::vector<std::string>{"0012>"});
}

TEST_F(RequestServerTest, MemberSelfServiceOnTheAgent) {
    LogOnMember("7001", "1", 2, 0, 5000, 5000);  // 50 yuan on file and as prepayment
    LogOnNormal("0012", "2", 2, 0, 10);
    timekeeping::AdvanceClock(2 * 3600);

    // 37: the running consumption.
    auto info = Ask(10, NetPacket(CmdGetConsumeInfo));
    ASSERT_TRUE(info);
    auto consume = (*info).Get<requestbody::ConsumeInfo>();
    EXPECT_EQ(consume.Status, 1);
    EXPECT_EQ(consume.BeginTm, User("7001").GetBeginTm());
    EXPECT_GT(consume.UsageFee.Units(), 0);
    EXPECT_EQ(consume.RsvLeft.Units(), 5000 * 100 - consume.UsageFee.Units());
    EXPECT_EQ(consume.CashDue.Units(), 0);
    EXPECT_EQ(consume.Points, "该会员没有积点定义");
    EXPECT_EQ((*Ask(11, NetPacket(CmdGetConsumeInfo))).Get<requestbody::ConsumeInfo>().Status, 3);

    MemberDotRate level;
    level.Name = "金卡会员尊享至尊白金级别贵宾";  // 28 bytes: the text outgrows its 95
    level.MemberType = "会员";
    level.FirstDot = 0;
    level.LastDot = 100000;
    level.Discount = 90;
    level.FreeDot = 1000000;
    requests.points->AddRate(level);
    requests.points->AmountPerDot = CY{10000};
    consume = (*Ask(10, NetPacket(CmdGetConsumeInfo))).Get<requestbody::ConsumeInfo>();
    const std::int32_t points =
        User("7001").GetMemberDot() + requests.points->CalcDot(consume.UsageFee.ToCY());
    const std::string whole = "当前积点：" + std::to_string(points) + "\n会员等级：" + level.Name +
                              "\n享受折扣：90%\n您现在正在享受免费消费\n免费点数剩余：" +
                              std::to_string(level.FreeDot - points);
    ASSERT_GT(text::GbkFromUtf8(whole).size(), 95u);
    EXPECT_EQ(consume.Points, text::Utf8FromGbk(text::CutGbk(text::GbkFromUtf8(whole), 95)))
        << "cut to 95 bytes at a character boundary";
    requests.points->RemoveRate(level.Name);

    // 36: the member's password.
    NetPacket change(CmdChangeMemberPswd);
    change.SetText(0, 17, "wrong");
    change.SetText(17, 17, "n3w");
    EXPECT_EQ(Result(Ask(10, change)), 1);
    change.SetText(0, 17, "");
    ASSERT_TRUE(folder.Execute("Member.mdb",
                               "CREATE TRIGGER refuse BEFORE UPDATE ON MemTab_Member "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(Result(Ask(10, change)), 3) << "the member store refused";
    EXPECT_EQ(User("7001").GetPswd().utf8(), "");
    ASSERT_TRUE(folder.Execute("Member.mdb", "DROP TRIGGER refuse"));
    EXPECT_EQ(Result(Ask(10, change)), 2);
    EXPECT_EQ(User("7001").GetPswd().utf8(), "n3w");
    EXPECT_EQ(Query("Control.mdb",
                    "SELECT Count(*) FROM CurTab_UserProp WHERE UserID = '7001' "
                    "AND Pswd = 'n3w' AND MachineID = '1'"),
              1)
        << "the open account's row, read at a restart";
    EXPECT_EQ(Result(Ask(11, change)), 4) << "not a member";

    // 35: self check-out of a normal user is refused, the member's stored value pays.
    EXPECT_EQ(Result(Ask(11, NetPacket(CmdSelfCheckOut))), 3);
    const long long fee =
        (*Ask(10, NetPacket(CmdGetConsumeInfo))).Get<requestbody::ConsumeInfo>().UsageFee.Units();
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    EXPECT_EQ(Result(Ask(10, NetPacket(CmdSelfCheckOut))), 1);
    EXPECT_FALSE(User("7001"));
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "");
    EXPECT_EQ(members.GetMoney("7001", context->ConnMember.get()).int64, 5000 * 100 - fee);
    EXPECT_EQ(Result(Ask(10, NetPacket(CmdSelfCheckOut))), 4) << "nobody left on the PC";
    ASSERT_TRUE(RunUntil([&] { return !Agent("1").Of(CmdEndSession).empty(); }));

    context->ServerSetting.RsvMemberSelfCheckOut = 0;
    EXPECT_EQ(Result(Ask(11, NetPacket(CmdSelfCheckOut))), 2);
}

TEST_F(RequestServerTest, ATimePackageMemberChecksOutForNothing) {
    const DATE tomorrow = timekeeping::NowDate() + 1.0;
    AddMember("8001", context->LimitTmUserTypeName, "pw", 0, tomorrow);
    requests.limitTmTypes = {context->GetMachineTypeName(0)};
    ASSERT_GE(Result(Ask(10, LogonRequest("8001", "pw"))), 1);
    timekeeping::AdvanceClock(3600);
    EXPECT_EQ(Result(Ask(10, NetPacket(CmdSelfCheckOut))), 1);
    EXPECT_FALSE(User("8001"));
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    EXPECT_EQ(members.GetMoney("8001", context->ConnMember.get()).int64, 0);
}

// Members pay 2 yuan an hour with no least charge; ordinary charges are cut to the whole yuan,
// members' to the fen.
class MemberChargeTest : public RequestServerTest {
protected:
    void SetUp() override {
        PriceTariff tariff;
        tariff.PrecisionDegree = 4;
        tariff.Advance = 2;
        tariff.CarryAmount = 10;
        PriceSchemeData members;
        members.SchemeName = "会员";
        members.UnitPrice = CY{2 * 10000};
        for (std::int16_t mode : {1, 2})
            members.MatchItems.push_back(PriceMatchItem{0, "会员", mode});
        tariff.Schemes.push_back(members);
        ASSERT_TRUE(WritePriceFile(tariff, folder.PathOf("price.cfg")));
        RequestServerTest::SetUp();
    }
};

TEST_F(MemberChargeTest, SelfCheckOutPaysTheLevelsChargeAtMemberPrecisionAndPointsTheRawCharge) {
    LogOnMember("7001", "1", 2, 0, 5000, 5000);  // 50 yuan on file and as prepayment
    MemberDotRate level;
    level.Name = "银卡";
    level.MemberType = "会员";
    level.LastDot = 100000;
    level.Discount = 90;
    requests.points->AddRate(level);
    requests.points->AmountPerDot = CY{1000};  // a point per 0.1 yuan
    requests.points->Mode = CMemberDotRule::kModeAfterConsumption;
    timekeeping::AdvanceClock(10 * 60);

    // Ten minutes: 0.3333 yuan; 90 % of it is 0.2999, cut to the fen 0.29 (cut first it would
    // be 0.297; at the ordinary precision nothing). The points are those of the 0.3333.
    ASSERT_EQ(User("7001")
                  .CalcComputerConsume(context->PriceStandard.get(), 0, timekeeping::NowDate(),
                                       context->ConnControl.get())
                  .int64,
              3333);
    const auto info = Ask(10, NetPacket(CmdGetConsumeInfo));
    ASSERT_TRUE(info);
    EXPECT_EQ((*info).Get<requestbody::ConsumeInfo>().UsageFee.Units(), 2900);
    EXPECT_EQ(Result(Ask(10, NetPacket(CmdSelfCheckOut))), 1);
    EXPECT_EQ(CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                  .GetMoney("7001", context->ConnMember.get())
                  .int64,
              5000 * 100 - 2900);
    EXPECT_EQ(CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                  .GetMemberDot("7001", context->ConnMember.get()),
              3);
}

class OneCardRequestServerTest : public RequestServerTest {
protected:
    void SetUp() override {
        folder.UseGCardDouble();
        RequestServerTest::SetUp();
    }
};

// The one-card system's "no self log-on" is one of the refusals before the membership's end.
TEST_F(OneCardRequestServerTest, TheOneCardRefusesATimePackagesSelfLogOnBeforeItsEnd) {
    context->AllowLimitTm = 1;
    context->ServerSetting.LimitTmMemberSelfLogon = 1;
    requests.limitTmTypes = {context->GetMachineTypeName(0)};
    AddMember("8002", context->LimitTmUserTypeName, "pw", 0, timekeeping::NowDate() - 1.0);
    folder.SetGCardDouble("AllowAutoLogon", "0");
    EXPECT_EQ(Result(Ask(10, LogonRequest("8002", "bad"))), 6);
    folder.SetGCardDouble("AllowAutoLogon", "1");
    EXPECT_EQ(Result(Ask(10, LogonRequest("8002", "bad"))), 8);
    EXPECT_FALSE(User("8002"));
}

TEST_F(RequestServerTest, TheIdentityRegistrationIsStoredWithoutAReply) {
    auto player = std::make_shared<shell::RecordingSoundPlayer>();
    shell::SetSoundPlayer(player);
    LogOnNormal("0012", "1", 2, 0, 10);
    NetPacket request(CmdSubmitRegisterInfo);
    request.SetText(0, 31, "李雷");
    request.SetText(31, 3, "11");
    request.SetText(34, 19, "110101199001011234");
    request.SetText(53, 31, "Co");
    request.SetText(84, 11, "CN");
    request.SetText(95, 29, "Room 5");
    EXPECT_TRUE(Exchange(10, request.Bytes(), NetPacket::kSize).empty());
    EXPECT_EQ(User("0012").GetRegistered(), 3);
    auto rows = User("0012").GetRegisterInfo("0012", context->ConnControl.get());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows.GetRecordCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return !player->Numbers().empty(); }));
    EXPECT_EQ(player->Numbers(), std::vector<int>{801});

    EXPECT_TRUE(Exchange(11, request.Bytes(), NetPacket::kSize).empty()) << "nobody on the PC";
}

TEST_F(RequestServerTest, StrangersShortRequestsAndUnknownCodesGetNothing) {
    LogOnNormal("0012", "1", 2, 0, 10);
    EXPECT_TRUE(Exchange(99, LogonRequest("0012", "").Bytes(), NetPacket::kSize).empty());
    EXPECT_EQ(User("0012").GetMachineID().utf8(), "1") << "not moved to a stranger";
    EXPECT_TRUE(Exchange(10, NetPacket(0).Bytes(), NetPacket::kSize).empty());
    EXPECT_TRUE(Exchange(10, NetPacket(77).Bytes(), NetPacket::kSize).empty());

    // 100 bytes, then silence: nothing after the server's 3 s, and the next peer is served.
    TestRequester slow(LoopbackAddress(10), Server(), netport::Request);
    ASSERT_TRUE(slow.Send(NetPacket(CmdGetAutoCloseTm).Bytes(), 100));
    ASSERT_TRUE(RunUntil([&] { return slow.Ended(); }, 8000));
    EXPECT_TRUE(slow.received.empty());
    EXPECT_TRUE(Ask(11, NetPacket(CmdGetAutoCloseTm)));
}

// A library object's error ends its request without a reply; the port serves on.
TEST_F(RequestServerTest, ALibraryErrorEndsTheRequestWithoutAReply) {
    LogOnNormal("0012", "1", 2, 0, 10);
    ASSERT_TRUE(folder.Execute("Member.mdb", "ALTER TABLE MemTab_Member RENAME TO Hidden"));
    EXPECT_TRUE(Exchange(10, NetPacket(CmdGetConsumeInfo).Bytes(), NetPacket::kSize).empty());
    ASSERT_TRUE(folder.Execute("Member.mdb", "ALTER TABLE Hidden RENAME TO MemTab_Member"));
    const auto reply = Ask(10, NetPacket(CmdGetConsumeInfo));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->NetInt16(0), 3) << "not a member";
}

TEST_F(RequestServerTest, TwoPacketsOnOneConnectionExecuteOnce) {
    NetPacket first(CmdRegisterClient), second(CmdRegisterClient);
    first.SetNetInt16(0, 3);
    second.SetNetInt16(0, 9);
    std::vector<unsigned char> both(first.Bytes(), first.Bytes() + NetPacket::kSize);
    both.insert(both.end(), second.Bytes(), second.Bytes() + NetPacket::kSize);
    const auto received = Exchange(10, both.data(), both.size());
    EXPECT_EQ(received.size(), NetPacket::kSize);
    Drain(200);
    EXPECT_EQ(Machine("1").GetProcessNum(), 3);

    // The second packet sent after the reply is dropped as well.
    TestRequester peer(LoopbackAddress(10), Server(), netport::Request);
    ASSERT_TRUE(peer.Send(first.Bytes(), NetPacket::kSize));
    ASSERT_TRUE(RunUntil([&] { return peer.Ended(); }));
    peer.Send(second.Bytes(), NetPacket::kSize);
    Drain(300);
    EXPECT_EQ(Machine("1").GetProcessNum(), 3);
}

TEST_F(RequestServerTest, IdleConnectionsAreBoundedAndClosed) {
    std::vector<std::unique_ptr<TestRequester>> idle;
    ASSERT_NO_FATAL_FAILURE(FillWithSilentStrangers(idle));
    // A fifth from one of them is closed at once, the others stay.
    TestRequester fifth(LoopbackAddress(100), Server(), netport::Request);
    ASSERT_TRUE(RunUntil([&] { return fifth.Ended(); }, 1000));
    EXPECT_EQ(listener->ConnectionCount(), CRequestListener::kMaxConnections);

    // A PC takes the place of the oldest silent one and is answered at once.
    TestRequester pc(LoopbackAddress(11), Server(), netport::Request);
    ASSERT_TRUE(pc.Send(NetPacket(CmdGetAutoCloseTm).Bytes(), NetPacket::kSize));
    ASSERT_TRUE(RunUntil([&] { return pc.Ended(); }, 1000));
    EXPECT_EQ(pc.received.size(), NetPacket::kSize);
    EXPECT_TRUE(idle.front()->Ended()) << "the oldest silent one went";

    // A peer that sends a piece of a request and falls silent is closed after its 3,000 ms,
    // and nobody waits for it meanwhile.
    TestRequester slow(LoopbackAddress(12), Server(), netport::Request);
    ASSERT_TRUE(slow.Send(NetPacket(CmdGetAutoCloseTm).Bytes(), 1));
    const auto sent = std::chrono::steady_clock::now();
    EXPECT_TRUE(Ask(10, NetPacket(CmdGetAutoCloseTm))) << "the next PC is served";
    ASSERT_TRUE(RunUntil([&] { return slow.Ended(); }, 8000));
    EXPECT_GE(std::chrono::steady_clock::now() - sent,
              std::chrono::milliseconds(CRequestConnection::kIoTimeoutMs - 100));
    EXPECT_TRUE(slow.received.empty());
    // The silent ones go after their time too.
    EXPECT_TRUE(RunUntil(
        [&] {
            return std::all_of(idle.begin(), idle.end(), [](auto& peer) { return peer->Ended(); });
        },
        8000));
}

TEST_F(RequestServerTest, AnAddressWhoseSilentConnectionHadToGoIsRefusedForAPause) {
    std::vector<std::unique_ptr<TestRequester>> idle;
    ASSERT_NO_FATAL_FAILURE(FillWithSilentStrangers(idle));
    // A PC takes the place of the oldest, which had said nothing: its address pauses.
    TestRequester pc(LoopbackAddress(11), Server(), netport::Request);
    ASSERT_TRUE(pc.Send(NetPacket(CmdGetAutoCloseTm).Bytes(), NetPacket::kSize));
    ASSERT_TRUE(RunUntil([&] { return pc.Ended(); }, 1000));
    ASSERT_TRUE(idle.front()->Ended());

    // Three of its four left, yet its next connection is refused: its request gets nothing,
    // it is held unread rather than closed (it would only connect again at once), and another
    // PC is served meanwhile.
    TestRequester asking(LoopbackAddress(100), Server(), netport::Request);
    ASSERT_TRUE(asking.Send(NetPacket(CmdGetMachineCount).Bytes(), NetPacket::kSize));
    EXPECT_TRUE(Ask(10, NetPacket(CmdGetAutoCloseTm))) << "a PC elsewhere is served";
    Drain(200);
    EXPECT_FALSE(asking.Ended());
    EXPECT_TRUE(asking.received.empty());

    // When the pause is over it is let go, and the address is served as any other.
    timekeeping::AdvanceClock(CRequestListener::kSilentPauseMs / 1000.0 + 0.1);
    ASSERT_TRUE(RunUntil([&] { return asking.Ended(); },
                         3 * static_cast<int>(CRequestListener::kSilentPauseMs)));
    EXPECT_TRUE(asking.received.empty());
    const auto reply = Ask(100, NetPacket(CmdGetMachineCount));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Cmd(), CmdGetMachineCount);
}

TEST_F(RequestServerTest, AnsweredPeersThatStayMakeRoomForWaitingOnes) {
    // 64 layout maps on sixteen addresses take their replies and keep their connections open.
    std::vector<std::unique_ptr<TestRequester>> answered;
    for (std::size_t i = 0; i < CRequestListener::kMaxConnections; ++i) {
        answered.push_back(std::make_unique<TestRequester>(
            LoopbackAddress(100 + static_cast<int>(i / CRequestListener::kMaxPerPeer)), Server(),
            netport::Request));
        ASSERT_TRUE(answered.back()->Send(NetPacket(CmdGetMachineCount).Bytes(), NetPacket::kSize));
        ASSERT_TRUE(RunUntil([&] { return answered.back()->Ended(); }));
    }
    EXPECT_EQ(listener->ConnectionCount(), CRequestListener::kMaxConnections);
    // The next peer takes the place of the oldest, long before any of them would be let go
    // (5 s after its reply); the held ones stay.
    TestRequester next(LoopbackAddress(11), Server(), netport::Request);
    ASSERT_TRUE(next.Send(NetPacket(CmdGetAutoCloseTm).Bytes(), NetPacket::kSize));
    ASSERT_TRUE(RunUntil([&] { return next.Ended(); }, CRequestConnection::kLingerMs / 2));
    EXPECT_EQ(next.received.size(), NetPacket::kSize);
    EXPECT_LE(listener->ConnectionCount(), CRequestListener::kMaxConnections);
    EXPECT_EQ(answered.front()->received.size(), NetPacket::kSize) << "its reply stays whole";

    // A fifth from an address with four answered ones takes the place of its oldest.
    TestRequester fifth(LoopbackAddress(101), Server(), netport::Request);
    ASSERT_TRUE(fifth.Send(NetPacket(CmdGetMachineCount).Bytes(), NetPacket::kSize));
    ASSERT_TRUE(RunUntil([&] { return fifth.Ended(); }, 1000));
    EXPECT_EQ(fifth.received.size(), NetPacket::kSize);
}

TEST_F(RequestServerTest, GarbageBodiesNeverHarmTheServer) {
    LogOnNormal("0012", "1", 2, 0, 10);
    LogOnMember("7001", "2", 2, 0, 100, 100);
    const std::int16_t registered = User("7001").GetRegistered();
    const std::int16_t useMode = User("7001").GetUseMode();
    const std::uint32_t codes[] = {
        CmdGetPatch,      CmdGetClientSetting,   CmdRegisterClient,   CmdLogon,
        CmdChangeUseMode, CmdSubmitRegisterInfo, CmdChangeMemberPswd, CmdGetConsumeInfo,
        CmdGetUrlForbid,  CmdGetAutoCloseTm,     CmdLogoff + 1};
    std::mt19937 random(19);
    for (const std::uint32_t code : codes) {
        for (int round = 0; round < 3; ++round) {
            NetPacket packet(code);
            for (std::size_t i = 4; i < NetPacket::kSize; ++i)
                packet.Bytes()[i] = static_cast<unsigned char>(random() | 0x80);  // no zero
            Exchange(11, packet.Bytes(), NetPacket::kSize);
            ASSERT_TRUE(User("7001")) << code << " " << round;
        }
    }
    // Numbers out of their range: a use mode no PC has, negative counts.
    NetPacket mode(CmdChangeUseMode);
    mode.SetNetInt16(0, 9999);
    EXPECT_EQ(Result(Ask(11, mode)), 1) << "refused";
    EXPECT_EQ(User("7001").GetUseMode(), useMode);
    NetPacket counts(CmdRegisterClient);
    counts.SetNetInt16(0, -1);
    counts.SetNetInt32(4, -5);
    EXPECT_TRUE(Ask(11, counts));

    EXPECT_EQ(User("0012").GetMachineID().utf8(), "1");
    EXPECT_EQ(User("7001").GetMachineID().utf8(), "2");
    EXPECT_EQ(User("7001").GetRegistered(), registered);
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "0012");
    EXPECT_EQ(Result(Ask(11, NetPacket(CmdGetAutoCloseTm))), context->AutoCloseTm);
}

// A bounded, repeatable fuzz run over the request decoder and every handler's body: the
// seeds (one valid request per code, corpus/ beside this file) mutated bit by bit, byte by
// byte, in runs without terminators and with extreme numbers, and dispatched as the connection
// dispatches them. A request may be refused (a control-object error, a text that is no GBK
// text); anything else escaping, a reply under another code, or a crash fails the run.
TEST_F(RequestServerTest, MutatedRequestsAreAnsweredOrRefusedNeverMore) {
    LogOnNormal("0012", "1", 2, 0, 10);
    LogOnMember("7001", "2", 2, 0, 5000, 5000);
    std::map<std::string, NetPacket> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(NESTIVA_SOURCE_DIR) +
                                                                 "/server/tests/network/corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const auto packet = NetPacket::FromBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(packet) << entry.path() << " is no request";
        seeds.emplace(entry.path().filename().string(), *packet);
    }
    ASSERT_GE(seeds.size(), 31u);

    std::mt19937 random(20260314);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::int32_t extremes[] = {0, -1, 1, 0x7FFF, -0x8000, 0x7FFFFFFF, INT32_MIN};
    int answered = 0, refused = 0;
    for (const auto& [name, seed] : seeds) {
        for (int round = 0; round < 400; ++round) {
            NetPacket packet = seed;
            unsigned char* body = packet.Bytes() + 4;
            const std::size_t size = NetPacket::kSize - 4;
            for (int edits = 1 + static_cast<int>(below(4)); edits > 0; --edits) {
                switch (below(5)) {
                    case 0:  // one bit
                        body[below(size)] ^= static_cast<unsigned char>(1u << below(8));
                        break;
                    case 1:  // one byte
                        body[below(size)] = static_cast<unsigned char>(random());
                        break;
                    case 2: {  // a run without a terminator
                        const std::size_t from = below(size);
                        const std::size_t length = std::min(size - from, 1 + below(40));
                        for (std::size_t i = 0; i < length; ++i)
                            body[from + i] = static_cast<unsigned char>(random() | 1);
                        break;
                    }
                    case 3: {  // an extreme number at an aligned offset
                        const std::size_t at = 2 * below((size - 4) / 2);
                        const std::int32_t value = extremes[below(std::size(extremes))];
                        if (random() & 1)
                            packet.SetNetInt16(at, static_cast<std::int16_t>(value));
                        else
                            packet.SetNetInt32(at, value);
                        break;
                    }
                    default:  // the whole body random
                        for (std::size_t i = 0; i < size; ++i)
                            body[i] = static_cast<unsigned char>(random());
                }
            }
            // The decoder takes exactly one packet's bytes and nothing else.
            const std::size_t length =
                below(4) == 0 ? below(2 * NetPacket::kSize) : NetPacket::kSize;
            const auto decoded = NetPacket::FromBytes(packet.Bytes(), length);
            ASSERT_EQ(decoded.has_value(), length == NetPacket::kSize) << name << " " << round;
            if (!decoded) continue;

            NetPacket request = *decoded;
            // The cashier's codes come from a cashier point, the agents' from their PCs.
            const std::string host = CashierRequests::IsCashierCode(seed.Cmd())
                                         ? LoopbackAddress(20 + static_cast<int>(below(2)))
                                         : LoopbackAddress(10 + static_cast<int>(below(2)));
            try {
                if (listener->Dispatch(request, host)) {
                    ++answered;
                    ASSERT_EQ(request.Cmd(), seed.Cmd()) << name << " " << round;
                }
            } catch (const com::ComError&) {
                ++refused;
            } catch (const text::EncodingError&) {
                ++refused;
            }
        }
    }
    EXPECT_GT(answered, 0);
    NetPacket ask(CmdGetAutoCloseTm);
    ASSERT_TRUE(listener->Dispatch(ask, LoopbackAddress(10)));
    EXPECT_EQ(ask.Get<requestbody::ShortReply>().Value, context->AutoCloseTm);
    EXPECT_TRUE(Ask(11, NetPacket(CmdGetAutoCloseTm))) << "the port still serves";
    RecordProperty("answered", answered);
    RecordProperty("refused", refused);
}

}  // namespace

namespace {

int ConnectFrom(const std::string& from, const std::string& server) {
    return ConnectBlocking(from, server, netport::Request);
}

std::size_t ReadUntilEnd(int fd, int limitMs, const std::atomic<bool>* stop = nullptr) {
    return ReadToEnd(fd, limitMs, stop).size();
}

class SlowPeersTest : public NetworkFixture {
public:
    static constexpr int kPcs = 20;
    static constexpr int kFirstPc = 30, kFirstSlow = 60, kFirstStranger = 100;

protected:
    void SetUp() override {
        std::vector<TestMachine> machines;
        for (int i = 0; i < kPcs; ++i) machines.push_back({std::to_string(i + 1), kFirstPc + i});
        Start(machines);
        requests.sink = sink;
        requests.points = std::make_unique<CMemberDotRule>(folder.CfgPath());
        requests.points->Attach(context->ConnMember.get(), context->NetPub);
        listener = std::make_unique<CRequestListener>(0, *context, *manager, requests);
        ASSERT_TRUE(listener->Open(Server(), netport::Request));
        const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
        for (int i = 0; i < kPcs; ++i) {
            const std::string id = "U" + std::to_string(i + 1);
            users.AddNormalUser(id, context->NormalUserTypeName, timekeeping::NowDate(), 0, 2,
                                CY{50000}, 1, context->ConnControl.get());
            User(id).PutPswd("pw");
        }
    }

public:
    std::string ServerAddress() const { return Server(); }
    RecordingRequestFrame requests;
    std::unique_ptr<CRequestListener> listener;
};

// Twenty PCs logging on five times each while the loop runs: the waits from request to reply
// (milliseconds, sorted), the unanswered log-ons, and the longest stop of the desk's thread
// (the longest time between two ticks of a 1 ms timer).
struct LogOnRounds {
    std::vector<double> waits;
    int unanswered = 0;
    qint64 longestStop = 0;
    double Median() const { return waits.empty() ? 0 : waits[waits.size() / 2]; }
    double Worst() const { return waits.empty() ? 0 : waits.back(); }
};

LogOnRounds LogOnTwentyPcs(SlowPeersTest& test) {
    LogOnRounds result;
    std::mutex lock;
    std::atomic<int> unanswered{0};
    std::vector<std::thread> pcs;
    for (int i = 0; i < SlowPeersTest::kPcs; ++i)
        pcs.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round) {
                NetPacket logon(CmdLogon);
                logon.SetText(0, 17, "U" + std::to_string(i + 1));
                logon.SetText(17, 17, "pw");
                const int fd =
                    ConnectFrom(LoopbackAddress(SlowPeersTest::kFirstPc + i), test.ServerAddress());
                const auto sent = std::chrono::steady_clock::now();
                if (fd < 0 ||
                    ::send(fd, logon.Bytes(), NetPacket::kSize, MSG_NOSIGNAL) !=
                        static_cast<ssize_t>(NetPacket::kSize) ||
                    ReadUntilEnd(fd, 5000) != NetPacket::kSize) {
                    ++unanswered;
                } else {
                    const std::chrono::duration<double, std::milli> wait =
                        std::chrono::steady_clock::now() - sent;
                    std::lock_guard<std::mutex> held(lock);
                    result.waits.push_back(wait.count());
                }
                if (fd >= 0) ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        result.longestStop = std::max(result.longestStop, now - last);
        last = now;
    });
    std::atomic<int> done{0};
    std::thread watcher([&] {
        for (auto& pc : pcs) pc.join();
        done = 1;
    });
    tick.start();
    while (done == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    watcher.join();
    result.unanswered = unanswered;
    std::sort(result.waits.begin(), result.waits.end());
    return result;
}

// Four hosts sending one byte and falling silent, again and again, and seventy strangers that
// connect, say nothing and connect again, while twenty PCs log on: the log-ons are answered
// as the quiet server of the same run answers them, and the desk's thread does not stop (a
// blocking read holds both for up to 3 s a peer).
TEST_F(SlowPeersTest, OneSlowOrSilentPeerStallsNobody) {
    const LogOnRounds quiet = LogOnTwentyPcs(*this);

    std::atomic<bool> stop{false};
    std::atomic<int> hostileDone{0};
    std::vector<std::thread> hostile;
    for (int i = 0; i < 4; ++i)
        hostile.emplace_back([&, host = kFirstSlow + i] {
            while (!stop) {
                const int fd = ConnectFrom(LoopbackAddress(host), Server());
                if (fd < 0) continue;
                const unsigned char one = CmdLogon;
                ::send(fd, &one, 1, MSG_NOSIGNAL);
                ReadUntilEnd(fd, 200, &stop);  // then the next, while this one is still held
                ::close(fd);
            }
            ++hostileDone;
        });
    for (int i = 0; i < 70; ++i)
        hostile.emplace_back([&, host = kFirstStranger + i] {
            while (!stop) {
                const int fd = ConnectFrom(LoopbackAddress(host), Server());
                if (fd < 0) continue;
                ReadUntilEnd(fd, 5000, &stop);
                ::close(fd);
            }
            ++hostileDone;
        });
    // The slow peers and strangers take their places before the first log-on.
    ASSERT_TRUE(RunUntil([&] { return listener->ConnectionCount() >= 60; }, 5000));
    const LogOnRounds busy = LogOnTwentyPcs(*this);
    stop = true;
    // The peers' last connects may wait for an accept: the loop runs until they are gone.
    RunUntil([&] { return hostileDone == static_cast<int>(hostile.size()); }, 10000);
    for (auto& t : hostile) t.join();

    std::cout << "log-on answered, quiet: median " << quiet.Median() << " ms, worst "
              << quiet.Worst() << " ms, longest stop " << quiet.longestStop << " ms\n"
              << "log-on answered, 4 slow peers and 70 idle strangers: median " << busy.Median()
              << " ms, worst " << busy.Worst() << " ms, longest stop " << busy.longestStop
              << " ms\n";
    EXPECT_EQ(quiet.unanswered, 0);
    EXPECT_EQ(busy.unanswered, 0);
    EXPECT_EQ(busy.waits.size(), static_cast<std::size_t>(kPcs * 5));
    // Against the quiet figures of the same run, so that a loaded machine shows as both: the
    // typical log-on within 100 ms of the quiet one, none near the 3 s a blocking read takes.
    EXPECT_LT(busy.Median(), quiet.Median() + 100.0);
    EXPECT_LT(busy.Worst(), std::max(quiet.Worst(), 100.0) + 500.0);
    EXPECT_LT(busy.longestStop, std::max<qint64>(quiet.longestStop, 100) + 250);
    EXPECT_LE(listener->ConnectionCount(), CRequestListener::kMaxConnections);
}

}  // namespace
