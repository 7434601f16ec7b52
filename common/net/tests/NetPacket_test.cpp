/*
 * Pins the byte layout of NetPacket by writing fields through its setters, comparing the packet
 * with expected bytes and reading fields back. Setters and getters count offsets from the body,
 * which begins behind the 4-byte command code, while the expected bytes are addressed from the
 * start of the packet: a field at 16 is expected at 20. Further tests cover the cutting of texts,
 * the limits of slots and packets, and bytes that do not decode.
 */
#include "common_net/NetPacket.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common_net/MachineStateRec.h"
#include "common_net/NetCommands.h"
#include "text/encoding_error.h"

namespace {

// The 168 bytes of a packet: zero except the spans given as hex at packet offsets.
using Spans = std::initializer_list<std::pair<std::size_t, const char*>>;

// Skips blanks and turns every two hex digits into one byte, from the span's offset onwards: {4,
// "00 07"} sets byte 4 to 0 and byte 5 to 7. Digits must come in pairs, because p moves on by two
// each time. A span that runs past the packet makes at() throw.
std::vector<unsigned char> Golden(Spans spans) {
    std::vector<unsigned char> bytes(NetPacket::kSize, 0);
    for (const auto& [offset, hex] : spans) {
        std::size_t at = offset;
        for (const char* p = hex; *p != '\0';) {
            if (*p == ' ') {
                ++p;
                continue;
            }
            unsigned value = 0;
            std::sscanf(p, "%2x", &value);
            bytes.at(at++) = static_cast<unsigned char>(value);
            p += 2;
        }
    }
    return bytes;
}

// Copies the whole packet, so a comparison also catches a stray write outside the expected spans.
std::vector<unsigned char> BytesOf(const NetPacket& packet) {
    return {packet.Bytes(), packet.Bytes() + NetPacket::kSize};
}

TEST(NetPacketTest, LogonRequestHasCodeInNetworkOrderAndTextsInTheirSlots) {
    NetPacket packet(CmdLogon);
    packet.SetText(0, 17, "8001");
    packet.SetText(17, 17, "abc");
    // The code 0x16 is command 22, and the second text, at body offset 17, shows up at packet
    // offset 21.
    EXPECT_EQ(BytesOf(packet), Golden({{0, "00 00 00 16"}, {4, "38 30 30 31"}, {21, "61 62 63"}}));
}

TEST(NetPacketTest, ConsumeInfoReplyCopiesDateAndCurrencyInIntelOrder) {
    NetPacket packet(CmdGetConsumeInfo);
    packet.SetNetInt16(0, 1);
    packet.SetDate(8, 46377.75);
    // 125000 is 0x1E848 and is stored low byte first as 48 e8 01, then zeros. The negative amount
    // below fills its upper bytes with ff, which shows that all eight bytes are written.
    packet.SetCurrency(16, 125000);  // 12.5
    packet.SetCurrency(24, -30000);  // -3
    packet.SetText(40, 96, "一号店");
    EXPECT_EQ(BytesOf(packet), Golden({{0, "00 00 00 25"},
                                       {4, "00 01"},
                                       {12, "00 00 00 00 38 a5 e6 40"},
                                       {20, "48 e8 01 00 00 00 00 00"},
                                       {28, "d0 8a ff ff ff ff ff ff"},
                                       {44, "d2 bb ba c5 b5 ea"}}));
    auto read = NetPacket::FromBytes(packet.Bytes(), NetPacket::kSize);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Cmd(), CmdGetConsumeInfo);
    EXPECT_EQ(read->NetInt16(0), 1);
    EXPECT_EQ(read->Date(8), 46377.75);
    EXPECT_EQ(read->Currency(16), 125000);
    EXPECT_EQ(read->Currency(24), -30000);
    EXPECT_EQ(read->Text(40, 96), "一号店");
}

TEST(NetPacketTest, RegisterClientRequestConvertsEachIntegerOnItsOwn) {
    NetPacket packet(CmdRegisterClient);
    packet.SetNetInt16(0, 7);
    // Four different byte values make any wrong swap visible. Packet bytes 6 and 7, between the
    // two fields, stay zero.
    packet.SetNetInt32(4, 0x01020304);
    EXPECT_EQ(BytesOf(packet), Golden({{0, "00 00 00 14"}, {4, "00 07"}, {8, "01 02 03 04"}}));
    EXPECT_EQ(packet.NetInt32(4), 0x01020304);
}

