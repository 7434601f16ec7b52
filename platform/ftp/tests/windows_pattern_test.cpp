/*
 * Checks the wildcard matcher against a table of names and patterns, each with the expected
 * answer.
 */
#include "ftp/windows_pattern.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsPatternTest, StarQuestionMarkAndCaseFollowWindows) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // "_CurrentData.dat" shows that a star may cover nothing, and "a_b_c.tmp" that the second star
    // may cover another underscore.
    const Case cases[] = {
        {"Stat.mdb", "*.mdb", true},
        {"Stat.MDB", "*.mdb", true},
        {"Stat.mdbx", "*.mdb", false},
        {"一号店_CurrentData.dat", "*_CurrentData.dat", true},
        {"_CurrentData.dat", "*_CurrentData.dat", true},
        {"CurrentData.dat", "*_CurrentData.dat", false},
        {"a_b_c.tmp", "*_*.tmp", true},
        {"ab.tmp", "*_*.tmp", false},
        {"号.dat", "?.dat", true},  // '?' is one character, not one byte
        {"ab.dat", "?.dat", false},
        {"README", "*.*", true},
        {"", "*", true},
        {"x", "", false},
    };
    for (const Case& c : cases) {
        // The name and pattern are printed on a mismatch, since the line number is the same for
        // every row.
        EXPECT_EQ(ftp::MatchesWindowsPattern(c.name, c.pattern), c.matches)
            << c.name << " / " << c.pattern;
    }
}

}  // namespace
