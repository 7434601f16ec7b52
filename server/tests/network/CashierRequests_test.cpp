// The remote cashier's and the layout map's requests over real TCP: the cashier connects from a
// loopback address outside the machine table, the PCs from theirs, the layout map from either.
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include "CRequestListener.h"
#include "CashierRequests.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "NetworkFixture.h"
#include "RequestFrame.h"
#include "SettingsRecords.h"
#include "TestRequester.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "common_net/CashierBodies.h"
#include "common_net/MachineStateRec.h"
#include "profile/private_profile.h"

namespace {

// Drives the request listener as the cashier, the PCs and the layout map do: a test fills a
// NetPacket, sends it from a loopback address chosen by host number, and reads the reply or notes
// that none came. SetUp opens the listener on a recording frame and enrols kCashier, so that
// address is served the money codes until a test rewrites the CashierIPAddrs section. The tests
// then compare the result code with the accounts, balances, points and booked rows left behind,
// moving the clock themselves where time matters.
constexpr int kCashier = 20;    // outside the machine table
constexpr int kOtherDesk = 21;  // outside as well
constexpr int kPc = 10;         // machine "1"
// Amounts are in the units of CY, ten thousandths of a yuan, so 4 yuan are 40000.
constexpr long long kYuan = 10000;

// Plays the desk for the listener. The vectors record the row updates in the order they arrive, so
// a test can tell which requests reached the user list and which were refused before it. The
// points rule is dereferenced without a check and must therefore be set before the first request,
// which SetUp does.
class CashierFrame : public RequestFrame {
public:
    com::ComPtr<IUnknown> NewUserEventSink() override { return sink; }
    void AddUserRow(const Ibus_UserCPtr& user) override { rows.push_back(user.GetUserID().utf8()); }
    void UpdateMachineOfUser(const std::string&, const std::string&) override {}
    std::int32_t LimitTmMachineAllowed(const std::string&) override { return 1; }
    CMemberDotRule& MemberDotRule() override { return *points; }
    const CRsvLargressList* RsvLargressList() override { return &bonuses; }
    void UpdateRegisterInfoRow(const std::string& userID, std::int16_t state) override {
        registered.push_back(userID + ":" + std::to_string(state));
    }
    void UpdateAdvPaymentRow(const std::string& userID) override { advRows.push_back(userID); }

    com::ComPtr<IUnknown> sink;
    std::unique_ptr<CMemberDotRule> points;
    CRsvLargressList bonuses{"/nonexistent"};
    std::vector<std::string> rows, registered, advRows;
};

class CashierRequestsTest : public NetworkFixture {
protected:
    // The order matters: the one-card double has to be registered before anything can create it,
    // Start provides the context and its connections, and the frame needs its sink and points rule
    // before the listener can call on it. The enrolment comes last and stands for an
    // administrator's consent given earlier; without it the money codes would go unanswered.
    void SetUp() override {
        folder.UseGCardDouble();
        Start({{"1", kPc}, {"2", 11}});
        frame.sink = sink;
        frame.points = std::make_unique<CMemberDotRule>(folder.CfgPath());
        frame.points->Attach(context->ConnMember.get(), context->NetPub);
        frame.points->AmountPerDot = CY{kYuan};  // a point a yuan
        listener = std::make_unique<CRequestListener>(0, *context, *manager, frame);
        ASSERT_TRUE(listener->Open(Server(), netport::Request));
        // The cashier was released by the administrator once.
        ASSERT_TRUE(EnrolCashierPoint(folder.CfgPath(), LoopbackAddress(kCashier)));
    }

    // Sends one packet of the full size over a connection of its own and waits until the server
    // ends that connection, not until bytes arrive. That is how a request closed without a reply
    // is told from a slow one: the tests see it as an empty optional. A server that leaves the
    // connection open fails the wait.
    std::optional<NetPacket> Ask(int host, const NetPacket& request) {
        TestRequester peer(LoopbackAddress(host), Server(), netport::Request);
        EXPECT_TRUE(peer.Connected());
        EXPECT_TRUE(peer.Send(request.Bytes(), NetPacket::kSize));
        EXPECT_TRUE(RunUntil([&] { return peer.Ended(); }, 8000));
        return NetPacket::FromBytes(peer.received.data(), peer.received.size());
    }
    // The result of a request answered with the 8-byte result; -1 for no reply.
    std::int16_t Result(int host, const NetPacket& request) {
        const auto reply = Ask(host, request);
        if (!reply) return -1;
        EXPECT_EQ(reply->Cmd(), request.Cmd());
        // The second half of the 8-byte answer has to stay zero.
        EXPECT_EQ(reply->NetInt32(4), 0);
        return (*reply).Get<requestbody::ResultReply>().Result;
    }

    // Writes two rows, since a member has one in the member table and one with its time limit. The
    // second is needed even when validUntil is 0, because the points are read and written through
    // the time-limit class. The balance is in CY units.
    void AddMember(const std::string& id, const std::string& type, const std::string& password,
                   long long balance, DATE validUntil = 0.0) {
        auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
        members.Add(id, type, "韩梅梅", "1", "110102", "Nestiva Co", "CN", "regular", password,
                    timekeeping::NowDate(), CY{balance}, "Nestiva", "note",
                    context->ConnMember.get());
        CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .Add(id, timekeeping::NowDate(), validUntil, 0, context->ConnMember.get());
    }
    long long Balance(const std::string& id) {
        return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .GetMoney(id, context->ConnMember.get())
            .int64;
    }
    long long Points(const std::string& id) {
        return CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .GetMemberDot(id, context->ConnMember.get());
    }
    // Every booked row of a member in the four tables, as "table event money" lines.
    std::vector<std::string> Booked(const std::string& id) {
        // The tables are read in a fixed order and each by ascending ID, so a test can compare the
        // whole list at once. A line such as "history 2 1200000" is event 2 with 120 yuan. The
        // cash table is searched by UserID, the other two by MemberID.
        std::vector<std::string> lines;
        auto add = [&](const std::string& database, const std::string& name,
                       const std::string& sql) {
            for (const auto& row : folder.Query(database, sql + "'" + id + "' ORDER BY ID"))
                lines.push_back(name + " " + row[0] + " " + row[1]);
        };
        add("Member.mdb", "history",
            "SELECT Event, EventMoney FROM MemTab_History WHERE MemberID=");
        add("Member.mdb", "sale", "SELECT Event, AddMoney FROM MemTab_RsvSale WHERE MemberID=");
        add("Business.mdb", "cash",
            "SELECT IncomeType, FactMoney FROM BusTab_CashIncome WHERE UserID=");
        return lines;
    }
    NetPacket Amount(std::uint32_t cmd, const std::string& id, long long amount) {
        NetPacket request(cmd);
        request.Put(requestbody::MemberAmount{id, Money::FromUnits(amount)});
        return request;
    }
    NetPacket Number(std::uint32_t cmd, const std::string& id) {
        NetPacket request(cmd);
        request.Put(requestbody::NumberRequest{id});
        return request;
    }
    NetPacket Open(const std::string& id, const std::string& type, std::int16_t cardKind = 0,
                   long long cash = 0, long long rsv = 0) {
        // Cash and stored value are in CY units. The password "card" is fixed so that a test can
        // look for it in the opened account, and the time limit lies 30 days ahead so that an
        // account of a time package is not refused as expired.
        requestbody::OpenAccount fields;
        fields.CardKind = cardKind;
        fields.Password = "card";
        fields.UserID = id;
        fields.UserType = type;
        fields.AdvCash = Money::FromUnits(cash);
        fields.AdvRsv = Money::FromUnits(rsv);
        fields.UseMode = 2;
        fields.TimerType = 2;
        fields.LimitTmEnd = timekeeping::NowDate() + 30;
        NetPacket request(CmdOpenAccount);
        request.Put(fields);
        return request;
    }
    requestbody::QueryUserReply Query39(const std::string& number, std::int16_t cardKind = 0,
                                        double validity = 0.0) {
        NetPacket request(CmdQueryUser);
        request.Put(requestbody::QueryUser{number, cardKind, validity});
        const auto reply = Ask(kCashier, request);
        EXPECT_TRUE(reply) << number;
        // A missing reply has already failed the test above; the empty record lets the caller's
        // checks run on without reading an absent value.
        return reply ? (*reply).Get<requestbody::QueryUserReply>() : requestbody::QueryUserReply{};
    }