TEST(NetPacketTest, MachineStateKeepsItsStateInNetworkOrderInTheReplyAndIntelInThePush) {
    MachineStateRec record;
    record.MachineID = "A01";
    record.UsedBy = "1001";
    record.State = 1;
    record.Flag = 0;
    NetPacket reply(CmdGetMachineItem);
    // Both packets are written from the same record; apart from the command code, only the four
    // state bytes at packet offset 40 may differ.
    record.Write(reply, MachineStateRec::StateOrder::Network);
    EXPECT_EQ(
        BytesOf(reply),
        Golden({{0, "00 00 00 41"}, {4, "41 30 31"}, {21, "31 30 30 31"}, {40, "00 00 00 01"}}));
    NetPacket push(CmdMachineChanged);
    record.Write(push, MachineStateRec::StateOrder::Intel);
    EXPECT_EQ(
        BytesOf(push),
        Golden({{0, "00 00 00 42"}, {4, "41 30 31"}, {21, "31 30 30 31"}, {40, "01 00 00 00"}}));
    MachineStateRec read = MachineStateRec::Read(push, MachineStateRec::StateOrder::Intel);
    EXPECT_EQ(read.MachineID, "A01");
    EXPECT_EQ(read.UsedBy, "1001");
    EXPECT_EQ(read.State, 1);
    // A reader of the push that took the state in network order would see 16777216.
    EXPECT_EQ(MachineStateRec::Read(push, MachineStateRec::StateOrder::Network).State, 16777216);
}

TEST(NetPacketTest, TextLongerThanItsSlotIsCutAtACharacterBoundaryLeavingTheZero) {
    NetPacket packet(CmdShortMsg);
    // Six characters of two bytes each into an 8-byte slot: three fit with the zero behind.
    packet.SetText(0, 8, "网吧管理系统");
    EXPECT_EQ(BytesOf(packet), Golden({{0, "00 00 00 06"}, {4, "cd f8 b0 c9 b9 dc"}}));
    EXPECT_EQ(packet.Text(0, 8), "网吧管");
    // Seven bytes fit but the fourth character would be split: it is left out whole.
    packet.SetText(0, 8, "a网吧管理");
    // One byte plus three characters of two bytes makes exactly 7, and the eighth byte holds the
    // zero.
    EXPECT_EQ(packet.Text(0, 8), "a网吧管");
}

TEST(NetPacketTest, SlotWithoutZeroIsReadToItsEndOnly) {
    NetPacket packet;
    const char full[5] = {'1', '2', '3', '4', '5'};
    packet.SetBytes(0, full, 5);
    // Placed directly behind the full slot, so a read that searched on for a zero would return
    // "12345xyz".
    packet.SetText(5, 4, "xyz");
    EXPECT_EQ(packet.GbkText(0, 5), "12345");
}

TEST(NetPacketTest, OnlyAMessageOfExactly168BytesIsAPacket) {
    std::vector<unsigned char> bytes(200, 0);
    // The buffer has 200 bytes, so even the longest length tried is backed by real memory.
    for (std::size_t length : {0u, 4u, 167u, 169u, 200u}) {
        EXPECT_FALSE(NetPacket::FromBytes(bytes.data(), length)) << length;
    }
    EXPECT_TRUE(NetPacket::FromBytes(bytes.data(), 168));
}

TEST(NetPacketTest, FieldOutsideTheBodyIsRefused) {
    NetPacket packet;
    // The body has 164 bytes, 168 less the command code. Two bytes at 163 and eight at 157 would
    // both end at 165, whereas four at 160 and eight at 156 end exactly at 164 and are accepted.
    EXPECT_THROW(packet.SetNetInt16(163, 1), std::out_of_range);
    EXPECT_THROW(packet.SetCurrency(157, 1), std::out_of_range);
    EXPECT_THROW(packet.SetText(160, 8, "x"), std::out_of_range);
    EXPECT_NO_THROW(packet.SetNetInt32(160, 1));
    EXPECT_NO_THROW(packet.SetCurrency(156, 1));
}

TEST(NetPacketTest, BytesThatAreNoGbkTextGiveAClearError) {
    NetPacket packet;
    const unsigned char broken[] = {0x81, 0x20};  // a lead byte without its trail byte
    packet.SetBytes(0, broken, sizeof broken);
    // Text decodes the slot and throws on a broken character; GbkText hands out the same bytes
    // undecoded, so they can still be looked at.
    EXPECT_THROW(packet.Text(0, 17), text::EncodingError);
    EXPECT_EQ(packet.GbkText(0, 17), std::string("\x81\x20"));
}

}  // namespace
