/*
 * Checks that backslashes become slashes wherever they stand, doubled and trailing ones included,
 * and that other text stays unchanged.
 */
#include "text/paths.h"

#include <gtest/gtest.h>

namespace {

TEST(PathFromWindows, TurnsEveryBackslashIntoASlash) {
    EXPECT_EQ(text::PathFromWindows("Database\\MemberInfo.log"), "Database/MemberInfo.log");
    EXPECT_EQ(text::PathFromWindows("a\\b\\c"), "a/b/c");
    EXPECT_EQ(text::PathFromWindows("\\\\server\\照片\\"), "//server/照片/");
    EXPECT_EQ(text::PathFromWindows("already/fine"), "already/fine");
}

}  // namespace
