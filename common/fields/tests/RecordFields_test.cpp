/*
 * Checks that one field walk both writes and reads a record, how texts are cut or refused, and
 * what the layout check reports. Most record tests share Sample, whose 48-byte layout holds each
 * kind of field the walk offers here, and start from Filled or a default Sample. Two small structs
 * with deliberately bad walks feed the layout check, and a last test covers the arithmetic of
 * Money.
 */
#include "common_fields/RecordFields.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Sample {
    std::string Name;
    std::uint8_t Kind = 0;
    std::int16_t Code = 0;
    std::int32_t Count = 0;
    std::int32_t Word = 0;
    double When = 0;
    Money Amount;
    CY Old{0};
    std::array<unsigned char, 3> Kept{};

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        // The slot of 7 leaves 6 bytes for text, and the next field starts right behind it at 7.
        // Bytes 10, 11 and 44 belong to no field.
        walk.Text(r.Name, 0, 7);
        walk.Byte(r.Kind, 7);
        walk.Int16(r.Code, 8);
        walk.Int32(r.Count, 12);
        walk.IntelInt32(r.Word, 16);
        walk.Date(r.When, 20);
        walk.Amount(r.Amount, 28);
        walk.Amount(r.Old, 36);
        walk.Raw(r.Kept, 45);
    }
};
constexpr std::size_t kSampleSize = 48;

// The name takes exactly the 6 bytes available, two double-byte characters and two letters, so it
// must come back uncut. The integers are built from differing bytes, so a swapped order shows in
// the first byte of each.
Sample Filled() {
    Sample s;
    s.Name = "网吧ab";
    s.Kind = 5;
    s.Code = 0x0102;
    s.Count = 0x01020304;
    s.Word = 0x0A0B0C0D;
    s.When = 45000.5;
    s.Amount = Money::FromUnits(-123456);
    s.Old = CY{789};
    s.Kept = {1, 2, 3};
    return s;
}

TEST(RecordFields, OneDescriptionReadsBackWhatItWroteInEitherOrder) {
    // The same order has to be given to both calls; the bytes themselves are not asked which one
    // was used.
    for (const auto order : {fields::ByteOrder::Intel, fields::ByteOrder::Network}) {
        std::array<unsigned char, kSampleSize> bytes{};
        fields::Write(Filled(), bytes, order);
        Sample back;
        fields::Read(back, bytes, order);
        EXPECT_EQ(back.Name, "网吧ab");
        EXPECT_EQ(back.Kind, 5);
        EXPECT_EQ(back.Code, 0x0102);
        EXPECT_EQ(back.Count, 0x01020304);
        EXPECT_EQ(back.Word, 0x0A0B0C0D);
        EXPECT_EQ(back.When, 45000.5);
        EXPECT_EQ(back.Amount, Money::FromUnits(-123456));
        EXPECT_EQ(back.Old.int64, 789);
        EXPECT_EQ(back.Kept, (std::array<unsigned char, 3>{1, 2, 3}));
    }
}

TEST(RecordFields, TheOrderTurnsOnlyTheSixteenAndThirtyTwoBitNumbers) {
    std::array<unsigned char, kSampleSize> intel{}, network{};
    fields::Write(Filled(), intel, fields::ByteOrder::Intel);
    fields::Write(Filled(), network, fields::ByteOrder::Network);
    EXPECT_EQ(intel[8], 0x02);
    EXPECT_EQ(network[8], 0x01);
    EXPECT_EQ(intel[12], 0x04);
    EXPECT_EQ(network[12], 0x01);
    // From 16 on lie the raw word, the date, the two amounts and the raw bytes, none of which may
    // depend on the order.
    for (std::size_t at = 16; at < kSampleSize; ++at) EXPECT_EQ(intel[at], network[at]) << at;
    EXPECT_EQ(network[16], 0x0D);  // the raw word stays in Intel order
}

TEST(RecordFields, ATextIsCutToItsSlotAndTheRestStaysZero) {
    Sample s;
    s.Name = "一二三四";  // 8 bytes of GBK, slot of 7
    std::array<unsigned char, kSampleSize> bytes;
    // The 0xFF fill exposes any byte that Write leaves alone: the zero expected at byte 6 can only
    // come from the write.
    bytes.fill(0xFF);
    fields::Write(s, bytes);
    Sample back;
    fields::Read(back, bytes);
    EXPECT_EQ(back.Name, "一二三");
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[47], 0);

    s.Name = "abcdefghij";  // ASCII, copied without a conversion, cut all the same
    fields::Write(s, bytes);
    fields::Read(back, bytes);
    EXPECT_EQ(back.Name, "abcdef");
    EXPECT_EQ(bytes[6], 0);
}