    // A member's check-out of 4 yuan, all from the stored value, 4 yuan towards the points.
    static NetPacket FourYuanFromStoredValue(const std::string& id) {
        // With 50 yuan on file and a point a yuan, a successful check-out leaves 46 yuan and adds
        // 4 points. The tests of failures rely on these numbers to tell a debit taken once from
        // one taken twice or not at all.
        requestbody::CheckOut member;
        member.UserID = id;
        member.Computer = Money::FromUnits(4 * kYuan);
        member.RsvIncome = Money::FromUnits(4 * kYuan);
        member.RsvChange = Money::FromUnits(4 * kYuan);
        member.DotAmount = Money::FromUnits(4 * kYuan);
        NetPacket request(CmdCheckOut);
        request.Put(member);
        return request;
    }

    // Declared before the listener, which was given a reference to it: members are destroyed in
    // reverse order, so the listener goes first.
    CashierFrame frame;
    std::unique_ptr<CRequestListener> listener;
};

TEST_F(CashierRequestsTest, QueryForOpeningGivesTheDefaultsOrTheRefusal) {
    ServerSettingRecord& s = context->ServerSetting;
    s.NormalAdvPayment.Amount = CY{10 * kYuan};
    s.MemberAdvPayment.Amount = CY{20 * kYuan};
    s.MemberUseMode = 2;
    s.NormalTimerType = 1;
    s.NormalTimer = 60;
    // The numbers of normal users are compared with this code as text, not by value: "499" sorts
    // before "500" and gets use mode 1, while "500" and "6" get mode 2.
    context->LANCode = "500";
    const std::string limitTm = context->LimitTmUserTypeName;
    const DATE today = timekeeping::NowDate();
    AddMember("7001", "会员", "", 30 * kYuan);
    AddMember("8001", limitTm, "", 0, today - 1);
    AddMember("8002", limitTm, "", 0, today + 1);

    struct Case {
        const char* number;
        std::int16_t cardKind;
        double validity;
        std::function<void()> arrange;
        std::int16_t refusal;
        const char* type;
        std::int16_t useMode;
        long long cash;
        long long remain;
    };
    // The rows depend on their order, because what one arrange step writes to the one-card double
    // stays for the rows after it. AllowNewByKey is 0 for one row and put back by the next, which
    // also switches IsGCard on for the rest; IsAllowed is 0 for one row and put back by the one
    // after.
    const std::vector<Case> cases = {
        {"499", 0, 0, [] {}, 0, "普通用户", 1, 10 * kYuan, 0},
        {"500", 0, 0, [] {}, 0, "普通用户", 2, 10 * kYuan, 0},
        {"6", 0, 0, [] {}, 0, "普通用户", 2, 10 * kYuan, 0},  // "6" sorts after "500"
        {"12999", 0, 0, [] {}, 0, "工作人员", 1, 10 * kYuan, 0},
        {"7001", 0, 0, [] {}, 0, "会员", 2, 20 * kYuan, 30 * kYuan},
        {"7001", 1, today + 1, [] {}, 13, "", 0, 0, 0},  // no one-card system
        {"7001", 0, 0, [&] { folder.SetGCardDouble("AllowNewByKey", "0"); }, 8, "", 0, 0, 0},
        {"7001", 1, today - 1,
         [&] {
             folder.SetGCardDouble("AllowNewByKey", "1");
             folder.SetGCardDouble("IsGCard", "1");
         },
         9, "", 0, 0, 0},
        {"7001", 2, today + 1, [&] { folder.SetGCardDouble("IsAllowed", "0"); }, 10, "", 0, 0, 0},
        {"8001", 0, 0, [&] { folder.SetGCardDouble("IsAllowed", "1"); }, 11, "", 0, 0, 0},
        {"8002", 0, 0, [] {}, 0, limitTm.c_str(), 2, 20 * kYuan, 0},
    };
    for (const Case& c : cases) {
        c.arrange();
        NetPacket request(CmdQueryUser);
        request.Put(requestbody::QueryUser{c.number, c.cardKind, c.validity});
        const auto reply = Ask(kCashier, request);
        ASSERT_TRUE(reply) << c.number;
        const auto r = (*reply).Get<requestbody::QueryUserReply>();
        EXPECT_EQ(r.AccountState, 1) << c.number;
        EXPECT_EQ(r.Refusal, c.refusal) << c.number << " " << c.cardKind;
        EXPECT_EQ(r.UserType, c.type) << c.number;
        EXPECT_EQ(r.UseMode, c.useMode) << c.number;
        EXPECT_EQ(r.AdvCash.Units(), c.cash) << c.number;
        EXPECT_EQ(r.RemainMoney.Units(), c.remain) << c.number;
        EXPECT_EQ(r.AdvRsv.Units(), c.remain) << c.number << ": the balance as the advance";
        // The same amount read at its byte offset. An encoder and a decoder that moved the field
        // together would still agree with each other, but not with this.
        EXPECT_EQ(reply->Currency(40), c.remain) << c.number;
        EXPECT_EQ(r.TimerType, c.refusal ? 0 : 1) << c.number;
        EXPECT_EQ(r.Timer, c.refusal ? 0 : 60) << c.number;
        if (c.refusal) {
            // A refusal leaves all but the state and the code empty.
            EXPECT_TRUE(std::all_of(reply->Body() + 4, reply->Body() + NetPacket::kBodySize,
                                    [](unsigned char b) { return b == 0; }))
                << c.number;
        }
    }
    EXPECT_EQ(Query39("8002").LimitTmEnd, today + 1);
}

TEST_F(CashierRequestsTest, QueryForClosingGivesTheAmountsOfTheOpenAccount) {
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddStafferUser("0999", context->StafferUserTypeName, timekeeping::NowDate(),
                         context->ConnControl.get());
    LogOnNormal("0012", "1", 2, 0, 50);
    // The two log-on helpers count differently: LogOnMember takes hundredths of a yuan, so 5000 is
    // 50 yuan or 500000 units, while LogOnNormal takes whole yuan.
    LogOnMember("7001", "2", 2, 0, 0, 5000);  // 50 yuan on file, nothing prepaid
    Goods("0012", 300);
    // Two hours have to pass before the accounts carry a charge; straight after the log-on the
    // checks for a charge above zero would have nothing to see.
    timekeeping::AdvanceClock(2 * 3600);

    const auto staff = Query39("0999");
    EXPECT_EQ(staff.AccountState, 2);
    EXPECT_EQ(staff.UserType, context->StafferUserTypeName);
    EXPECT_EQ(staff.BeginTm, User("0999").GetBeginTm());
    EXPECT_EQ(staff.Charge.Units(), 0);
    EXPECT_EQ(staff.Service.Units(), 0);

    const auto normal = Query39("0012");
    EXPECT_EQ(normal.AccountState, 2);
    EXPECT_EQ(normal.UserType, "普通用户");
    EXPECT_GT(normal.Charge.Units(), 0);
    EXPECT_EQ(normal.Service.Units(), 300 * 100);
    EXPECT_EQ(normal.StoredValue.Units(), 0);
    // The expected amounts come from the account itself, fed with the charge and service the reply
    // quoted, so the check holds whatever the price of an hour is.
    const auto payment = PaymentDataOf(
        User("0012").CalcPayment(0, normal.Charge.ToCY(), normal.Service.ToCY(), CY{0}));
    EXPECT_EQ(normal.CashPay.Units(), payment.GetCashPay().int64);
    EXPECT_EQ(normal.CashIncome.Units(), payment.GetCashIncome().int64);

    const auto member = Query39("7001");
    EXPECT_EQ(member.UserType, "会员");
    EXPECT_GT(member.Charge.Units(), 0);
    EXPECT_EQ(member.StoredValue.Units(), 5000 * 100);
    // The charge of two hours stays below the 50 yuan on file, so the stored value covers it
    // whole.
    EXPECT_EQ(member.RsvPay, member.Charge) << "the stored value pays";
    EXPECT_EQ(member.RemainMoney.Units(), 0) << "the opening values stay empty";
}

TEST_F(CashierRequestsTest, OpeningAccountsOfEachKind) {
    AddMember("7001", "会员", "", 40 * kYuan);
    AddMember("8001", context->LimitTmUserTypeName, "", 0, timekeeping::NowDate() + 9);
    // With this setting off, card kind 7 is refused with 8. Further down it is switched on, and
    // the same number then opens with kind 6 stored in place of 7.
    context->Card7IsTemp = 0;

    struct Case {
        std::string number, type;
        std::int16_t cardKind;
        std::int16_t result;
        std::int16_t storedKind;  // the card kind of the account, -1 when none opens
    };
    // The rows run in order against one server: the second 0012 is refused because the first has
    // opened the account. The stored kind can differ from the kind asked for, as with staff, who
    // ask with 0 and are stored with 5.
    const std::vector<Case> cases = {
        {"0012", "普通用户", 0, 0, 0},  {"0012", "普通用户", 0, 1, -1},  // already open
        {"0999", "工作人员", 0, 0, 5},  // staff answer a fixed card kind
        {"7001", "会员", 0, 0, 0},      {"8001", context->LimitTmUserTypeName, 0, 0, 0},
        {"0013", "普通用户", 7, 8, -1},  // kind 7 is no temporary card here
        {"0014", "普通用户", 3, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Result(kCashier, Open(c.number, c.type, c.cardKind, 5 * kYuan, 10 * kYuan)),
                  c.result)
            << c.number;
        if (c.storedKind >= 0) {
            ASSERT_TRUE(User(c.number)) << c.number;
            EXPECT_EQ(User(c.number).GetUserType().utf8(), c.type);
            EXPECT_EQ(User(c.number).GetCardType(), c.storedKind) << c.number;
        }
    }
    EXPECT_FALSE(User("0013"));
    // One row for each account opened, in the order of opening; the refused requests have added
    // none.
    EXPECT_EQ(frame.rows, (std::vector<std::string>{"0012", "0999", "7001", "8001", "0014"}));
    EXPECT_EQ(User("0012").GetAdvPaymentCash().int64, 5 * kYuan);
    EXPECT_EQ(User("7001").GetAdvPaymentRsv().int64, 10 * kYuan);
    EXPECT_EQ(User("0014").GetPswd().utf8(), "card") << "a one-card card logs on with it";

    context->Card7IsTemp = 1;
    EXPECT_EQ(Result(kCashier, Open("0013", "普通用户", 7)), 0);
    EXPECT_EQ(User("0013").GetCardType(), 6);
    EXPECT_EQ(User("0013").GetPswd().utf8(), "card");

    // The refusal by the one-card system reaches a normal user with card kind 0 as well, and no
    // account is left behind.
    folder.SetGCardDouble("IsAllowed", "0");
    EXPECT_EQ(Result(kCashier, Open("0015", "普通用户")), 15);
    EXPECT_FALSE(User("0015"));
}

TEST_F(CashierRequestsTest, CheckingOutANormalUserAndAMember) {
    LogOnNormal("0012", "1", 2, 0, 50);
    LogOnMember("7001", "2", 2, 0, 0, 5000);
    frame.points->Mode = CMemberDotRule::kModeAfterConsumption;
    timekeeping::AdvanceClock(3600);

    requestbody::CheckOut normal;
    normal.UserID = "0012";
    normal.CashIncome = Money::FromUnits(50 * kYuan);
    normal.Computer = Money::FromUnits(3 * kYuan);
    // A negative payment is money handed back: 50 yuan prepaid less 3 yuan for the computer leaves
    // 47 to return.
    normal.CashPay = Money::FromUnits(-47 * kYuan);
    normal.FactCash = Money::FromUnits(-47 * kYuan);
    NetPacket request(CmdCheckOut);
    request.Put(normal);
    EXPECT_EQ(Result(kCashier, request), 0);
    EXPECT_FALSE(User("0012"));
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "");
    // The PC learns of the check-out over its own connection, so the command may arrive after the
    // cashier's reply and has to be waited for.
    ASSERT_TRUE(RunUntil([&] { return !Agent("1").Of(CmdEndSession).empty(); }));
    EXPECT_EQ(Result(kCashier, request), 1) << "no such account any more";

