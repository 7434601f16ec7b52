// The card map of ProxIDMap.dat: what loads, and what leaves the map unusable.
#include "CardMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CardMapFile.h"

namespace {

// The header counts three records, but the first card appears twice. The map keeps two entries and
// 0031 wins over the later 0099. An unknown card gives nullopt, not an empty text.
TEST(CardMap, TheFirstRecordOfACardCounts) {
    CardMap map;
    ASSERT_TRUE(map.LoadBytes(
        CardMapFile(3, {{"1234567890", "0031"}, {"0987654321", "0032"}, {"1234567890", "0099"}})));
    EXPECT_TRUE(map.Usable());
    EXPECT_EQ(map.Size(), 2u);
    EXPECT_EQ(map.UserOf("1234567890"), "0031");
    EXPECT_EQ(map.UserOf("0987654321"), "0032");
    EXPECT_EQ(map.UserOf("5555555555"), std::nullopt);
}

TEST(CardMap, AFileThatDoesNotHoldWhatItSaysLeavesTheMapUnusable) {
    const std::string good = CardMapFile(2, {{"1234567890", "0031"}, {"0987654321", "0032"}});
    struct Case {
        const char* what;
        std::string bytes;
        bool usable;
    };
    // The count in the header decides: fewer whole records than it says, or a negative count,
    // fails the load, while a count of zero and bytes beyond the last counted record are accepted.
    const Case cases[] = {
        {"empty", "", false},
        {"a header cut short", good.substr(0, 19), false},
        {"a count of more records than there are", CardMapFile(3, {{"1234567890", "0031"}}), false},
        {"a last record cut short", good.substr(0, good.size() - 1), false},
        {"a negative count", CardMapFile(-1, {}), false},
        {"no records", CardMapFile(0, {}), true},
        {"trailing bytes after the records", good + "xyz", true},
    };
    for (const auto& c : cases) {
        CardMap map;
        // Fills the map first, so a failed load must also drop the old entries: 1234567890 was
        // found before and must not be afterwards.
        map.LoadBytes(good);
        EXPECT_EQ(map.LoadBytes(c.bytes), c.usable) << c.what;
        EXPECT_EQ(map.Usable(), c.usable) << c.what;
        if (!c.usable) {
            EXPECT_EQ(map.Size(), 0u) << c.what;
            EXPECT_EQ(map.UserOf("1234567890"), std::nullopt) << c.what;
        }
    }
    // A file that cannot be opened is reported as a failed load.
    CardMap missing;
    EXPECT_FALSE(missing.Load("/nonexistent/ProxIDMap.dat"));
    EXPECT_FALSE(missing.Usable());
}

}  // namespace
