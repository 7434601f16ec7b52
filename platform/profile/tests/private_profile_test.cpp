/*
 * Runs the Windows-style profile calls on a file in a fresh folder and checks what they return,
 * the exact bytes they leave and the messages they give. The file holds GBK, while the strings
 * passed in and out are UTF-8, so expected file contents are spelled as byte escapes and expected
 * results as plain text. Tests put a file in place, call, then take the bytes back. A missing
 * entry is an ordinary result without a message; damaged or unwritable data gives one.
 */
#include "profile/private_profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "profile_folder.h"

namespace {

class PrivateProfile : public ProfileFolder {
protected:
    void SetUp() override {
        ProfileFolder::SetUp();
        file_ = Path("corvala.cfg");
    }
    // The default of "-" keeps an absent key apart from a key with an empty value.
    std::string Get(const char* section, const char* key, const char* def = "-",
                    std::size_t size = 256) {
        return GetPrivateProfileString(section, key, def, size, file_.c_str());
    }

    std::string file_;
};

TEST_F(PrivateProfile, MissingFileSectionOrKeyGivesTheDefault) {
    // The file does not exist yet here; the next three lookups miss the key or the section in a
    // file that does.
    EXPECT_EQ(Get("ServerSetting", "LANCode", "500"), "500");
    Put("corvala.cfg", "[ServerSetting]\r\nAutoAlert=1\r\n");
    EXPECT_EQ(Get("ServerSetting", "LANCode", "500"), "500");
    EXPECT_EQ(Get("Other", "AutoAlert", "500"), "500");
    // A null default counts as an empty string.
    EXPECT_EQ(Get("ServerSetting", "LANCode", nullptr), "");
    EXPECT_EQ(Get("ServerSetting", "LANCode", "500  "), "500");  // trailing blanks go
    EXPECT_EQ(GetPrivateProfileInt("ServerSetting", "LANCode", 7, file_.c_str()), 7);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PrivateProfile, StringIsCutToSizeMinusOneGbkBytesAtACharacterBoundary) {
    // 普通用户 is 8 GBK bytes.
    Put("corvala.cfg", "[UserType]\r\nName0=\xC6\xD5\xCD\xA8\xD3\xC3\xBB\xA7\r\nAscii=abcdef\r\n");
    struct Case {
        const char* key;
        std::size_t size;
        const char* value;
    };
    // Size 9 leaves 8 bytes, which hold all four characters. Size 8 leaves 7, and the seventh
    // would be half a character, so three characters remain, the same as for size 7. Size 2 leaves
    // one byte, too few for a single character, and size 0 gives an empty string as well.
    const Case cases[] = {
        {"Name0", 9, "普通用户"}, {"Name0", 8, "普通用"}, {"Name0", 7, "普通用"}, {"Name0", 2, ""},
        {"Name0", 1, ""},         {"Ascii", 4, "abc"},    {"Ascii", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Get("UserType", c.key, "-", c.size), c.value) << c.size;
    EXPECT_EQ(Get("UserType", "Missing", "abcdef", 4), "abc");  // the default too
}

TEST_F(PrivateProfile, BufferFormIsNulTerminatedAndFitsTheBuffer) {
    Put("corvala.cfg", "[UserType]\r\nName0=\xC6\xD5\xCD\xA8\r\n");
    char buffer[31];
    // The result counts the UTF-8 bytes written without the NUL: two characters of three bytes
    // each make 6, though the file holds them in 4.
    EXPECT_EQ(
        GetPrivateProfileString("UserType", "Name0", "", buffer, sizeof buffer, file_.c_str()), 6u);
    EXPECT_STREQ(buffer, "普通");
    char small[5];  // room for 4 GBK bytes, but only 3 bytes of UTF-8 fit with the NUL
    EXPECT_EQ(GetPrivateProfileString("UserType", "Name0", "", small, sizeof small, file_.c_str()),
              3u);
    EXPECT_STREQ(small, "普");
}

TEST_F(PrivateProfile, IntParsesSignAndLeadingDigits) {
    Put("corvala.cfg",
        "[N]\r\nA=42\r\nB=-17\r\nC=+8\r\nD= 12abc \r\nE=abc\r\nF=\r\nG=-\r\nH=\"5\"\r\n"
        "I=4294967295\r\nJ=2147483648\r\nK=0x10\r\n");
    struct Case {
        const char* key;
        int value;
    };
    // Parsing stops at the first character that is no digit, so 0x10 gives 0. Text without a
    // leading number gives 0, but an empty value gives the default 99. Large numbers wrap at 32
    // bits: 4294967295 becomes -1 and 2147483648 becomes INT_MIN. H shows that the quotes are
    // taken off before the number is read.
    const Case cases[] = {
        {"A", 42}, {"B", -17}, {"C", 8},  {"D", 12},      {"E", 0}, {"F", 99},
        {"G", 0},  {"H", 5},   {"I", -1}, {"J", INT_MIN}, {"K", 0}, {"Missing", 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("n", c.key, 99, file_.c_str()), c.value) << c.key;
}

TEST_F(PrivateProfile, WriteCreatesFileAndSectionWithCrlfInGbk) {
    ASSERT_TRUE(WritePrivateProfileString("UserType", "Count", "1", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("UserType", "Name0", "普通用户", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("MachineType", "Count", "1", file_.c_str()));
    // The second section is set off by a blank line, but none precedes the first one in the new
    // file.
    EXPECT_EQ(Take("corvala.cfg"),
              "[UserType]\r\nCount=1\r\nName0=\xC6\xD5\xCD\xA8\xD3\xC3\xBB\xA7\r\n"
              "\r\n[MachineType]\r\nCount=1\r\n");
    EXPECT_EQ(Get("usertype", "name0"), "普通用户");
}

TEST_F(PrivateProfile, WriteReplacesInPlaceAndKeepsEveryOtherKeyAndLine) {
    // The last line ends in a bare LF, which must survive the writes to the other section.
    const std::string before =
        "; written by hand\r\n[UserType]\r\nCount=3\r\nName0=a\r\nName1=b\r\nName2=c\r\n"
        "\r\n[IPAddr]\r\nIP0=10.0.0.1\n";
    Put("corvala.cfg", before);
    // The names match whatever their case, and the spelling already in the file stays: the result
    // has Count, not COUNT.
    ASSERT_TRUE(WritePrivateProfileString("usertype", "COUNT", "1", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("UserType", "Name0", "x", file_.c_str()));
    // The keys beyond the new count stay.
    EXPECT_EQ(Take("corvala.cfg"),
              "; written by hand\r\n[UserType]\r\nCount=1\r\nName0=x\r\nName1=b\r\nName2=c\r\n"
              "\r\n[IPAddr]\r\nIP0=10.0.0.1\n");
}

TEST_F(PrivateProfile, NullValueDeletesTheKeyAndNullKeyTheSection) {
    Put("corvala.cfg", "[A]\r\nOne=1\r\nTwo=2\r\n[B]\r\nThree=3\r\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "One", nullptr, file_.c_str()));
    EXPECT_EQ(Take("corvala.cfg"), "[A]\r\nTwo=2\r\n[B]\r\nThree=3\r\n");
    // With a null key the header goes together with its lines.
    ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, file_.c_str()));
    EXPECT_EQ(Take("corvala.cfg"), "[A]\r\nTwo=2\r\n");
    // A null record deletes the key as a null string does, and the emptied section keeps its
    // header.
    ASSERT_TRUE(WritePrivateProfileStruct("A", "Two", nullptr, 0, file_.c_str()));
    EXPECT_EQ(Take("corvala.cfg"), "[A]\r\n");
    // Deleting from a missing file creates nothing.
    ASSERT_TRUE(WritePrivateProfileString("A", "One", nullptr, Path("none.cfg").c_str()));
    // Only corvala.cfg is there, so the delete on none.cfg succeeded without creating it.
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(PrivateProfile, StructRoundTripsAndItsFlawsReadAsAbsent) {
    const unsigned char general[8] = {0x05, 0x00, 0x03, 0x00, 0x16, 0x00, 0x08, 0x00};
    ASSERT_TRUE(
        WritePrivateProfileStruct("General", "General", general, sizeof general, file_.c_str()));
    // The last two digits are the byte sum: 0x05 + 0x03 + 0x16 + 0x08 = 0x26.
    EXPECT_EQ(Take("corvala.cfg"), "[General]\r\nGeneral=050003001600080026\r\n");
    unsigned char back[8] = {};
    ASSERT_TRUE(GetPrivateProfileStruct("general", "GENERAL", back, sizeof back, file_.c_str()));
    EXPECT_EQ(std::memcmp(back, general, sizeof back), 0);
    EXPECT_TRUE(messages_.empty());

    // A record one byte longer than the value (as a 184-byte record meets a 183-byte value).
    unsigned char longer[9];
    // The fill pattern makes a partial copy visible: a refused read must leave the caller's buffer
    // as it was.
    std::memset(longer, 0xEE, sizeof longer);
    // Nine bytes need 2 * 9 + 2 = 20 digits and the value has 18, so the length alone decides.
    EXPECT_FALSE(
        GetPrivateProfileStruct("General", "General", longer, sizeof longer, file_.c_str()));
    EXPECT_EQ(longer[0], 0xEE);
    // The eight data bytes are unchanged, but the checksum says 27 where their sum is 26.
    Put("corvala.cfg", "[General]\r\nGeneral=050003001600080027\r\n");
    unsigned char record[8];
    std::memset(record, 0xEE, sizeof record);
    EXPECT_FALSE(
        GetPrivateProfileStruct("General", "General", record, sizeof record, file_.c_str()));
    EXPECT_EQ(record[7], 0xEE);
    // One message came from the wrong length and one from the wrong checksum.
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_FALSE(
        GetPrivateProfileStruct("General", "Missing", record, sizeof record, file_.c_str()));
    EXPECT_EQ(messages_.size(), 2u);  // a missing record is no problem
}

TEST_F(PrivateProfile, NamesAndValuesThatWouldBreakTheFileAreRefused) {
    Put("corvala.cfg", "[A]\r\nOne=1\r\n");
    // Written as they are, most of these would read back as something else: a line break starts a
    // new line, an equals sign ends the key early, a bracket closes the section name or opens a
    // header, and a semicolon makes a comment. The emoji rows have no GBK form.
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"A", "One", "1\r\n[Evil]"},
        {"A", "Two=2", "x"},
        {"A]", "One", "x"},
        {"", "One", "x"},
        {"A", "", "x"},
        {"A", ";One", "x"},
        {"A", "One", "用户😀"},
        {"A😀", "One", "x"},
        {"A", "[B]", "x"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file_.c_str()))
            << c.section << " " << c.key;
    EXPECT_EQ(Take("corvala.cfg"), "[A]\r\nOne=1\r\n");
    // Each refusal gives exactly one message, so index 6 below belongs to the row whose value
    // holds the emoji.
    EXPECT_EQ(messages_.size(), std::size(cases));
    EXPECT_NE(messages_[6].find("U+1F600"), std::string::npos) << messages_[6];
}

}  // namespace