    requestbody::CheckOut member;
    member.UserID = "7001";
    member.Computer = Money::FromUnits(4 * kYuan);
    member.RsvIncome = Money::FromUnits(4 * kYuan);
    member.RsvChange = Money::FromUnits(4 * kYuan);
    member.DotAmount = Money::FromUnits(4 * kYuan);
    // The packet is filled again with the member's fields under the same command code. 50 yuan
    // less the change of 4 leaves 46, and the 4 yuan of DotAmount make 4 points.
    request.Put(member);
    EXPECT_EQ(Result(kCashier, request), 0);
    EXPECT_FALSE(User("7001"));
    EXPECT_EQ(Balance("7001"), 46 * kYuan) << "the change came off the stored value";
    EXPECT_EQ(Points("7001"), 4);
}

TEST_F(CashierRequestsTest, AMemberWithoutChangeKeepsItsStoredValue) {
    LogOnMember("7001", "1", 2, 0, 0, 5000);
    frame.points->Mode = CMemberDotRule::kModeAtTopUp;  // no points at check-out
    // The amounts keep their defaults, so this check-out closes the account with no change to take
    // off. The 50 yuan have to come through untouched, and in this mode no points are given here.
    requestbody::CheckOut member;
    member.UserID = "7001";
    NetPacket request(CmdCheckOut);
    request.Put(member);
    EXPECT_EQ(Result(kCashier, request), 0);
    EXPECT_FALSE(User("7001"));
    EXPECT_EQ(Balance("7001"), 50 * kYuan);
    EXPECT_EQ(Points("7001"), 0);
}

TEST_F(CashierRequestsTest, AChangeWithoutANegativeIsRefusedAndBooksNothing) {
    LogOnMember("7001", "1", 2, 0, 0, 5000);
    requestbody::CheckOut member;
    member.UserID = "7001";
    // The smallest 64-bit amount has no positive counterpart: its negation would be one above the
    // largest value the type can hold. The answer is 14, with the account still open and the
    // balance as it was.
    member.RsvChange = Money::FromUnits(std::numeric_limits<std::int64_t>::min());
    NetPacket request(CmdCheckOut);
    request.Put(member);
    EXPECT_EQ(Result(kCashier, request), 14);
    EXPECT_TRUE(User("7001"));
    EXPECT_EQ(Balance("7001"), 50 * kYuan);
}

