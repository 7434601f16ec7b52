/*
 * Checks text, GUID and VARIANT conversions against exact expected values. Number, money and
 * text-output rules are tables whose rows go through VariantChangeType with flags 0, so a new rule
 * usually needs only a new row. Text and TenThousandths build sources, and ToMoney reduces a
 * currency conversion to a status and a unit count that two of the tables compare. A converted
 * value is read from the union member of its target type, and only once the status is known to be
 * a success. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"

using com::Variant;

namespace {

Variant Text(const char* utf8) { return Variant::FromUtf8(utf8); }

// Takes raw CY units: 25000 stands for 2.5.
Variant TenThousandths(long long units) { return Variant::FromCy(CY{units}); }

}  // namespace

TEST(Bstr, KeepsLengthEmbeddedNulsAndUtf16) {
    // The array has no terminator and holds a zero in the middle, so the length must be passed
    // explicitly; a scan for the end would stop after one character.
    const char16_t raw[] = {u'a', 0, u'b'};
    BSTR b = SysAllocStringLen(raw, 3);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(SysStringByteLen(b), 6u);
    // The terminator that SysAllocStringLen adds after the text; it is not part of the length of
    // 3.
    EXPECT_EQ(b[3], 0);
    SysFreeString(b);

    com::Bstr chinese("普通用户");
    EXPECT_EQ(chinese.length(), 4u);
    EXPECT_EQ(chinese.utf8(), "普通用户");
    com::Bstr emoji("😀");  // outside the basic plane: a surrogate pair
    EXPECT_EQ(emoji.length(), 2u);
    EXPECT_EQ(emoji.utf8(), "😀");
}

TEST(Bstr, NullAndEmptyAreBothEmptyText) {
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(com::Utf8FromBstr(nullptr), "");
    com::Bstr empty("");
    // Empty text may be an allocated string or a null pointer, so emptiness has to be asked of
    // empty() or the length, not of the pointer.
    EXPECT_NE(empty.get(), nullptr);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(com::Bstr().empty());
}

TEST(Bstr, MalformedUtf8BecomesReplacementCharacters) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(com::Utf16FromUtf8("a\xFF"
                                 "b"),
              u"a\uFFFDb");
    // E6 opens a three-byte sequence and only one more byte follows; the two together become one
    // replacement character, whereas in the next case each byte gets its own.
    EXPECT_EQ(com::Utf16FromUtf8("\xE6\x99"), u"\uFFFD");        // cut short
    EXPECT_EQ(com::Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
    // A high surrogate with no partner has no UTF-8 form, so it comes out as the three bytes of
    // U+FFFD.
    EXPECT_EQ(com::Utf8FromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Guid, RoundTripsThroughTheBracedForm) {
    GUID g{0x8F1B5A10, 0x3C2D, 0x4E5F, {0x9A, 0x01, 0, 0, 0, 0, 0xAB, 0xCD}};
    std::string text = com::GuidToString(g);
    EXPECT_EQ(text, "{8F1B5A10-3C2D-4E5F-9A01-00000000ABCD}");
    GUID back{};
    // Lower-case digits are accepted although GuidToString writes upper case.
    ASSERT_TRUE(com::GuidFromString("{8f1b5a10-3c2d-4e5f-9a01-00000000abcd}", &back));
    EXPECT_EQ(back, g);
    // In turn: nothing at all, no braces, a digit that is not hexadecimal, and text after the
    // closing brace.
    for (const char* bad :
         {"", "8F1B5A10-3C2D-4E5F-9A01-00000000ABCD", "{8F1B5A10-3C2D-4E5F-9A01-00000000ABCZ}",
          "{8F1B5A10-3C2D-4E5F-9A01-00000000ABCD}x"})
        EXPECT_FALSE(com::GuidFromString(bad, &back)) << bad;
}

struct NumberCase {
    const char* name;
    Variant source;
    VARTYPE target;
    HRESULT status;
    // Not compared when the conversion is expected to fail, so the 0 in those rows is filler.
    long long integer;  // the expected value as an integer (CY units for VT_CY)
};

TEST(VariantChangeType, ConvertsNumbersAsAutomationDoes) {
    // Ties go to the even neighbour: 0.03125 is 312.5 units and gives 312, while 2.5 gives 2 and
    // 3.5 gives 4 as integers. True is -1, the value of VARIANT_TRUE. Empty converts to 0, but
    // Null and empty text are type mismatches.
    const NumberCase cases[] = {
        {"R8 to CY rounds to 1/10,000", Variant::FromR8(1.23456), VT_CY, S_OK, 12346},
        {"R8 tie to CY goes to even", Variant::FromR8(0.03125), VT_CY, S_OK, 312},
        {"negative R8 to CY", Variant::FromR8(-2.5), VT_CY, S_OK, -25000},
        {"I4 to CY scales", Variant::FromI4(12), VT_CY, S_OK, 120000},
        {"text to CY is exact", Text("12345678901234.5678"), VT_CY, S_OK, 123456789012345678LL},
        {"text to CY beyond four decimals", Text("0.00016"), VT_CY, S_OK, 2},
        {"text with blanks to CY", Text(" -3.5 "), VT_CY, S_OK, -35000},
        {"CY to I4 rounds half even", TenThousandths(25000), VT_I4, S_OK, 2},
        {"CY 3.5 to I4", TenThousandths(35000), VT_I4, S_OK, 4},
        {"R8 2.5 to I2", Variant::FromR8(2.5), VT_I2, S_OK, 2},
        {"R8 -1.5 to I4", Variant::FromR8(-1.5), VT_I4, S_OK, -2},
        {"I4 out of I2", Variant::FromI4(40000), VT_I2, DISP_E_OVERFLOW, 0},
        {"negative to UI1", Variant::FromI2(-1), VT_UI1, DISP_E_OVERFLOW, 0},
        {"bool true to I4", Variant::FromBool(true), VT_I4, S_OK, -1},
        {"text to I2", Text("123"), VT_I2, S_OK, 123},
        {"text True to I2", Text("True"), VT_I2, S_OK, -1},
        {"letters to I4", Text("12a"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"empty text to I4", Text(""), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"hexadecimal text to I4", Text("0x10"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"null to I4", Variant::Null(), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"null to CY", Variant::Null(), VT_CY, DISP_E_TYPEMISMATCH, 0},
        {"empty to I4", Variant(), VT_I4, S_OK, 0},
        {"CY overflow from R8", Variant::FromR8(1e300), VT_CY, DISP_E_OVERFLOW, 0},
    };
    for (const auto& c : cases) {
        Variant out;
        HRESULT hr = VariantChangeType(&out, &c.source, 0, c.target);
        EXPECT_EQ(hr, c.status) << c.name;
        if (FAILED(hr)) {
            // A failed conversion must leave the fresh destination empty, with no half-made value
            // in it.
            EXPECT_EQ(out.vt, VT_EMPTY) << c.name;
            continue;
        }
        EXPECT_EQ(out.vt, c.target) << c.name;
        // Each target type has its own union member; lVal serves the remaining target, VT_I4. The
        // conditional widens them to one type for the comparison.
        long long value = c.target == VT_CY    ? out.cyVal.int64
                          : c.target == VT_I2  ? out.iVal
                          : c.target == VT_UI1 ? out.bVal
                                               : out.lVal;
        EXPECT_EQ(value, c.integer) << c.name;
    }
}

struct TextCase {
    const char* name;
    Variant source;
    const char* text;
};

TEST(VariantChangeType, WritesTextWithAPointAndNoGrouping) {
    // Day 0 is 1899/12/30 and prints as a time alone. In a negative date the whole part counts
    // days back but the fraction still runs forward from midnight: -1.5 is day -1, 1899/12/29, at
    // 12:00, and -0.25 is 6:00. A whole number prints without a time; a fraction too small to show
    // still prints 0:00:00.
    const TextCase cases[] = {
        {"integer", Variant::FromI4(-1234567), "-1234567"},
        {"money keeps up to four decimals", TenThousandths(123450), "12.345"},
        {"whole money", TenThousandths(120000), "12"},
        {"small negative money", TenThousandths(-1), "-0.0001"},
        {"double", Variant::FromR8(0.1), "0.1"},
        {"bool", Variant::FromBool(true), "True"},
        {"date and time", Variant::FromDate(45292.5), "2024/1/1 12:00:00"},
        {"date only", Variant::FromDate(45292.0), "2024/1/1"},
        {"midnight of day 0 is a time", Variant::FromDate(0.0), "0:00:00"},
        {"a time of day 0", Variant::FromDate(0.5), "12:00:00"},
        {"a time before day 0", Variant::FromDate(-0.25), "6:00:00"},
        {"the day after day 0", Variant::FromDate(1.0), "1899/12/31"},
        {"a fraction that rounds to midnight", Variant::FromDate(45292.0000000001),
         "2024/1/1 0:00:00"},
        {"a date before day 0", Variant::FromDate(-1.5), "1899/12/29 12:00:00"},
        {"empty", Variant(), ""},
    };
    for (const auto& c : cases) {
        Variant out;
        // Must stop here on failure, since bstrVal means nothing unless the result is a BSTR.
        ASSERT_EQ(VariantChangeType(&out, &c.source, 0, VT_BSTR), S_OK) << c.name;
        EXPECT_EQ(com::Utf8FromBstr(out.bstrVal), c.text) << c.name;
    }
}

// Converts to CURRENCY; the status, and the units when it succeeds.
std::pair<HRESULT, long long> ToMoney(const Variant& source) {
    Variant out;
    const HRESULT hr = VariantChangeType(&out, &source, 0, VT_CY);
    // Failure yields 0 units, so rows that expect an error must list 0 as well.
    return {hr, SUCCEEDED(hr) ? out.cyVal.int64 : 0};
}

TEST(VariantChangeType, R8ToCyRoundsTheExactProduct) {
    struct Case {
        double value;
        HRESULT status;
        long long units;
    };
    // A double rounded product would give 0, 2, 1234, 1234568 and 40002 for the first five.
    const Case cases[] = {
        {0.00005, S_OK, 1},  // the double is a little above 0.00005
        {0.00025, S_OK, 3},
        {0.12345, S_OK, 1235},
        {123.45675, S_OK, 1234567},
        {4.00015, S_OK, 40001},
        {0.03125, S_OK, 312},  // exactly 312.5: to even
        {0.09375, S_OK, 938},
        {-0.09375, S_OK, -938},
        {1e-300, S_OK, 0},
        {922337203685477.5, S_OK, 9223372036854775000LL},
        {922337203685477.625, DISP_E_OVERFLOW, 0},
        {-922337203685477.625, DISP_E_OVERFLOW, 0},
        {std::nan(""), DISP_E_OVERFLOW, 0},
    };
    // The limit rows sit on either side of the largest 64-bit value, 9223372036854775807:
    // 922337203685477.5 makes 9223372036854775000 units and fits, while .625 makes
    // 9223372036854776250 and overflows. NaN is reported as overflow too.
    for (const Case& c : cases) {
        const auto [status, units] = ToMoney(Variant::FromR8(c.value));
        EXPECT_EQ(status, c.status) << c.value;
        EXPECT_EQ(units, c.units) << c.value;
    }
}

TEST(VariantChangeType, TextToCyReadsTheChineseMoneyForms) {
    struct Case {
        const char* text;
        HRESULT status;
        long long units;
    };
    // One ¥ may stand before or after the number, and so may one sign; parentheses negate and
    // exclude a sign. Commas may only stand between digits of the whole part. Past four decimals
    // the nearest double decides: 0.00015 is 1.5 units on paper, but its double lies just below,
    // so it gives 1, not 2.
    const Case cases[] = {
        {"1,234.56", S_OK, 12345600},
        {"¥1,234.56", S_OK, 12345600},
        {"1,234.56¥", S_OK, 12345600},
        {" ¥ 12 ", S_OK, 120000},
        {"¥-5", S_OK, -50000},
        {"-¥5", S_OK, -50000},
        {"5-", S_OK, -50000},
        {"¥5-", S_OK, -50000},
        {"+5", S_OK, 50000},
        {"(5)", S_OK, -50000},
        {" ( ¥1,234.5 ) ", S_OK, -12345000},
        {".5", S_OK, 5000},
        {"12345678901234.5678", S_OK, 123456789012345678LL},
        {"0.00015", S_OK, 1},  // more than four decimals: through the nearest double
        {"1.00005", S_OK, 10001},
        {"1e3", S_OK, 10000000},
        {"", DISP_E_TYPEMISMATCH, 0},
        {"¥", DISP_E_TYPEMISMATCH, 0},
        {",5", DISP_E_TYPEMISMATCH, 0},
        {"5,", DISP_E_TYPEMISMATCH, 0},
        {"1.2,3", DISP_E_TYPEMISMATCH, 0},
        {"(-5)", DISP_E_TYPEMISMATCH, 0},
        {"(5", DISP_E_TYPEMISMATCH, 0},
        {"5)", DISP_E_TYPEMISMATCH, 0},
        {"-5-", DISP_E_TYPEMISMATCH, 0},
        {"¥5¥", DISP_E_TYPEMISMATCH, 0},
        {"5元", DISP_E_TYPEMISMATCH, 0},
        {"1e", DISP_E_TYPEMISMATCH, 0},
        {"999999999999999999", DISP_E_OVERFLOW, 0},
    };
    for (const Case& c : cases) {
        const auto [status, units] = ToMoney(Text(c.text));
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(units, c.units) << c.text;
    }
}

TEST(VariantChangeType, ParsesDatesAndRejectsOthers) {
    Variant in = Text("2024/01/01 12:00:00");
    Variant out;
    ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_DATE), S_OK);
    // Day 45292 is 2024/1/1 and the half is noon, the reverse of the text table's date row.
    EXPECT_DOUBLE_EQ(out.date, 45292.5);
    Variant bad = Text("yesterday");
    EXPECT_EQ(VariantChangeType(&out, &bad, 0, VT_DATE), DISP_E_TYPEMISMATCH);
}

TEST(VariantChangeType, ConvertsInPlaceAndThroughReferences) {
    Variant v = Text("42");
    // Source and destination are the same variant, so the text has to be read before the result
    // replaces it.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 42);

    SHORT held = 7;
    VARIANT ref;
    VariantInit(&ref);
    // VT_BYREF makes the variant point at held instead of containing a number; held must outlive
    // it, and the conversion has to read 7 through the pointer.
    ref.vt = VT_BYREF | VT_I2;
    ref.piVal = &held;
    Variant out;
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(com::Utf8FromBstr(out.bstrVal), "7");
}

TEST(Variant, CopyDuplicatesTextAndArrays) {
    Variant text = Text("收银");
    Variant copy(text);
    // The pointers must differ while the text matches: a copy that shared the BSTR would leave two
    // variants owning one string.
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(com::Utf8FromBstr(copy.bstrVal), "收银");

    Variant array;
    array.vt = VT_ARRAY | VT_UI1;
    // Lower bound 0 and six elements, so valid indexes run from 0 to 5.
    array.parray = SafeArrayCreateVector(VT_UI1, 0, 6);
    ASSERT_NE(array.parray, nullptr);
    BYTE* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array.parray, reinterpret_cast<void**>(&data)), S_OK);
    for (int i = 0; i < 6; ++i) data[i] = static_cast<BYTE>(0xA0 + i);
    // Ends the lock taken by SafeArrayAccessData; an array that is still locked cannot be
    // destroyed.
    SafeArrayUnaccessData(array.parray);
    Variant arrayCopy(array);
    ASSERT_NE(arrayCopy.parray, array.parray);
    // Starts at -1 so that a lower bound of 0 shows the call wrote it.
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(arrayCopy.parray, 1, &lower);
    SafeArrayGetUBound(arrayCopy.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 5);
    LONG index = 5;
    BYTE last = 0;
    EXPECT_EQ(SafeArrayGetElement(arrayCopy.parray, &index, &last), S_OK);
    // Element 5 was filled with 0xA0 + 5, so the contents were copied and not just the bounds.
    EXPECT_EQ(last, 0xA5);
    // One past the upper bound, which must be refused rather than read.
    index = 6;
    EXPECT_EQ(SafeArrayGetElement(arrayCopy.parray, &index, &last), DISP_E_BADINDEX);
}

TEST(Variant, ClearRefusesAnUnknownType) {
    VARIANT v;
    VariantInit(&v);
    // Set after VariantInit, which would reset the type to VT_EMPTY. A plain VARIANT has no
    // destructor, so the explicit VariantClear is the only one that meets this type.
    v.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
}
