// The parsed file reads as the document reads, and a set changes only its own line.
#include "profile/parsed_profile.h"

#include <gtest/gtest.h>

#include "profile/profile_document.h"

namespace {

using profile::ParsedProfile;
using profile::ProfileDocument;

// One text with three kinds of line end, a section name repeated in another case, a line without
// an equals sign and a last line without an end, so that the two parsers meet the cases where they
// could differ.
constexpr char kFile[] =
    "; comment\r\n"
    "[General]\r\n"
    "General = \"0102\"\r\n"
    "Advance=5\r\n"
    "\r\n"
    "[Scheme0]\n"
    "MatchItemCount=2\n"
    "junk line\n"
    "[general]\r\n"
    "Advance=9\r\n"
    "Late=1\r\n"
    "[\xb0\xa1]\r\n"  // a GBK name
    "Key=gbk\rLone=cr";

TEST(ParsedProfile, LooksUpAsTheDocumentDoes) {
    const ParsedProfile parsed = ParsedProfile::Parse(kFile);
    const ProfileDocument document = ProfileDocument::Parse(kFile);
    // The section bytes 0xA1 and 0xC1 differ by 0x20, as the two cases of an ASCII letter do, so
    // folding byte by byte would confuse the two names.
    const struct {
        const char* section;
        const char* key;
    } cases[] = {{"General", "General"},        {"GENERAL", "advance"},   {"general", "Late"},
                 {"Scheme0", "MatchItemCount"}, {"Scheme0", "junk line"}, {"Scheme0", "absent"},
                 {"none", "Advance"},           {"\xb0\xa1", "key"},      {"\xb0\xc1", "Key"},
                 {"\xb0\xa1", "Lone"}};
    for (const auto& c : cases)
        EXPECT_EQ(parsed.Get(c.section, c.key), document.Get(c.section, c.key))
            << c.section << " " << c.key;
    EXPECT_EQ(parsed.Serialize(), kFile);
}

TEST(ParsedProfile, CountsTheKeysAndSectionsTheFileHolds) {
    const ParsedProfile parsed = ParsedProfile::Parse(kFile);
    // The repeated [general] counts as a section of its own.
    EXPECT_EQ(parsed.SectionCount(), 4u);
    EXPECT_EQ(parsed.KeyCount("general"), 2u);  // the first section of the name
    // The line without an equals sign counts as a key beside MatchItemCount, while the blank line
    // in [General] above is not counted.
    EXPECT_EQ(parsed.KeyCount("Scheme0"), 2u);
    EXPECT_EQ(parsed.KeyCount("absent"), 0u);
}

TEST(ParsedProfile, SetsAsTheDocumentSets) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } edits[] = {{"general", "ADVANCE", "7"},    {"General", "New", "1"},
                 {"Scheme0", "MatchItem0", "A"}, {"Scheme1", "General", "B"},
                 {"Scheme1", "Count", "0"},      {"\xb0\xa1", "Other", "x"}};
    ParsedProfile parsed = ParsedProfile::Parse(kFile);
    ProfileDocument document = ProfileDocument::Parse(kFile);
    // The edits build on one another: the second one to Scheme1 lands in the section that the
    // first created. Comparing after each edit names the one where the two classes part.
    for (const auto& e : edits) {
        parsed.Set(e.section, e.key, e.value);
        document.Set(e.section, e.key, e.value);
        EXPECT_EQ(parsed.Serialize(), document.Serialize()) << e.section << " " << e.key;
    }
    EXPECT_EQ(ParsedProfile::Parse(parsed.Serialize()).Get("Scheme1", "count"), "0");
}

}  // namespace