TEST_F(CashierRequestsTest, AFailingPaymentPutsTheStoredValueAndThePointsBack) {
    LogOnMember("7001", "1", 2, 0, 0, 5000);
    frame.points->Mode = CMemberDotRule::kModeAfterConsumption;
    // The trigger makes the insert of the settlement row fail, so the check-out breaks off
    // partway. Neither the debit nor the points may outlast that: the balance has to read 50 yuan
    // and the points 0.
    ASSERT_TRUE(folder.Execute("Member.mdb",
                               "CREATE TRIGGER refuse BEFORE INSERT ON MemTab_Settled "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const NetPacket request = FourYuanFromStoredValue("7001");
    EXPECT_EQ(Result(kCashier, request), 14);
    ASSERT_TRUE(User("7001")) << "the account stays open";
    EXPECT_EQ(Balance("7001"), 50 * kYuan);
    EXPECT_EQ(Points("7001"), 0);

    ASSERT_TRUE(folder.Execute("Member.mdb", "DROP TRIGGER refuse"));
    EXPECT_EQ(Result(kCashier, request), 0) << "the retry";
    // 46 and not 42 yuan: a debit left over from the failed attempt would show here as a second 4
    // yuan taken.
    EXPECT_EQ(Balance("7001"), 46 * kYuan) << "taken once";
    EXPECT_EQ(Points("7001"), 4);
}

TEST_F(CashierRequestsTest, AMemberWithoutItsTimeLimitRowIsAnsweredAndNotDebited) {
    LogOnMember("7001", "1", 2, 0, 0, 5000);
    frame.points->Mode = CMemberDotRule::kModeAfterConsumption;
    // The points are kept by way of this row, so without it the check-out cannot finish. It has to
    // be answered with 14 all the same, and the second request shows that the first left no part
    // of a debit behind.
    ASSERT_TRUE(folder.Execute("Member.mdb", "DELETE FROM MemTab_LimitTm WHERE MemberID='7001'"));
    const NetPacket request = FourYuanFromStoredValue("7001");
    EXPECT_EQ(Result(kCashier, request), 14);
    EXPECT_TRUE(User("7001"));
    EXPECT_EQ(Balance("7001"), 50 * kYuan);
    EXPECT_EQ(Result(kCashier, request), 14) << "asked again: still nothing taken";
    EXPECT_EQ(Balance("7001"), 50 * kYuan);
}

TEST_F(CashierRequestsTest, RegistrationIsStoredWithoutAReply) {
    LogOnNormal("0012", "1", 2, 0, 10);
    NetPacket request(CmdUpdateRegisterInfo);
    request.Put(requestbody::RegisterInfoDesk{"0012", "11", "110101199001011234", "李雷", "Co",
                                              "CN", "Room 5"});
    // This code has no reply even when it succeeds, so the outcome is read from the account, the
    // registry table and the row update the frame recorded.
    EXPECT_FALSE(Ask(kCashier, request));
    EXPECT_EQ(User("0012").GetRegistered(), 2);
    const auto rows = folder.Query(
        "Control.mdb", "SELECT Name, CertificateID FROM CurTab_Registry WHERE UserID='0012'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"李雷", "110101199001011234"}));
    EXPECT_EQ(frame.registered, std::vector<std::string>{"0012:2"});

    request.Put(requestbody::RegisterInfoDesk{"0404", "11", "1", "x", "", "", ""});
    EXPECT_FALSE(Ask(kCashier, request)) << "nobody of that number: no reply either";
    EXPECT_EQ(frame.registered.size(), 1u);
}

TEST_F(CashierRequestsTest, TheLayoutMapAsksAnyPeerForTheMachines) {
    LogOnNormal("0012", "2", 2, 0, 10);
    // The state set on a machine is not the number sent out: state 1 goes out as 4 here, and state
    // 2, with a user logged on, as 1.
    Machine("1").PutState(1);  // not answering
    Machine("2").PutState(2);
    for (const int host : {kPc, kCashier}) {
        const auto count = Ask(host, NetPacket(CmdGetMachineCount));
        ASSERT_TRUE(count) << host;
        EXPECT_EQ((*count).Get<requestbody::MachineCountReply>().Count, 2);
    }
    struct Case {
        std::int32_t position;
        const char* machine;
        const char* usedBy;
        std::int32_t state, flag;
    };
    // Positions count from 0. With two machines, 0 and 1 are answered with flag 0, while 2 and -1
    // lie outside the table and come back with empty fields and flag 1. An answer is sent in
    // either case.
    const Case cases[] = {
        {0, "1", "", 4, 0}, {1, "2", "0012", 1, 0}, {2, "", "", 0, 1}, {-1, "", "", 0, 1}};
    for (const Case& c : cases) {
        NetPacket request(CmdGetMachineItem);
        request.Put(requestbody::MachineItemRequest{c.position});
        const auto reply = Ask(kPc, request);
        ASSERT_TRUE(reply) << c.position;
        const auto record = MachineStateRec::Read(*reply, MachineStateRec::StateOrder::Network);
        EXPECT_EQ(record.MachineID, c.machine) << c.position;
        EXPECT_EQ(record.UsedBy, c.usedBy) << c.position;
        // Two neighbouring fields of one reply use opposite byte orders, so both are read at their
        // raw offsets; a decoder that mixed them up could otherwise hide it.
        EXPECT_EQ(reply->NetInt32(36), c.state) << c.position << ": state in network order";
        EXPECT_EQ(reply->IntelInt32(40), c.flag) << c.position << ": flag in Intel order";
    }
}

TEST_F(CashierRequestsTest, PrepaymentsOfAnOpenAccount) {
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddStafferUser("0999", context->StafferUserTypeName, timekeeping::NowDate(),
                         context->ConnControl.get());
    LogOnNormal("0012", "1", 2, 0, 10);

    // Bytes of the reply that no field fills stay zero.
    auto zero = [](const NetPacket& reply, std::size_t from, std::size_t to) {
        return std::all_of(reply.Body() + from, reply.Body() + to,
                           [](unsigned char b) { return b == 0; });
    };
    auto reply = Ask(kCashier, Number(CmdGetAdvPayment, "0404"));
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply).Get<requestbody::AdvPaymentReply>().Status, 1);
    EXPECT_EQ(reply->Text(0, 16), "0404");
    EXPECT_TRUE(zero(*reply, 16, 40)) << "nothing but the number and the status";
    EXPECT_TRUE(zero(*reply, 44, NetPacket::kBodySize));
    reply = Ask(kCashier, Number(CmdGetAdvPayment, "0999"));
    EXPECT_EQ((*reply).Get<requestbody::AdvPaymentReply>().Status, 2);
    EXPECT_EQ(reply->Body()[40], 2) << "the status in Intel order";

    // The bought minutes count from now, but the timer counts from the start of the account: 90
    // minutes used and 60 bought make 150. A timer of 60 would already have run out.
    timekeeping::AdvanceClock(90 * 60);
    NetPacket more(CmdAddAdvPayment);
    more.Put(requestbody::AddAdvPayment{"0012", Money::FromUnits(5 * kYuan), Money(), 1, 60});
    EXPECT_EQ(Result(kCashier, more), 0);
    EXPECT_EQ(User("0012").GetTimer(), 150) << "90 minutes on, 60 bought";
    EXPECT_EQ(User("0012").GetTimerType(), 1);
    reply = Ask(kCashier, Number(CmdGetAdvPayment, "0012"));
    const auto adv = (*reply).Get<requestbody::AdvPaymentReply>();
    EXPECT_EQ(adv.Status, 0);
    EXPECT_EQ(adv.Cash.Units(), 15 * kYuan);
    EXPECT_EQ(adv.TimerType, 1);
    EXPECT_TRUE(zero(*reply, 34, 40) && zero(*reply, 44, NetPacket::kBodySize));

    more.Put(requestbody::AddAdvPayment{"0404", Money::FromUnits(5 * kYuan), Money(), 1, 60});
    EXPECT_EQ(Result(kCashier, more), 5);
    // Added to the 90 minutes already used, the largest 32-bit number would overflow. The request
    // is refused as a whole: the timer stays at 150 and the 1 yuan sent with it is not booked, so
    // the cash stays at 15 yuan.
    more.Put(requestbody::AddAdvPayment{"0012", Money::FromUnits(kYuan), Money(), 1, INT32_MAX});
    EXPECT_EQ(Result(kCashier, more), 14) << "a timer past its range";
    EXPECT_EQ(User("0012").GetTimer(), 150);
    EXPECT_EQ(User("0012").GetAdvPaymentCash().int64, 15 * kYuan);
}

TEST_F(CashierRequestsTest, AddingMembers) {
    frame.points->Mode = CMemberDotRule::kModeAtTopUp;
    requestbody::MemberInfoRecord record;
    record.MemberID = "7001";
    record.MemberType = "会员";
    record.Name = "韩梅梅";
    record.OpenDate = timekeeping::NowDate();
    record.RemainMoney = Money::FromUnits(50 * kYuan);
    record.EndTm = 99.0;
    NetPacket request(CmdAddMember);
    request.Put(record);
    EXPECT_EQ(Result(kCashier, request), 0);
    EXPECT_EQ(Balance("7001"), 50 * kYuan);
    EXPECT_EQ(Points("7001"), 50);
    // An opening balance of 50 yuan is written three times, as history, sale and cash income, each
    // 500000 units. The same packet sent once more is answered with 4 and must leave these three
    // rows as they are.
    EXPECT_EQ(Booked("7001"),
              (std::vector<std::string>{"history 1 500000", "sale 1 500000", "cash 4 500000"}));

    EXPECT_EQ(Result(kCashier, request), 4) << "exists";
    EXPECT_EQ(Booked("7001").size(), 3u) << "nothing written";

    record.MemberID = "8001";
    record.MemberType = context->LimitTmUserTypeName;
    record.EndTm = timekeeping::NowDate() + 30;
    request.Put(record);
    EXPECT_EQ(Result(kCashier, request), 0);
    EXPECT_EQ(CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                  .GetValidRange("8001", context->ConnMember.get()),
              record.EndTm);
    EXPECT_EQ(Points("8001"), 0) << "no points for a time package";
}

TEST_F(CashierRequestsTest, TopUpsWithTheBonusAndExtensions) {
    frame.points->Mode = CMemberDotRule::kModeAtTopUp;
    // A top-up of 100 yuan earns 20 on top. Member 7001 goes from 10 to 130 yuan; history and sale
    // show the 120 credited, cash the 100 paid, and the points follow the amount paid. At 99 yuan
    // there is no bonus.
    frame.bonuses.Add({CY{100 * kYuan}, CY{20 * kYuan}});
    AddMember("7001", "会员", "", 10 * kYuan);
    AddMember("7002", "会员", "", 0);
    AddMember("8001", context->LimitTmUserTypeName, "", 0, timekeeping::NowDate() + 1);
    LogOnMember("7003", "1", 2, 0, 1000, 1000);  // all 10 yuan of it prepaid

    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7001", 100 * kYuan)), 0);
    EXPECT_EQ(Balance("7001"), 130 * kYuan) << "the bonus on top";
    EXPECT_EQ(Booked("7001"),
              (std::vector<std::string>{"history 2 1200000", "sale 2 1200000", "cash 4 1000000"}));
    EXPECT_EQ(Points("7001"), 100) << "points of the amount paid";

    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7002", 99 * kYuan)), 0);
    EXPECT_EQ(Balance("7002"), 99 * kYuan) << "no bonus";

    // A logged-on member's top-up goes to the open account, 10 + 5 = 15 yuan, and so do its
    // points. The record on file stays at 0, so a reader of the balance alone would miss this
    // money.
    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7003", 5 * kYuan)), 0);
    EXPECT_EQ(User("7003").GetAdvPaymentRsv().int64, 15 * kYuan) << "with the account";
    EXPECT_EQ(Balance("7003"), 0) << "the record waits for the check-out";
    EXPECT_EQ(User("7003").GetMemberDot(), 5);
    EXPECT_EQ(frame.advRows, std::vector<std::string>{"7003"});

    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "8001", kYuan)), 12);
    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "0404", kYuan)), 5);
    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7002", -kYuan)), 14);
    EXPECT_EQ(Balance("7002"), 99 * kYuan);

    // A top-up and its bonus beyond the amounts' range: refused, nothing booked.
    const long long most = std::numeric_limits<long long>::max();
    // The amount fits by itself, but with its bonus it comes to one yuan above the largest 64-bit
    // value. The sum has to be refused with 14 before any row is written, which the unchanged
    // balance and rows of 7002 show.
    frame.bonuses.Add({CY{most - kYuan}, CY{2 * kYuan}});
    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7002", most - kYuan)), 14);
    EXPECT_EQ(Balance("7002"), 99 * kYuan);
    EXPECT_EQ(Booked("7002"),
              (std::vector<std::string>{"history 2 990000", "sale 2 990000", "cash 4 990000"}));

    NetPacket extend(CmdExtendMemberLimitTm);
    const DATE newEnd = timekeeping::NowDate() + 30;
    extend.Put(requestbody::MemberExtension{"8001", Money::FromUnits(60 * kYuan), newEnd});
    EXPECT_EQ(Result(kCashier, extend), 0);
    EXPECT_EQ(CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                  .GetValidRange("8001", context->ConnMember.get()),
              newEnd);
    EXPECT_EQ(Booked("8001"),
              (std::vector<std::string>{"history 9 600000", "sale 2 600000", "cash 5 600000"}));
    EXPECT_EQ(Balance("8001"), 60 * kYuan) << "kept as the system books it";
    // Top-up and extension exclude each other by member type: an ordinary member cannot be
    // extended and a time package cannot be topped up, both answered with 12.
    extend.Put(requestbody::MemberExtension{"7001", Money::FromUnits(60 * kYuan), newEnd});
    EXPECT_EQ(Result(kCashier, extend), 12);
}