// Each case is tried twice: Read must throw with the record's name and the byte in its message,
// and TryRead must answer empty for the same bytes and rule. In the first case the text ends at
// the NUL in byte 1, which leaves a lone lead byte.
TEST(RecordFields, BadSlotsAreRefusedWithTheRecordAndTheByte) {
    struct Case {
        const char* what;
        std::array<unsigned char, 7> slot;
        fields::TextRule rule;
        const char* message;
    };
    const Case cases[] = {
        {"no GBK", {0x81, 0, 0, 0, 0, 0, 0}, fields::TextRule::SlotEnd, "is not GBK"},
        {"no NUL",
         {'a', 'b', 'c', 'd', 'e', 'f', 'g'},
         fields::TextRule::Terminated,
         "has no terminator"},
    };
    for (const Case& c : cases) {
        std::array<unsigned char, kSampleSize> bytes{};
        std::copy(c.slot.begin(), c.slot.end(), bytes.begin());
        Sample back;
        try {
            fields::Read(back, bytes, fields::ByteOrder::Intel, c.rule, "sample");
            // Reached only when Read did not throw; without it a slot wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << c.what;
        } catch (const fields::RecordError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("sample: the text at byte 0 ") + c.message);
        }
        EXPECT_FALSE(fields::TryRead<Sample>(bytes, fields::ByteOrder::Intel, c.rule));
    }
    std::array<unsigned char, kSampleSize> full{};
    full.fill('a');
    // Byte 7 is Kind and lies outside the slot, so it is the slot's size, not this zero, that ends
    // the text after seven letters.
    full[7] = 0;
    Sample back;
    fields::Read(back, full);  // a slot without its NUL ends at the slot's end
    EXPECT_EQ(back.Name, "aaaaaaa");

    // The lenient rule gives a slot that is no GBK as empty and reads the rest.
    std::array<unsigned char, kSampleSize> odd{};
    odd[0] = 0x81;
    odd[8] = 0x01;
    // An old value shows that the lenient rule clears the field and does not merely skip it.
    back.Name = "old";
    fields::Read(back, odd, fields::ByteOrder::Intel, fields::TextRule::EmptyIfNotGbk);
    EXPECT_EQ(back.Name, "");
    EXPECT_EQ(back.Code, 1);
}

// The last field needs bytes 45 to 47, and a 47-byte buffer ends at 46.
TEST(RecordFields, AShortBufferIsAProgrammingError) {
    std::array<unsigned char, kSampleSize - 1> bytes{};
    EXPECT_THROW(fields::Write(Filled(), bytes), std::out_of_range);
    Sample back;
    EXPECT_THROW(fields::Read(back, bytes), std::out_of_range);
}

// A covers bytes 0 to 3 and B bytes 2 and 3; both fit the 8 bytes given, so the overlap is the
// only fault.
struct Overlapping {
    std::int32_t A = 0;
    std::int16_t B = 0;
    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int32(r.A, 0);
        walk.Int16(r.B, 2);
    }
};
// The two slots, 32 to 39 and 40 to 47, only touch, so nothing but the repeated field can raise
// the fault.
struct Twice {
    Money A;
    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Amount(r.A, 32);
        walk.Amount(r.A, 40);
    }
};

TEST(RecordFields, TheLayoutCheckFindsOverlapsRepeatsAndOverruns) {
    EXPECT_EQ(fields::LayoutFault<Sample>(kSampleSize), "");
    EXPECT_EQ(fields::LayoutFault<Sample>(kSampleSize - 1),
              "the field at 45 ends beyond the record's 47 bytes");
    EXPECT_EQ(fields::LayoutFault<Overlapping>(8), "the field at 2 lies over the field at 0");
    EXPECT_EQ(fields::LayoutFault<Twice>(48), "the field at 40 is the field already at 32");
}

TEST(Money, ArithmeticIsCheckedAndCyIsCrossedExplicitly) {
    const Money a = Money::FromYuan(12) + Money::FromFen(34);
    // Units are 1/10,000 of a yuan: 12 yuan are 120000 and 34 fen are 3400. Taking 13 yuan,
    // 130000, from their sum leaves -6600.
    EXPECT_EQ(a.Units(), 123400);
    EXPECT_EQ((a - Money::FromYuan(13)).Units(), -6600);
    EXPECT_EQ(Money(CY{5}).ToCY().int64, 5);
    EXPECT_TRUE((-a).IsNegative());
    EXPECT_LT(Money(), a);
    const Money most = Money::FromUnits(INT64_MAX), least = Money::FromUnits(INT64_MIN);
    EXPECT_THROW(most + Money::FromUnits(1), std::overflow_error);
    EXPECT_THROW(least - Money::FromUnits(1), std::overflow_error);
    // INT64_MIN has no positive counterpart in 64 bits, so negating it must throw as well.
    EXPECT_THROW(-least, std::overflow_error);
    // A yuan is 10,000 units, so a thousandth of the maximum still comes out about ten times too
    // large.
    EXPECT_THROW(Money::FromYuan(INT64_MAX / 1000), std::overflow_error);
    static_assert(!std::is_constructible_v<Money, double>);
    static_assert(!std::is_convertible_v<CY, Money>);
}

}  // namespace
