// The bodies of the requests on TCP 18020 at their offsets and byte orders, the result texts
// and the address conversions.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <utility>

#include "common_net/CashierBodies.h"
#include "common_net/IPAddress.h"
#include "common_net/MachineStateRec.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_net/RequestBodies.h"
#include "common_net/RequestResults.h"

namespace {

// The codes are written as plain numbers and not by their constants, so a constant that changes
// its value fails here. The rows for 0, 2 and 16 hold codes that have no sentence.
TEST(RequestResults, TheCashiersTableHasItsTexts) {
    const std::pair<std::int16_t, const char*> table[] = {
        {0, ""},
        {1, "用户错误！"},
        {2, ""},
        {3, "其他错误！"},
        {4, "该会员已经存在！"},
        {5, "该会员不存在！"},
        {6, "原口令错误！"},
        {7, "提现必须先结帐！"},
        {8, "必须使用一卡通卡！"},
        {9, "一卡通卡过期！"},
        {10, "该卡类型当前时段不允许登录！"},
        {11, "包时间卡有效期已过！"},
        {12, "用户类型错误！"},
        {13, "不支持一卡通！"},
        {14, "不允许该操作！"},
        {15, "超过营业时间，不允许开户！"},
        {16, ""},
    };
    for (const auto& [code, text] : table) EXPECT_STREQ(cashier::ResultText(code), text) << code;
}

// Every body's description: inside the packet's body, no two fields over the same bytes.
template <class... Body>
void ExpectSoundLayouts() {
    // The pack expands to one LayoutFault call per body type, each against the packet's body size.
    // An empty string means no fault, so a failing check prints the fault itself.
    const std::string faults[] = {fields::LayoutFault<Body>(NetPacket::kBodySize)...};
    for (const std::string& fault : faults) EXPECT_EQ(fault, "");
}

TEST(RequestBodies, EveryDescriptionFitsTheBodyWithoutOverlaps) {
    using namespace requestbody;
    // Only the types listed here are checked; a new body has to be added by hand.
    ExpectSoundLayouts<Logon, LogonReply, RegisterClient, RegisterClientReply, UseMode, PatchReply,
                       RegisterInfoClient, MemberPasswords, ConsumeInfo, ShortReply, ResultReply,
                       QueryUser, QueryUserReply, OpenAccount, CheckOut, RegisterInfoDesk,
                       MachineCountReply, MachineItemRequest, AdminPswd, AdminPswdReply,
                       NumberRequest, AdvPaymentReply, AddAdvPayment, MemberInfoRecord,
                       MemberAmount, MemberExtension, MemberPswdChange, MemberForRsvReply,
                       MemberForPswdReply, MemberForCashReply, MemberPswd, MemberTypesReply,
                       MachineStateRec>();
}

// The agents' password slots of 22 and 36 are 15 bytes: what follows is not the password.
TEST(RequestBodies, TheAgentsPasswordsEndWithTheirFifteenByteSlot) {
    NetPacket logon(CmdLogon);
    logon.SetText(0, 17, "1001");
    // Writes the 17 letters a to q from body offset 17, where the 4 skips the command code. With
    // no zero among them, only the slot's length can end the read, at the fifteenth letter, o.
    for (std::size_t i = 17; i < 34; ++i) logon.Bytes()[4 + i] = 'a' + (i - 17);
    EXPECT_EQ(logon.Get<requestbody::Logon>().Password, "abcdefghijklmno");
    // The packet still carries CmdLogon: Get takes the layout from its type argument, and New lies
    // over the same bytes as the logon password.
    EXPECT_EQ(logon.Get<requestbody::MemberPasswords>().New, "abcdefghijklmno");

    logon.Put(requestbody::Logon{"1001", std::string(20, 'p')});
    EXPECT_EQ(logon.Text(17, 15), std::string(14, 'p')) << "cut to the slot less one byte";
    // The slot covers body offsets 17 to 31, so 14 characters leave the zero at 31. The loop above
    // had put the letter o there, so Put must overwrite it.
    EXPECT_EQ(logon.Body()[31], 0);
}

// 39's reply carries the balance at 32 and the advance offered from it at 40.
TEST(CashierBodies, TheQueryReplyReadsBackBothAmountsItWrites) {
    requestbody::QueryUserReply sent;
    // The two amounts differ, so exchanged offsets would show in the raw reads below, which a mere
    // round trip could miss.
    sent.RemainMoney = Money::FromUnits(300000);
    sent.AdvRsv = Money::FromUnits(120000);
    const NetPacket reply = PacketOf(CmdQueryUser, sent);
    EXPECT_EQ(reply.Currency(32), 300000);
    EXPECT_EQ(reply.Currency(40), 120000);
    const auto read = reply.Get<requestbody::QueryUserReply>();
    EXPECT_EQ(read.RemainMoney, sent.RemainMoney);
    EXPECT_EQ(read.AdvRsv, sent.AdvRsv);
}

// The layouts as the remote cashier writes and reads them, byte by byte: offsets, slots and
// the byte order of every field (Net: network order; money, dates and 114's status: Intel).
TEST(CashierBodies, FieldsSitAtTheirOffsetsInTheirByteOrder) {
    // The blocks below work in one of two directions: raw setters fill the packet and a body is
    // read from it, or a body is written and raw getters read it. Since one side always uses
    // literal offsets, a wrong offset in a description cannot cancel itself out.
    NetPacket p(CmdAddAdvPayment);
    p.SetText(0, 16, "0012345678901234567");  // cut to 15
    p.SetCurrency(16, 7);
    p.SetCurrency(24, 8);
    p.SetNetInt16(32, 2);
    p.SetNetInt32(36, 90);
    const auto more = p.Get<requestbody::AddAdvPayment>();
    EXPECT_EQ(more.UserID, "001234567890123");
    EXPECT_EQ(more.Cash.Units(), 7);
    EXPECT_EQ(more.Rsv.Units(), 8);
    EXPECT_EQ(more.TimerType, 2);
    EXPECT_EQ(more.Minutes, 90);
    // Minutes take body offsets 36 to 39, and network order puts the low byte last, at 39.
    EXPECT_EQ(p.Bytes()[4 + 39], 90) << "minutes in network order";

    NetPacket extend(CmdExtendMemberLimitTm);
    extend.SetText(0, 16, "8001");
    extend.SetCurrency(16, 600000);
    extend.SetDate(24, 46100.5);
    const auto e = extend.Get<requestbody::MemberExtension>();
    EXPECT_EQ(e.MemberID, "8001");
    EXPECT_EQ(e.Amount.Units(), 600000);
    EXPECT_EQ(e.NewEnd, 46100.5);

    NetPacket change(CmdUpdateMemberPswd);
    // The three slots of 13, 11 and 11 bytes lie end to end at 0, 13 and 24, so a wrong length
    // would run into the neighbouring text.
    change.SetText(0, 13, "7001");
    change.SetText(13, 11, "old");
    change.SetText(24, 11, "new");
    const auto c = change.Get<requestbody::MemberPswdChange>();
    EXPECT_EQ(c.MemberID + "/" + c.Old + "/" + c.New, "7001/old/new");

    NetPacket check(CmdQueryMemberForPswd);
    check.SetText(0, 11, "7001");
    check.SetText(11, 11, "pw");
    const auto k = check.Get<requestbody::MemberPswd>();
    EXPECT_EQ(k.MemberID + "/" + k.Password, "7001/pw");

    NetPacket out(CmdCheckOut);
    requestbody::CheckOut checkOut{"7001"};
    // The pointers stand in the order of the layout, not of any calculation: entry i gets the
    // amount i + 1 and is expected at 16 + 8 * i, from CashIncome at 16 to DotAmount at 80. The
    // order here must follow the layout.
    Money* amounts[] = {&checkOut.CashIncome, &checkOut.Computer,  &checkOut.Service,
                        &checkOut.CashPay,    &checkOut.FactCash,  &checkOut.RsvIncome,
                        &checkOut.RsvRemain,  &checkOut.RsvChange, &checkOut.DotAmount};
    for (int i = 0; i < 9; ++i) *amounts[i] = Money::FromUnits(i + 1);
    out.Put(checkOut);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out.Currency(16 + 8 * i), i + 1) << i;

