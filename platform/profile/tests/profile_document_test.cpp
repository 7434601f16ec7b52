/*
 * Checks the in-memory form of a profile file: parsing, lookup, setting, removal and writing back.
 * Parsed text that was not edited serializes to the same bytes, and an edit alters only the lines
 * it concerns. Lookup and Set work on the first section of a name, whereas removal reaches the
 * later ones too. Names compare without regard to ASCII case.
 */
#include "profile/profile_document.h"

#include <gtest/gtest.h>

namespace {

using profile::ProfileDocument;

TEST(ProfileDocument, ParseAndSerializeKeepEveryByte) {
    // The samples cover empty input, mixed line ends and a last line without one. The binary
    // sample needs its length of 10 because it starts with a NUL.
    const std::string samples[] = {
        "",
        "[a]\r\nk=v\r\n",
        "[a]\nk=v\n\n; note\r\n[b]\r\nx = y",
        std::string("\0\xFF\x81\r\r\n[\n=\n", 10),
        "no newline at all",
    };
    for (const std::string& bytes : samples)
        EXPECT_EQ(ProfileDocument::Parse(bytes).Serialize(), bytes);
}

TEST(ProfileDocument, ReadingFollowsTheWindowsRules) {
    const ProfileDocument document = ProfileDocument::Parse(
        "top=ignored\r\n"
        "[ServerSetting]\r\n"
        "LANCode = 500 \r\n"
        "Quoted=\"  two words  \"\r\n"
        "Single='x'\r\n"
        "Half=\"open\r\n"
        "Empty=\r\n"
        "Bare\r\n"
        ";Comment=1\r\n"
        "Equals=a=b\r\n"
        "  [ Other ]  \r\n"
        "LANCode=other\r\n"
        "[serversetting]\r\n"
        "Late=1\r\n"
        "LANCode=second\r\n");
    // The optional keeps an empty value apart from an absent one: "Empty=" gives "", a line
    // without an equals sign gives nothing.
    struct Case {
        const char *section, *key;
        std::optional<std::string> value;
    };
    // Blanks around names and values go, but those inside quotes stay. Only a matching pair of
    // quotes is taken off, so Half keeps its one. The first equals sign splits the line, and a
    // line before the first header belongs to no section, not even to one with an empty name.
    const Case cases[] = {
        {"ServerSetting", "LANCode", "500"},
        {"SERVERSETTING", "lancode", "500"},  // case-insensitive, the first section first
        {"ServerSetting", "Quoted", "  two words  "},
        {"ServerSetting", "Single", "x"},
        {"ServerSetting", "Half", "\"open"},
        {"ServerSetting", "Empty", ""},
        {"ServerSetting", "Bare", std::nullopt},  // a key without "=" has no value
        {"ServerSetting", ";Comment", std::nullopt},
        {"ServerSetting", "Equals", "a=b"},
        {"Other", "LANCode", "other"},
        {" other ", "lancode", "other"},
        {"ServerSetting", "Late", std::nullopt},  // only the first section of a name is read
        {"serversetting", "LANCode", "500"},
        {"ServerSetting", "Missing", std::nullopt},
        {"Missing", "LANCode", std::nullopt},
        {"", "top", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(document.Get(c.section, c.key), c.value) << c.key;
}

TEST(ProfileDocument, LinesEndAtCrLfLfOrALoneCr) {
    struct Case {
        const char* bytes;
        const char* key;
        std::optional<std::string> value;
    };
    // In "\r\r\n" the first CR ends a line by itself and the CR LF after it ends an empty one, so
    // neither A nor B picks up a stray CR.
    const Case cases[] = {
        {"[s]\rA=1\rB=2", "B", "2"},       {"[s]\rA=1\r\nB=2\n", "A", "1"},
        {"[s]\r\rA=1\r\r\nB=2", "A", "1"}, {"[s]\nA=1\rB=2\r\n", "B", "2"},
        {"[s]\rA=1\rB=2", "A", "1"},  // not "1\rB=2"
    };
    for (const Case& c : cases) {
        const ProfileDocument document = ProfileDocument::Parse(c.bytes);
        EXPECT_EQ(document.Get("s", c.key), c.value) << c.bytes;
        EXPECT_EQ(document.Serialize(), c.bytes);
    }
}

TEST(ProfileDocument, WritesGoToTheFirstSectionOfANameAndReplaceABareKey) {
    ProfileDocument document =
        ProfileDocument::Parse("[A]\r\nBare\r\n[B]\r\n[a]\r\nLate=1\r\nBare=2\r\n");
    document.Set("A", "bare", "x");
    // The later [a] already has a Late, yet a new line is added to the first section, since that
    // is the one Get reads.
    document.Set("A", "Late", "y");
    EXPECT_EQ(document.Serialize(),
              "[A]\r\nBare=x\r\nLate=y\r\n[B]\r\n[a]\r\nLate=1\r\nBare=2\r\n");
    EXPECT_EQ(document.Get("a", "Late"), "y");
}

TEST(ProfileDocument, CaseFoldingLeavesDoubleByteCharactersAlone) {
    // 0xC6 0x41 and 0xC6 0x61 are two different characters whose trail bytes look like A and a.
    const ProfileDocument document = ProfileDocument::Parse("[s]\r\n\xC6\x41=1\r\nK=2\r\n");
    EXPECT_EQ(document.Get("s", "\xC6\x41"), "1");
    EXPECT_EQ(document.Get("s", "\xC6\x61"), std::nullopt);
    // Single-byte letters still fold, so both the section and the key match here.
    EXPECT_EQ(document.Get("S", "k"), "2");
}

TEST(ProfileDocument, SetReplacesInPlaceAndKeepsEveryOtherLine) {
    ProfileDocument document = ProfileDocument::Parse(
        "; settings\r\n[A]\r\nOne=1\r\nlancode = 500\r\nTwo=2\n\r\n[B]\r\nOne=b\r\n");
    // The line is made anew with the key as the file spells it: "lancode = 500" becomes
    // "lancode=600" without the blanks. The bare LF and the empty line below stay.
    document.Set("a", "LANCode", "600");
    EXPECT_EQ(document.Serialize(),
              "; settings\r\n[A]\r\nOne=1\r\nlancode=600\r\nTwo=2\n\r\n[B]\r\nOne=b\r\n");
}

TEST(ProfileDocument, SetAddsAKeyAtTheEndOfItsSection) {
    ProfileDocument document = ProfileDocument::Parse("[A]\r\nOne=1\r\n\r\n[B]\r\nOne=b");
    document.Set("A", "New", "n");
    document.Set("B", "New", "m");
    // In [A] the new key goes before the blank line that separates the sections. In [B] the last
    // line had no end and is given one first, or the two keys would run together.
    EXPECT_EQ(document.Serialize(), "[A]\r\nOne=1\r\nNew=n\r\n\r\n[B]\r\nOne=b\r\nNew=m\r\n");
}

TEST(ProfileDocument, SetAddsAMissingSectionAtTheEnd) {
    // An empty document gets no blank line before its first section; the one below has text, so
    // its open last line is ended and a blank line added.
    ProfileDocument empty;
    empty.Set("General", "Advance", "1000");
    EXPECT_EQ(empty.Serialize(), "[General]\r\nAdvance=1000\r\n");

    ProfileDocument document = ProfileDocument::Parse("[A]\r\nOne=1");
    document.Set("B", "Two", "2");
    EXPECT_EQ(document.Serialize(), "[A]\r\nOne=1\r\n\r\n[B]\r\nTwo=2\r\n");
}

TEST(ProfileDocument, RemoveDeletesKeysAndSectionsOnly) {
    ProfileDocument document =
        ProfileDocument::Parse("[A]\r\nOne=1\r\nTwo=2\r\n[B]\r\nOne=b\r\n[a]\r\nOne=again\r\n");
    EXPECT_TRUE(document.RemoveKey("A", "one"));
    // The key is gone from both sections named A, and the emptied [a] keeps its header.
    EXPECT_EQ(document.Serialize(), "[A]\r\nTwo=2\r\n[B]\r\nOne=b\r\n[a]\r\n");
    EXPECT_FALSE(document.RemoveKey("A", "one"));
    // Both [A] and [a] go in one call, which is why the second attempt finds nothing.
    EXPECT_TRUE(document.RemoveSection("a"));
    EXPECT_EQ(document.Serialize(), "[B]\r\nOne=b\r\n");
    EXPECT_FALSE(document.RemoveSection("A"));
}

}  // namespace