TEST_F(CashierRequestsTest, MemberQueriesAndThePassword) {
    AddMember("7001", "会员", "pw", 30 * kYuan);
    AddMember("7002", "会员", "", 0);
    LogOnMember("7003", "1", 2, 0, 1000, 1500);  // 10 of 15 yuan prepaid
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateMemberDot("7001", 12, context->ConnMember.get());

    // 100: the password, checked and changed.
    NetPacket change(CmdUpdateMemberPswd);
    change.Put(requestbody::MemberPswdChange{"7001", "bad", "new"});
    EXPECT_EQ(Result(kCashier, change), 6);
    change.Put(requestbody::MemberPswdChange{"7001", "pw", "new"});
    EXPECT_EQ(Result(kCashier, change), 0);
    EXPECT_EQ(CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                  .GetPswd("7001", context->ConnMember.get())
                  .utf8(),
              "new");
    // This member is logged on, so the new password has to reach the open account as well as the
    // record.
    change.Put(requestbody::MemberPswdChange{"7003", "", "n3"});
    EXPECT_EQ(Result(kCashier, change), 0);
    EXPECT_EQ(User("7003").GetPswd().utf8(), "n3");
    change.Put(requestbody::MemberPswdChange{"0404", "", ""});
    EXPECT_EQ(Result(kCashier, change), 5);

    // 101: the stored value with what a logged-on member carries.
    auto rsv = (*Ask(kCashier, Number(CmdQueryMemberForRsv, "7003")))
                   .Get<requestbody::MemberForRsvReply>();
    EXPECT_EQ(rsv.Result, 0);
    EXPECT_EQ(rsv.Name, "Han Mei");
    // The amount carried by the open account is added to the one on file; the file alone would
    // show 5 yuan.
    EXPECT_EQ(rsv.StoredValue.Units(), 15 * kYuan) << "5 on file and 10 with the account";
    rsv = (*Ask(kCashier, Number(CmdQueryMemberForRsv, "0404")))
              .Get<requestbody::MemberForRsvReply>();
    EXPECT_EQ(rsv.Result, 5);
    EXPECT_EQ(rsv.Name, "");

    // 102: the record, its texts cut.
    const auto info = Ask(kCashier, Number(CmdGetMemberInfo, "7001"));
    ASSERT_TRUE(info);
    const auto record = (*info).Get<requestbody::MemberInfoRecord>();
    EXPECT_EQ(record.MemberID, "7001");
    EXPECT_EQ(record.MemberType, "会员");
    EXPECT_EQ(record.Name, "韩梅梅");
    EXPECT_EQ(record.CertificateID, "110102");
    EXPECT_EQ(record.Company, "Nestiva Co");
    EXPECT_EQ(record.Detail, "regular");
    EXPECT_EQ(record.Remark, "note");
    EXPECT_EQ(record.RemainMoney.Units(), 30 * kYuan);
    EXPECT_EQ(record.OpenDate, timekeeping::NowDate());
    EXPECT_EQ(record.MemberDot, 12);
    EXPECT_EQ(record.EndTm, 0.0);
    // This reply has no result field, so points of -1 mark a number nobody has.
    EXPECT_EQ((*Ask(kCashier, Number(CmdGetMemberInfo, "0404")))
                  .Get<requestbody::MemberInfoRecord>()
                  .MemberDot,
              -1);

    // 105: the check of a typed password.
    NetPacket check(CmdQueryMemberForPswd);
    check.Put(requestbody::MemberPswd{"7002", ""});
    auto answer = (*Ask(kCashier, check)).Get<requestbody::MemberForPswdReply>();
    EXPECT_EQ(answer.Result, 0) << "no password, none typed";
    EXPECT_EQ(answer.Name, "韩梅梅");
    check.Put(requestbody::MemberPswd{"0404", ""});
    EXPECT_EQ((*Ask(kCashier, check)).Get<requestbody::MemberForPswdReply>().Result, 5);

    // 112: before a withdrawal.
    auto cash = (*Ask(kCashier, Number(CmdQueryMemberForCash, "7001")))
                    .Get<requestbody::MemberForCashReply>();
    EXPECT_EQ(cash.Result, 0);
    EXPECT_EQ(cash.StoredValue.Units(), 30 * kYuan);
    EXPECT_EQ((*Ask(kCashier, Number(CmdQueryMemberForCash, "7003")))
                  .Get<requestbody::MemberForCashReply>()
                  .Result,
              7);
    EXPECT_EQ((*Ask(kCashier, Number(CmdQueryMemberForCash, "0404")))
                  .Get<requestbody::MemberForCashReply>()
                  .Result,
              5);

    // 104: the pub title and the member types.
    context->ServerSetting.PubTitle = "星海网吧";
    const std::string cfg = folder.CfgPath();
    // The entries count from 0, so a count of 2 covers UserType0 and UserType1. Just the second is
    // written here; the first comes back as the normal user type, and the place after the last
    // type stays empty.
    WritePrivateProfileString("UserType", "Count", "2", cfg.c_str());
    UserTypeItem gold{"金卡会员"};
    const auto bytes = gold.Encode();
    WritePrivateProfileStruct("UserType", "UserType1", bytes.data(), bytes.size(), cfg.c_str());
    const auto types =
        (*Ask(kCashier, NetPacket(CmdGetMemberTypes))).Get<requestbody::MemberTypesReply>();
    EXPECT_EQ(types.PubTitle, "星海网吧");
    EXPECT_EQ(types.Types[0], "普通用户");
    EXPECT_EQ(types.Types[1], "金卡会员");
    EXPECT_EQ(types.Types[2], "");
}