    NetPacket open(CmdOpenAccount);
    // The values are assigned by position, so this line depends on the order of OpenAccount's
    // members. The amounts 11 and 12 differ to show which of them lies at 48.
    open.Put(requestbody::OpenAccount{3, "pw", "0012", "会员", Money::FromUnits(11),
                                      Money::FromUnits(12), 2, 1, 60, 46101.0});
    EXPECT_EQ(open.NetInt16(0), 3);
    EXPECT_EQ(open.Text(2, 11), "pw");
    EXPECT_EQ(open.Text(13, 11), "0012");
    EXPECT_EQ(open.Text(24, 24), "会员");
    EXPECT_EQ(open.Currency(48), 11) << "stored value first";
    EXPECT_EQ(open.Currency(56), 12);
    EXPECT_EQ(open.NetInt16(64), 2);
    EXPECT_EQ(open.NetInt16(66), 1);
    EXPECT_EQ(open.NetInt32(68), 60);
    EXPECT_EQ(open.Date(72), 46101.0);

    NetPacket reply(CmdQueryMemberForRsv);
    // This reply and the two after it take the same triple of name, amount and number but place it
    // differently: the amount is at 32 here and at 48 in the cash reply, the number at 56 there
    // and at 42 in the password reply.
    reply.Put(requestbody::MemberForRsvReply{{"名字", Money::FromUnits(5), 0}});
    EXPECT_EQ(reply.Text(0, 32), "名字");
    EXPECT_EQ(reply.Currency(32), 5);
    reply = PacketOf(CmdQueryMemberForCash,
                     requestbody::MemberForCashReply{{"x", Money::FromUnits(6), 7}});
    EXPECT_EQ(reply.Currency(48), 6);
    EXPECT_EQ(reply.NetInt16(56), 7);
    reply = PacketOf(CmdQueryMemberForPswd, requestbody::MemberForPswdReply{{"x", Money(), 6}});
    EXPECT_EQ(reply.NetInt16(42), 6);

