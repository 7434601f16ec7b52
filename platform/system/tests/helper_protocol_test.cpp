#include "system/helper_protocol.h"

#include <gtest/gtest.h>

#include <random>

using namespace pcsystem::helper;

TEST(HelperProtocol, FrameHeadIsLittleEndianAndBodyFollows) {
    auto frame = EncodeFrame(0x0102, 0x0A0B0C0D, {0xEE, 0xFF});
    std::vector<std::uint8_t> expected = {2, 0,    0,    0,    1,    0,    2,
                                          1, 0x0D, 0x0C, 0x0B, 0x0A, 0xEE, 0xFF};
    EXPECT_EQ(frame, expected);
    FrameDecoder decoder;
    decoder.Feed(frame.data(), 5);
    Frame out;
    EXPECT_EQ(decoder.Next(out), FrameDecoder::State::NeedMore);
    decoder.Feed(frame.data() + 5, frame.size() - 5);
    ASSERT_EQ(decoder.Next(out), FrameDecoder::State::Ready);
    EXPECT_EQ(out.head.verb, 0x0102);
    EXPECT_EQ(out.head.sequence, 0x0A0B0C0Du);
    EXPECT_EQ(out.body, (std::vector<std::uint8_t>{0xEE, 0xFF}));
    EXPECT_EQ(decoder.Pending(), 0u);
}

TEST(HelperProtocol, BodyOverTheLimitIsRefusedAtTheHead) {
    std::vector<std::uint8_t> head = {0x01, 0x00, 0x01, 0x00, 1, 0, 0, 0, 1, 0, 0, 0};  // 65,537
    FrameDecoder decoder;
    decoder.Feed(head.data(), head.size());
    Frame out;
    EXPECT_EQ(decoder.Next(out), FrameDecoder::State::Oversized);
    auto fine = EncodeFrame(0, 1, {});
    decoder.Feed(fine.data(), fine.size());
    EXPECT_EQ(decoder.Next(out), FrameDecoder::State::Oversized);
}

TEST(HelperProtocol, BodyFieldsRoundTripAndShortBodiesFail) {
    MIB_IPFORWARDROW row{};
    row.dwForwardNextHop = 0x0100000A;
    row.dwForwardMetric5 = 7;
    auto body = BodyWriter().Texts({"a", "文件"}).Text("/tmp").Route(row).I32(-5).Take();
    BodyReader reader(body);
    std::vector<std::string> texts;
    std::string folder;
    MIB_IPFORWARDROW back{};
    std::int32_t value = 0;
    ASSERT_TRUE(reader.Texts(texts) && reader.Text(folder) && reader.Route(back) &&
                reader.I32(value));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "文件"}));
    EXPECT_EQ(back.dwForwardNextHop, row.dwForwardNextHop);
    EXPECT_EQ(back.dwForwardMetric5, 7u);
    EXPECT_EQ(value, -5);
    for (std::size_t cut = 0; cut < body.size(); ++cut) {
        BodyReader shortReader(body.data(), cut);
        bool all = shortReader.Texts(texts) && shortReader.Text(folder) &&
                   shortReader.Route(back) && shortReader.I32(value);
        EXPECT_FALSE(all) << cut;
    }
}

// Random streams: the decoder never reads past what it was given and never yields a frame
// larger than the limit, however the bytes are cut.
TEST(HelperProtocol, DecoderFuzzRunKeepsItsBounds) {
    std::mt19937 random(26);
    for (int run = 0; run < 2000; ++run) {
        FrameDecoder decoder;
        std::size_t fed = 0;
        std::size_t taken = 0;
        for (int chunk = 0; chunk < 8; ++chunk) {
            std::vector<std::uint8_t> bytes(random() % 64);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
            if (random() % 2 && bytes.size() >= 4) bytes[2] = bytes[3] = 0;  // plausible lengths
            decoder.Feed(bytes.data(), bytes.size());
            fed += bytes.size();
            Frame frame;
            FrameDecoder::State state;
            while ((state = decoder.Next(frame)) == FrameDecoder::State::Ready) {
                ASSERT_LE(frame.body.size(), kMaxBody);
                ASSERT_EQ(frame.body.size(), frame.head.length);
                taken += kHeadSize + frame.body.size();
                BodyReader reader(frame.body);
                std::vector<MIB_IPFORWARDROW> rows;
                std::vector<std::string> texts;
                reader.Routes(rows);
                BodyReader(frame.body).Texts(texts);
            }
            if (state == FrameDecoder::State::Oversized) break;
            ASSERT_EQ(taken + decoder.Pending(), fed);
        }
    }
}