TEST_F(CashierRequestsTest, CashWithdrawalIsBounded) {
    frame.points->Mode = CMemberDotRule::kModeAtTopUp;
    AddMember("7001", "会员", "", 30 * kYuan);
    AddMember("8001", context->LimitTmUserTypeName, "", 5 * kYuan, timekeeping::NowDate() + 1);
    LogOnMember("7003", "1", 2, 0, 1000, 1500);  // 5 yuan left on file
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateMemberDot("7001", 40, context->ConnMember.get());

    struct Case {
        const char* what;
        const char* member;
        long long amount;
        std::int16_t result;
    };
    // Each refusal has a code for its cause: 7 for a member logged on, 12 for a time package, 5
    // for an unknown number and 14 for the amount. The amount above the balance is one unit too
    // many, a ten thousandth of a yuan, so the limit is tested at its very edge.
    const Case refusals[] = {
        {"logged on", "7003", kYuan, 7},
        {"negative", "7001", -kYuan, 14},
        {"zero", "7001", 0, 14},
        {"above the balance", "7001", 30 * kYuan + 1, 14},
        {"time package", "8001", kYuan, 12},
        {"unknown", "0404", kYuan, 5},
    };
    for (const Case& c : refusals) {
        const auto before = Booked(c.member);
        EXPECT_EQ(Result(kCashier, Amount(CmdRsvToCash, c.member, c.amount)), c.result) << c.what;
        // Compared with the rows from before the request, because the member logged on may already
        // have some from its own set-up.
        EXPECT_EQ(Booked(c.member), before) << c.what;
    }
    EXPECT_EQ(Balance("7001"), 30 * kYuan);
    EXPECT_EQ(Balance("7003"), 5 * kYuan);

    // The whole balance may be taken. The cash row is negative, since the money leaves the till,
    // and the 30 points for 30 yuan are taken back from the 40, which leaves 10.
    EXPECT_EQ(Result(kCashier, Amount(CmdRsvToCash, "7001", 30 * kYuan)), 0) << "all of it";
    EXPECT_EQ(Balance("7001"), 0);
    EXPECT_EQ(Booked("7001"), (std::vector<std::string>{"history 10 300000", "cash 8 -300000"}));
    EXPECT_EQ(Points("7001"), 10) << "the points of the amount taken back";

    context->AllowRsvToCash = 0;
    // The number is unknown and would be answered with 5; the 14 shows that the switch is looked
    // at first.
    EXPECT_EQ(Result(kCashier, Amount(CmdRsvToCash, "0404", kYuan)), 14) << "before the lookup";
}

