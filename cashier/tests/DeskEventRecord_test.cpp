// The operation log's record: its bytes, the reading of a log file, the texts and the money.
#include "DeskEventRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk.h"

namespace {

// A string lets the tests compare whole records with one expectation and join them with + into the
// contents of a log file.
std::string Bytes(const DeskEventRecord& record) {
    const auto bytes = record.ToBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Pins the layout with literal bytes, so a field that moves or changes width fails here even if
// writing and reading still agree with each other. The second half reads the same bytes back.
TEST(DeskEventRecord, IsTheLogsGoldenBytes) {
    DeskEventRecord record;
    record.UserID = "0031";
    record.EventTm = 46095.5;  // 2026-03-14 12:00
    record.Operation = DeskCheckOut;
    record.Amount = -50000;  // 5 yuan given back
    record.Remark = "普通用户";
    const std::string bytes = Bytes(record);
    ASSERT_EQ(bytes.size(), 112u);
    // Starting from zeros means the gaps are compared too: bytes 4 to 15 behind the short number,
    // 28 to 31 between operation and amount, and 48 to 111 behind the remark.
    std::string expected(112, '\0');
    expected.replace(0, 4, "0031");
    // 46095.5 as an IEEE double, little-endian.
    expected.replace(16, 8, std::string("\x00\x00\x00\x00\xF0\x81\xE6\x40", 8));
    expected.replace(24, 4, std::string("\x02\x00\x00\x00", 4));
    // -50000 in eight bytes of two's complement is FFFFFFFFFFFF3CB0, lowest byte first.
    expected.replace(32, 8, std::string("\xB0\x3C\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    expected.replace(40, 8, "\xC6\xD5\xCD\xA8\xD3\xC3\xBB\xA7");  // GBK
    EXPECT_EQ(bytes, expected);

    const DeskEventRecord back = DeskEventRecord::FromBytes(record.ToBytes().data());
    EXPECT_EQ(back.UserID, "0031");
    EXPECT_EQ(back.EventTm, 46095.5);
    EXPECT_EQ(back.Operation, DeskCheckOut);
    EXPECT_EQ(back.Amount, -50000);
    EXPECT_EQ(back.Remark, "普通用户");
}

TEST(DeskEventRecord, TextsAreCutToTheirSlotsAtACharacterBoundary) {
    DeskEventRecord record;
    // 18 characters for a slot of 16 bytes: 15 are kept and the last byte stays zero.
    record.UserID = "123456789012345678";
    record.Remark = std::string(35, 'x') + "开始时间结束";  // 35 + 12 bytes
    // The remark is now 35 + 12 + 30 = 77 bytes of GBK, more than its slot from byte 40 to 111 can
    // hold.
    record.Remark += std::string(30, 'y');
    const std::string bytes = Bytes(record);
    EXPECT_EQ(bytes.substr(0, 16), std::string("123456789012345") + '\0');
    const DeskEventRecord back = DeskEventRecord::FromBytes(record.ToBytes().data());
    EXPECT_EQ(back.UserID, "123456789012345");
    // Measured in GBK, since that is what the slot counts; the same text in UTF-8 takes three
    // bytes for each Chinese character. 71 is the slot's 72 bytes less the closing zero.
    EXPECT_LE(text::GbkFromUtf8(back.Remark).size(), 71u);
    EXPECT_EQ(back.Remark.substr(0, 35), std::string(35, 'x'));
}

TEST(DeskEventRecord, ALogFileIsReadAsItsWholeRecordsAndAPartialTailIsIgnored) {
    std::string file;
    for (int i = 1; i <= 3; ++i) {
        DeskEventRecord record;
        record.UserID = "000" + std::to_string(i);
        record.Operation = i;
        record.Amount = i * 10000;
        file += Bytes(record);
    }
    // The file is 3 * 112 + 50 = 386 bytes long, so three records fit and 50 bytes are left over.
    file += std::string(50, '\x7f');
    const auto records = ReadDeskEvents(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].UserID, "0003");
    EXPECT_EQ(records[2].Amount, 30000);
    // One byte short of a record gives an empty list, not a half-filled entry.
    EXPECT_TRUE(ReadDeskEvents(file.substr(0, 111)).empty());
}

TEST(DeskEventRecord, ARecordWhoseTextsAreNoGbkIsStillShown) {
    auto bytes = DeskEventRecord{"0031", 0.0, 1, 10000, "好"}.ToBytes();
    bytes[41] = 0;  // the second byte of "好" gone: a lone lead byte
    // Falls inside the number "0031", of which only the "00" in front can still be read.
    bytes[2] = 0xFF;
    const DeskEventRecord back = DeskEventRecord::FromBytes(bytes.data());
    // A text is kept up to its first unreadable byte, which leaves nothing of the remark, and the
    // numeric fields do not suffer from it.
    EXPECT_EQ(back.UserID, "00");
    EXPECT_EQ(back.Remark, "");
    EXPECT_EQ(back.Amount, 10000);
}

TEST(DeskEventRecord, OperationTexts) {
    // 0, 13 and -1 lie outside the known codes and must give an empty text; a null pointer would
    // fail EXPECT_STREQ against "".
    const std::pair<int, const char*> cases[] = {{0, ""},
                                                 {1, "开户"},
                                                 {2, "结帐"},
                                                 {3, "新建会员"},
                                                 {4, "会员增加储值金"},
                                                 {5, "包时间会员延长有效"},
                                                 {6, "修改会员口令"},
                                                 {7, "会员提取现金"},
                                                 {8, "查询会员资料"},
                                                 {9, "一卡通发行"},
                                                 {10, "一卡通更改口令"},
                                                 {11, "一卡通加为会员"},
                                                 {12, "增加预付款"},
                                                 {13, ""},
                                                 {-1, ""}};
    for (const auto& [code, text] : cases) EXPECT_STREQ(DeskEventText(code), text) << code;
}

TEST(DeskEventRecord, MoneyTextAndFenAreCutNeverRounded) {
    struct Case {
        std::int64_t amount;
        const char* text;
        std::int32_t fen;
    };
    // 10000 units are a yuan and 100 a fen. 2999 / 100 drops to 29, and -2999 goes toward zero to
    // -29, keeping its sign although the yuan part is 0. The largest case gives 999999999 fen,
    // which still fits 32 bits.
    const Case cases[] = {
        {0, "0.00", 0},
        {2900, "0.29", 29},
        {2999, "0.29", 29},
        {123456, "12.34", 1234},
        {-50000, "-5.00", -500},
        {-2999, "-0.29", -29},
        {1000000, "100.00", 10000},
        {99999999999, "9999999.99", 999999999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeskMoneyText(c.amount), c.text) << c.amount;
        EXPECT_EQ(DeskFen(c.amount), c.fen) << c.amount;
    }
}

}  // namespace
