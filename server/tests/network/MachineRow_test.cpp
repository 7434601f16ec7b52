// The machine view's texts and order, as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MachineRow.h"

TEST(MachineRowTexts, FollowTheStateAndTheOccupant) {
    EXPECT_EQ(GetMachineStateText(1), "断开");
    EXPECT_EQ(GetMachineStateText(2), "正常");
    EXPECT_EQ(GetMachineStateText(3), "");
    EXPECT_EQ(UsedByText(""), "空闲");
    EXPECT_EQ(UsedByText("0012"), "0012正在使用");
    EXPECT_EQ(ProcessNumText(7), "7");
    EXPECT_EQ(FreeDskCText(2048), "2048MB");
}

TEST(CompareMachineRows, OrdersEachColumnAscendingAndEqualKeysCompareEqual) {
    auto row = [](std::string id, std::string ip = {}, std::int16_t type = 0,
                  std::int16_t state = 1, std::string user = {}, std::int16_t processes = 0,
                  std::int32_t free = 0) {
        return MachineRow{std::move(id),   std::move(ip), type, state,
                          std::move(user), processes,     free};
    };
    struct Case {
        MachineRow first, second;
        int column;
        int sign;
    };
    const Case cases[] = {
        {row("2"), row("10"), 0, -1},  // numbers
        {row("A2"), row("10"), 0, 1},  // text: '1' before 'A'
        {row("0"), row("10"), 0, -1},  // 0 is no number: text
        {row("02"), row("2"), 0, 0},   // the same number
        {row("x", "127.0.0.10"), row("y", "127.0.0.9"), 1, -1},
        {row("x", "127.0.0"), row("y", "127.0.0.1"), 1, -1},  // a proper prefix first
        {row("x", ""), row("y", "1"), 1, -1},                 // no text first
        {row("x", "", 2), row("y", "", 1), 2, 1},
        {row("x", "", 0, 2), row("y", "", 0, 2), 3, 0},
        {row("x", "", 0, 1, "甲"), row("y", "", 0, 1, "0012"), 4, 1},
        {row("x", "", 0, 1, "", 3), row("y", "", 0, 1, "", 12), 5, -1},
        {row("x", "", 0, 1, "", 0, 900), row("y", "", 0, 1, "", 0, 80), 6, 1},
    };
    for (const auto& c : cases) {
        const int got = CompareMachineRows(c.first, c.second, c.column);
        const int back = CompareMachineRows(c.second, c.first, c.column);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.first.MachineID << " column " << c.column;
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.first.MachineID;
    }
}

TEST(CompareMachineRows, SortsMachineNumbersAsTheDeskShowsThem) {
    std::vector<MachineRow> rows;
    for (const char* id : {"10", "A2", "2", "B1", "1", "02", "A10"})
        rows.push_back(MachineRow{id, "", 0, 1, "", 0, 0});
    std::stable_sort(rows.begin(), rows.end(), [](const MachineRow& a, const MachineRow& b) {
        return CompareMachineRows(a, b, 0) < 0;
    });
    std::vector<std::string> ids;
    for (const auto& r : rows) ids.push_back(r.MachineID);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "02", "10", "A10", "A2", "B1"}));
}