    requestbody::MemberTypesReply types;
    types.PubTitle = "星海网吧";
    // The type names lie 21 bytes apart from offset 31: index 0 at 31, index 1 at 52, index 4 at
    // 115. The empty entries keep their places, so the fifth name does not move up.
    types.Types = {"普通用户", "会员", "", "", "金卡"};
    reply = PacketOf(CmdGetMemberTypes, types);
    EXPECT_EQ(reply.Text(31, 17), "普通用户");
    EXPECT_EQ(reply.Text(52, 17), "会员");
    EXPECT_EQ(reply.Text(31 + 21 * 4, 17), "金卡");
    // The fifth entry's 21 bytes run from 115 to 135, and this last one must stay zero.
    EXPECT_EQ(reply.Body()[135], 0);

    requestbody::MemberInfoRecord record;
    record.MemberID = "7001";
    record.Remark = "r";
    // Quarters and whole numbers are exact in binary, so the dates can be compared with EXPECT_EQ.
    record.OpenDate = 46000.25;
    record.RemainMoney = Money::FromUnits(9);
    record.EndTm = 46001.0;
    // A negative value shows that the sign survives the conversion to network order and back.
    record.MemberDot = -1;
    reply = PacketOf(CmdGetMemberInfo, record);
    EXPECT_EQ(reply.Date(104), 46000.25);
    EXPECT_EQ(reply.Currency(112), 9);
    EXPECT_EQ(reply.Text(120, 16), "r");
    EXPECT_EQ(reply.Date(136), 46001.0);
    EXPECT_EQ(reply.NetInt32(144), -1);
}

TEST(AddressConversions, KeepTheirByteOrders) {
    struct Case {
        const char* text;
        std::uint32_t number;
    };
    const Case cases[] = {
        {"192.168.0.10", 0xC0A8000Au}, {"127.0.0.1", 0x7F000001u},       {"", 0u},
        {"10.1.2", 0x0A010200u},       {"255.255.255.255", 0xFFFFFFFFu},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(IPAddrToNum(k.text), k.number) << k.text;
        // The way back takes its number in network order, hence htonl. The empty text and "10.1.2"
        // are tested one way only, because a full 32-bit number does not tell that parts were left
        // out.
        if (*k.text && k.number != 0x0A010200u) {
            EXPECT_EQ(NumToIPAddr(htonl(k.number)), k.text);
        }
    }
}

}  // namespace