TEST_F(CashierRequestsTest, AFailedCashIncomeBooksNothing) {
    frame.points->Mode = CMemberDotRule::kModeAtTopUp;
    AddMember("7001", "会员", "", 30 * kYuan);
    LogOnMember("7003", "1", 2, 0, 1000, 1000);
    // The log-on helper may have booked rows for this member, so they are noted now and compared
    // after the failures.
    const auto opened = Booked("7003");
    // The trigger refuses the cash income, which lies in another database than the member's
    // balance. One failed insert therefore has to undo work in both places, on each of the three
    // paths below: a top-up on file, a top-up of an open account and a withdrawal.
    ASSERT_TRUE(folder.Execute("Business.mdb",
                               "CREATE TRIGGER refuse BEFORE INSERT ON BusTab_CashIncome "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7001", 10 * kYuan)), 14);
    EXPECT_EQ(Balance("7001"), 30 * kYuan);
    EXPECT_EQ(Points("7001"), 0);
    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7003", 10 * kYuan)), 14);
    EXPECT_EQ(User("7003").GetAdvPaymentRsv().int64, 10 * kYuan) << "taken back from the account";
    EXPECT_EQ(Result(kCashier, Amount(CmdRsvToCash, "7001", 10 * kYuan)), 14);
    EXPECT_EQ(Balance("7001"), 30 * kYuan);
    EXPECT_TRUE(Booked("7001").empty());
    EXPECT_EQ(Booked("7003"), opened);

    ASSERT_TRUE(folder.Execute("Business.mdb", "DROP TRIGGER refuse"));
    // The same request now goes through and brings 30 to 40 yuan, so the failures have left
    // neither a lock nor an open transaction in the way.
    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7001", 10 * kYuan)), 0) << "served on";
    EXPECT_EQ(Balance("7001"), 40 * kYuan);
}

TEST_F(CashierRequestsTest, GuessedPasswordsAreRefusedWithoutACheck) {
    context->ServerSetting.AdminPswd = "boss";
    AddMember("7001", "会员", "pw", 0);
    NetPacket admin(CmdGetAdminPswd), member(CmdQueryMemberForPswd);
    auto adminAnswer = [&](const std::string& typed, int host = kCashier) {
        admin.Put(requestbody::AdminPswd{typed});
        const auto reply = Ask(host, admin);
        EXPECT_TRUE(std::all_of(reply->Body(), reply->Body() + 11, [](unsigned char b) {
            return b == 0;
        })) << "the stored password never leaves";
        return reply ? (*reply).Get<requestbody::AdminPswdReply>().Result : -1;
    };
    auto memberAnswer = [&](const std::string& typed) {
        member.Put(requestbody::MemberPswd{"7001", typed});
        const auto reply = Ask(kCashier, member);
        return reply ? (*reply).Get<requestbody::MemberForPswdReply>().Result : -1;
    };
    struct Guesser {
        const char* what;
        std::function<std::int16_t(const std::string&)> answer;
        std::string right;
    };
    const Guesser guessers[] = {
        {"administrator", [&](const std::string& typed) { return adminAnswer(typed); }, "boss"},
        {"member", memberAnswer, "pw"},
    };
    for (const Guesser& g : guessers) {
        for (int guess = 1; guess <= 10; ++guess) {
            // The seventh is the right one, but comes after the fifth wrong answer.
            const std::string typed = guess == 7 ? g.right : "guess" + std::to_string(guess);
            // All ten answers are 6, the right password of the seventh guess included, so a
            // guesser cannot tell from the answer that he had it.
            EXPECT_EQ(g.answer(typed), 6) << g.what << " guess " << guess;
        }
        // The lock belongs to the address: the other desk is served while kCashier is refused.
        EXPECT_EQ(adminAnswer("boss", kOtherDesk), 0) << g.what << ": another address is served";
        // The clock stands still during the guesses, so 59 seconds on the lock still holds and one
        // second later it is gone. The refused right answer in between does not prolong it.
        timekeeping::AdvanceClock(59);
        EXPECT_EQ(g.answer(g.right), 6) << g.what << ": still within the 60 s";
        timekeeping::AdvanceClock(1);
        EXPECT_EQ(g.answer(g.right), 0) << g.what << ": after 60 s";
    }
    // Wrong answers spread wider than a minute never lock.
    for (int guess = 1; guess <= 8; ++guess) {
        EXPECT_EQ(adminAnswer("nope"), 6);
        // At 15 seconds apart the fifth wrong answer comes 60 seconds after the first, so five
        // never gather in less than a minute.
        timekeeping::AdvanceClock(15);
    }
    EXPECT_EQ(adminAnswer("boss"), 0);
}

TEST_F(CashierRequestsTest, MoneyCodesAreNotServedToPcsOrUnlistedDesks) {
    AddMember("7001", "会员", "pw", 30 * kYuan);
    LogOnNormal("0012", "2", 2, 0, 10);
    context->ServerSetting.AdminPswd = "boss";
    NetPacket admin(CmdGetAdminPswd);
    admin.Put(requestbody::AdminPswd{"boss"});
    NetPacket checkOut(CmdCheckOut);
    checkOut.Put(requestbody::CheckOut{"0012"});
    requestbody::MemberInfoRecord newMember;
    newMember.MemberID = "7100";
    newMember.MemberType = "会员";
    newMember.RemainMoney = Money::FromUnits(kYuan);
    NetPacket add(CmdAddMember);
    add.Put(newMember);
    NetPacket more(CmdAddAdvPayment);
    more.Put(requestbody::AddAdvPayment{"0012", Money::FromUnits(kYuan), Money(), 2, 0});
    NetPacket registration(CmdUpdateRegisterInfo);
    registration.Put(requestbody::RegisterInfoDesk{"0012", "11", "1101", "李雷", "", "", ""});
    NetPacket password(CmdUpdateMemberPswd);
    password.Put(requestbody::MemberPswdChange{"7001", "pw", "new"});
    // Noted before the requests, so that the check compares with the state the log-on left and not
    // with a fixed number.
    const std::int16_t registered = User("0012").GetRegistered();
    const std::vector<NetPacket> requests = {
        registration,
        password,
        Number(CmdQueryUser, "7001"),
        Open("0013", "普通用户"),
        checkOut,
        add,
        Amount(CmdAddMemberRsv, "7001", kYuan),
        Amount(CmdRsvToCash, "7001", kYuan),
        Number(CmdGetMemberInfo, "7001"),
        Number(CmdQueryMemberForCash, "7001"),
        NetPacket(CmdGetMemberTypes),
        Number(CmdGetAdvPayment, "0012"),
        more,
    };
    // Looks at each thing the requests could have changed: balance, booked rows, accounts, prepaid
    // cash, number of members, registration and password. No reply alone would not prove that
    // nothing was done.
    auto nothingBooked = [&](const char* what) {
        EXPECT_EQ(Balance("7001"), 30 * kYuan) << what;
        EXPECT_TRUE(Booked("7001").empty()) << what;
        EXPECT_FALSE(User("0013")) << what;
        EXPECT_TRUE(User("0012")) << what;
        EXPECT_EQ(User("0012").GetAdvPaymentCash().int64, 10 * kYuan) << what;
        EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 1) << what;
        EXPECT_EQ(User("0012").GetRegistered(), registered) << what;
        EXPECT_EQ(CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                      .GetPswd("7001", context->ConnMember.get())
                      .utf8(),
                  "pw")
            << what;
    };
    for (const NetPacket& request : requests)
        EXPECT_FALSE(Ask(kPc, request)) << "code " << request.Cmd() << " from a PC";
    // The password is the right one, yet there is no answer: an address of the machine table
    // cannot enrol itself this way.
    EXPECT_FALSE(Ask(kPc, admin)) << "a PC is never released as a cashier";
    nothingBooked("from a PC");
    EXPECT_TRUE(Ask(kPc, NetPacket(CmdGetMachineCount))) << "the layout map's codes are open";

    const std::string cfg = folder.CfgPath();
    // Replaces the list that SetUp wrote, so kCashier is no longer on it. The empty IP0 shows that
    // a blank entry does not end the list: the desk at IP1 is still served.
    WritePrivateProfileString("CashierIPAddrs", "Num", "2", cfg.c_str());
    WritePrivateProfileString("CashierIPAddrs", "IP0", "", cfg.c_str());
    WritePrivateProfileString("CashierIPAddrs", "IP1", LoopbackAddress(kOtherDesk).c_str(),
                              cfg.c_str());
    for (const NetPacket& request : requests)
        EXPECT_FALSE(Ask(kCashier, request))
            << "code " << request.Cmd() << " from an unlisted desk";
    nothingBooked("from an unlisted desk");
    EXPECT_TRUE(Ask(kCashier, NetPacket(CmdGetMachineCount)));
    EXPECT_EQ(Result(kOtherDesk, Amount(CmdAddMemberRsv, "7001", kYuan)), 0) << "a listed one";
    EXPECT_EQ(Balance("7001"), 31 * kYuan);
}

TEST_F(CashierRequestsTest, TheQueryTellsTheCashierOfAPasswordAndOfTheDesksChangeFactPay) {
    AddMember("7001", "会员", "pw", 30 * kYuan);
    AddMember("7002", "会员", "", 30 * kYuan);
    const NetPacket withPassword = [&] {
        NetPacket request(CmdQueryUser);
        request.Put(requestbody::QueryUser{"7001", 7, 0.0});
        return *Ask(kCashier, request);
    }();
    // The flag is read once at its byte offset and then through the decoded record, so its place
    // in the packet is fixed as well as its meaning.
    EXPECT_EQ(withPassword.Body()[21], 1);
    EXPECT_TRUE(Query39("7001", 7).HasPassword);
    EXPECT_FALSE(Query39("7002", 7).HasPassword);
    EXPECT_FALSE(Query39("0099", 7).HasPassword) << "no member";
    LogOnNormal("0012", "2", 2, 0, 10);
    // Both values are tried, since a flag stuck at its default would pass with 0 alone. Without an
    // open account the reply leaves the field at 0, even though the setting is still 1.
    for (const int flag : {0, 1}) {
        context->ChangeFactPay = flag;
        EXPECT_EQ(Query39("0012").ChangeFactPay, flag);
    }
    EXPECT_EQ(Query39("0099", 7).ChangeFactPay, 0) << "no account";
}

TEST_F(CashierRequestsTest, OnlyADeskThatPassedTheAdministratorsCheckIsServedMoney) {
    context->ServerSetting.AdminPswd = "boss";
    const std::string cfg = folder.CfgPath();
    // A null key removes the whole section, which takes back the enrolment made by SetUp.
    WritePrivateProfileString("CashierIPAddrs", nullptr, nullptr, cfg.c_str());
    auto admin = [&](const std::string& typed) {
        NetPacket request(CmdGetAdminPswd);
        request.Put(requestbody::AdminPswd{typed});
        const auto reply = Ask(kOtherDesk, request);
        return reply ? (*reply).Get<requestbody::AdminPswdReply>().Result : -1;
    };
    // A fresh server: no money for anyone, the consent is asked all the same.
    EXPECT_FALSE(Ask(kOtherDesk, Open("0051", "普通用户", 7, 5 * kYuan))) << "a new address";
    EXPECT_FALSE(Ask(kCashier, Open("0051", "普通用户", 7, 5 * kYuan))) << "any address";
    EXPECT_EQ(admin("nope"), 6);
    EXPECT_FALSE(Ask(kOtherDesk, Open("0051", "普通用户", 7, 5 * kYuan))) << "a wrong password";
    EXPECT_EQ(admin("boss"), 0);
    // The right password does two things: it is answered with 0 and it writes the asking address
    // to the list. A second right answer must not add the address again.
    EXPECT_EQ(CashierPoints(cfg), std::vector<std::string>{LoopbackAddress(kOtherDesk)});
    EXPECT_EQ(Result(kOtherDesk, Open("0051", "普通用户", 7, 5 * kYuan)), 0) << "now enrolled";
    EXPECT_TRUE(User("0051"));
    EXPECT_EQ(admin("boss"), 0);
    EXPECT_EQ(CashierPoints(cfg).size(), 1u) << "enrolled once";
    EXPECT_FALSE(Ask(kCashier, Open("0052", "普通用户", 7, 5 * kYuan))) << "only that one";

    // The desk's operator takes the line out: refused again.
    WritePrivateProfileString("CashierIPAddrs", "IP0", "", cfg.c_str());
    // The list is consulted for each request, so a line taken out counts at once, without a
    // restart of the server.
    EXPECT_FALSE(Ask(kOtherDesk, Open("0052", "普通用户", 7, 5 * kYuan)));
    EXPECT_FALSE(User("0052"));

    // Guessing still locks the address, right answers included: nothing is enrolled then.
    WritePrivateProfileString("CashierIPAddrs", nullptr, nullptr, cfg.c_str());
    for (int guess = 1; guess <= 5; ++guess) EXPECT_EQ(admin("guess"), 6) << guess;
    // The password is right but comes after five wrong answers, so it is refused unchecked and
    // enrols nobody. Otherwise a locked address could still get onto the list by guessing on.
    EXPECT_EQ(admin("boss"), 6) << "the sixth answer is not checked";
    EXPECT_TRUE(CashierPoints(cfg).empty());
    EXPECT_FALSE(Ask(kOtherDesk, Open("0052", "普通用户", 7, 5 * kYuan)));
    // And a PC of the machine table is never asked, nor enrolled.
    NetPacket fromPc(CmdGetAdminPswd);
    fromPc.Put(requestbody::AdminPswd{"boss"});
    EXPECT_FALSE(Ask(kPc, fromPc));
    EXPECT_TRUE(CashierPoints(cfg).empty());
}

TEST_F(CashierRequestsTest, GarbageBodiesAreRefusedOrAnsweredAndTheServerGoesOn) {
    AddMember("7001", "会员", "pw", 30 * kYuan);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20);
    const std::uint32_t codes[] = {
        CmdGetMemberInfo,       CmdQueryMemberForRsv, CmdQueryMemberForCash, CmdGetAdvPayment,
        CmdQueryUser,           CmdOpenAccount,       CmdCheckOut,           CmdUpdateRegisterInfo,
        CmdGetMachineItem,      CmdGetAdminPswd,      CmdAddMember,          CmdAddMemberRsv,
        CmdExtendMemberLimitTm, CmdUpdateMemberPswd,  CmdRsvToCash,          CmdQueryMemberForPswd,
        CmdAddAdvPayment};
    for (const std::uint32_t code : codes) {
        NetPacket packet(code);
        // Starts after the 4-byte command code, so each packet still reaches its handler. Every
        // byte has its high bit set: texts have no terminator within their field, and signed
        // numbers come out negative in either byte order.
        for (std::size_t i = 4; i < NetPacket::kSize; ++i)
            packet.Bytes()[i] = static_cast<unsigned char>(random() | 0x80);  // no zero
        // The reply is not looked at, since a refusal and an answer are both allowed. Ask still
        // checks that the server takes the packet and ends the connection, so a handler that hangs
        // or crashes fails here.
        Ask(kCashier, packet);
    }
    EXPECT_EQ(Balance("7001"), 30 * kYuan);
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 1);
    // An ordinary top-up after all the garbage shows that the listener and the database still work
    // and that the address has kept its enrolment.
    EXPECT_EQ(Result(kCashier, Amount(CmdAddMemberRsv, "7001", kYuan)), 0);
}

}  // namespace
