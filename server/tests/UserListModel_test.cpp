// The user rows of the main view on a real list control: the texts of every column for the four
// kinds of account, sorting, the refresh-flag rule, the view gate and the snapshot.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "UserListFixture.h"
#include "text/gbk.h"

namespace {

using Row = std::vector<std::string>;

// Opens accounts at times relative to the fixed clock, 09:30, so every expected text can be worked
// out by hand.
class UserList : public UserListFixture {
protected:
    void OpenFourKinds() {
        OpenNormal(context, "001", MinutesAgo(65), 120, 1, 10);
        OpenNormal(context, "002", MinutesAgo(30), 0, 2, 5);
        OpenMember(context, "M01", "会员", MinutesAgo(90), 0, 2, 0, 20, 100, 0);
        UsersOf(context).AddStafferUser("S01", context.StafferUserTypeName, MinutesAgo(10),
                                        context.ConnControl.get());
        AddMemberRecord(context, "T01", context.LimitTmUserTypeName, 0, 0);
        // A negative age starts in the future: 30.5 minutes ahead is 10:00:30, shown as 10:00 and,
        // with the half minute cut, as -30 minutes.
        UsersOf(context).AddLimitTmUser("T01", context.LimitTmUserTypeName, MinutesAgo(-30.5),
                                        timekeeping::NowDate() + 30, context.ConnControl.get(),
                                        context.ConnMember.get());
    }
    void Show() {
        // The charges are worked out first, so that the rows have amounts to show.
        model.InitUserCharges();
        model.ShowUserView();
    }
};

TEST_F(UserList, EveryColumnOfTheFourKindsOfAccount) {
    OpenFourKinds();
    Show();
    // The rows stand by start time, not in the order they were opened. At 3.00 an hour 65 minutes
    // cost 3.25, and 55 of the 120 bought remain; the member's 90 minutes at 2.00 cost 3.00 and
    // leave 17.00 of 20.00.
    const std::vector<Row> expected = {
        {"M01", "会员,临时卡", "互联网", "", "完成", "03/14 08:00", "1小时30分钟", "￥20.00",
         "￥3.00", "剩余￥17.00"},
        {"001", "普通用户,临时卡", "互联网", "", "", "03/14 08:25", "1小时5分钟", "￥10.00",
         "￥3.25", "剩余55分钟"},
        {"002", "普通用户,临时卡", "互联网", "", "", "03/14 09:00", "30分钟", "￥5.00", "￥1.50",
         "剩余￥3.50"},
        {"S01", "工作人员,员工卡", "互联网", "", "完成", "03/14 09:20", "10分钟", "￥0.00",
         "￥0.00", "不启用"},
        {"T01", "包时间会员,临时卡", "互联网", "", "完成", "03/14 10:00", "-30分钟", "￥0.00",
         "￥0.00", "不启用"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(statusBar.GetPaneText(1), "顾客人数：5");
    std::vector<std::string> headers;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        headers.push_back(list.headerItem()->text(c).toStdString());
    EXPECT_EQ(headers, (Row{"用户编号", "用户类型", "使用方式", "使用机器", "身份登记", "开始时间",
                            "使用时间", "预付款", "消费额", "定时"}));
}

TEST_F(UserList, TimerTextsAtTheirEdges) {
    // Bought minutes used to the minute, one minute beyond, a money timer with exactly nothing
    // left and one fen short, and the codes without a count.
    OpenNormal(context, "A", MinutesAgo(60), 60, 1, 10);
    // A sits exactly on its bought time and still has 0 minutes left; one minute more and the time
    // is up.
    OpenNormal(context, "B", MinutesAgo(61), 60, 1, 10);
    OpenNormal(context, "C", MinutesAgo(120), 0, 2, 6);
    // Two hours cost 6.00: C has paid just that and shows 0.00 left, while D is one fen short and
    // has run out.
    OpenNormal(context, "D", MinutesAgo(120), 0, 2, 5.99);
    OpenNormal(context, "E", MinutesAgo(1), 0, 4, 5);
    OpenNormal(context, "F", MinutesAgo(1), 0, 5, 5);
    OpenNormal(context, "G", MinutesAgo(200), 130, 1, 5);
    Show();
    // Sorted by user number, the texts follow the letters and G lands in row 6.
    model.SortUsers(0);
    EXPECT_EQ(Column(9), (Row{"剩余0分钟", "时间已到！", "剩余￥0.00", "时间已到！", "时间已到！",
                              "已经提醒", "时间已到！"}));
    // Five minutes used of 130 leave 125, or 2 hours 5 minutes. A timer that had run out counts
    // again once the start moves.
    UserOf(context, "G").PutBeginTm(MinutesAgo(5));
    model.RefreshUser("G");
    EXPECT_EQ(list.GetItemText(6, 9), "剩余2小时5分钟");
    EXPECT_EQ(list.GetItemText(6, 6), "5分钟");
}

TEST_F(UserList, SortingComparesCodeUnitsAscendingOnly) {
    // As numbers these would sort 9, 10, 100; compared unit by unit, "9" comes last of the three.
    for (const char* id : {"9", "100", "10"}) OpenNormal(context, id, MinutesAgo(5), 60, 1, 5);
    OpenNormal(context, "卡1", MinutesAgo(5), 60, 1, 5);
    OpenNormal(context, "abc", MinutesAgo(50), 60, 1, 8);
    Show();
    model.SortUsers(0);
    // Per UTF-16 unit: a Chinese number after every ASCII one.
    EXPECT_EQ(Column(0), (Row{"10", "100", "9", "abc", "卡1"}));
    // A second sort by the same column must not turn the order round.
    model.SortUsers(0);
    EXPECT_EQ(Column(0), (Row{"10", "100", "9", "abc", "卡1"}));
    // Goes by the length of use, not the text shown: as text, "50分钟" would stand before "5分钟",
    // because the digit 0 is below the character after the 5.
    model.SortUsers(6);  // the shortest use first
    EXPECT_EQ(Column(0)[4], "abc");
    model.SortUsers(7);
    EXPECT_EQ(Column(0)[4], "abc");
    EXPECT_EQ(UsersOf(context).GetCurSortItem(), 7);
    HDITEM item;
    item.mask = HDI_IMAGE | HDI_FORMAT;
    list.GetHeaderCtrl()->GetItem(7, &item);
    // Image 0 marks the column sorted by, and image 1 a column that isn't.
    EXPECT_EQ(item.iImage, 0);
    list.GetHeaderCtrl()->GetItem(0, &item);
    EXPECT_EQ(item.iImage, 1);
    // The row of a user number is found whatever the letter case.
    model.UpdateMachineOfUser("ABC", "PC07");
    EXPECT_EQ(list.GetItemText(4, 3), "PC07");
}

TEST_F(UserList, TheRefreshFlagReusesTheStoredChargeAndMarksTheLastYuan) {
    OpenNormal(context, "001", MinutesAgo(60), 0, 2, 10);
    OpenNormal(context, "002", MinutesAgo(60), 0, 2, 4);  // 3.00 used: exactly 1.00 left
    Show();
    auto first = UserOf(context, "001");
    EXPECT_EQ(first.GetCmptCharge().int64, Yuan(3).int64);
    // While the flag is above zero, a refresh shows the stored charge and lowers the flag by one.
    // From 2 that covers two refreshes, and the third prices the hour afresh at 3.00.
    first.PutRefreshFlag(2);
    first.PutCmptCharge(Yuan(1.234));
    model.RefreshAllUsers();
    EXPECT_EQ(first.GetRefreshFlag(), 1);
    // The stored 1.234 is cut to the fen for display.
    EXPECT_EQ(list.GetItemText(0, 8), "￥1.23");
    model.RefreshAllUsers();
    EXPECT_EQ(first.GetRefreshFlag(), 0);
    model.RefreshAllUsers();
    EXPECT_EQ(list.GetItemText(0, 8), "￥3.00");
    EXPECT_EQ(first.GetCmptCharge().int64, Yuan(3).int64);
    // With 1.00 left of its 4.00 the account is marked -1; the other, with 7.00 left, stays at 0.
    EXPECT_EQ(UserOf(context, "002").GetRefreshFlag(), -1);
    EXPECT_EQ(first.GetRefreshFlag(), 0);
}

TEST_F(UserList, TheMachineViewKeepsTheRowsButNotTheCharges) {
    OpenNormal(context, "001", MinutesAgo(60), 0, 2, 10);
    Show();
    // With another view active, the model must leave the list control alone, so the emptied list
    // has to stay empty.
    context.NetPub.PutActiveView(2);
    list.DeleteAllItems();
    OpenNormal(context, "002", MinutesAgo(30), 0, 2, 10);
    model.AddUser(UserOf(context, "002"));
    model.RefreshAllUsers();
    EXPECT_EQ(list.GetItemCount(), 0);
    // The charge is still worked out when the row is added: 30 minutes at 3.00 an hour.
    EXPECT_EQ(UserOf(context, "002").GetCmptCharge().int64, Yuan(1.5).int64);
    // Rebuilds the rows from the users, including the one added while the list wasn't showing
    // them.
    model.ShowUserView();
    EXPECT_EQ(Column(0), (Row{"001", "002"}));
    EXPECT_EQ(statusBar.GetPaneText(1), "顾客人数：2");
    model.DeleteUser("001");
    EXPECT_EQ(statusBar.GetPaneText(1), "顾客人数：1");
}

TEST_F(UserList, APriceChangedUserIsPricedOverItsHistoryWhateverTheMachineAndEnd) {
    OpenNormal(context, "001", MinutesAgo(60), 0, 2, 10);
    auto user = UserOf(context, "001");
    user.PutPriceChanged(VARIANT_TRUE);
    const CY asShown =
        user.CalcComputerConsume(context.PriceStandard.get(), 0, 0.0, context.ConnControl.get());
    // Another machine and an end a day ahead would change an ordinary charge; with the
    // price-changed flag set, both are disregarded.
    EXPECT_EQ(user.CalcComputerConsume(context.PriceStandard.get(), 5, timekeeping::NowDate() + 1,
                                       context.ConnControl.get())
                  .int64,
              asShown.int64);
    Show();
    EXPECT_EQ(list.GetItemText(0, 8), "￥" + context.CurrencyUtil.GetCYString(asShown).utf8());
}

std::string Slot(const std::string& bytes, std::size_t offset, std::size_t width) {
    return bytes.substr(offset, width);
}

// Text slots are filled up with NUL bytes to their full width.
std::string Padded(const std::string& gbk, std::size_t width) {
    std::string slot = gbk;
    slot.resize(width, '\0');
    return slot;
}

TEST_F(UserList, TheSnapshotHoldsTheTimeAndTenTextsPerUser) {
    // With nobody logged on, the file is just the four-byte time.
    model.SaveCurrentData();
    EXPECT_EQ(folder.Take("CurrentData.dat").size(), 4u);

    // Ten digits for a ten-byte slot: the last byte is kept for the closing NUL, so the final 0 is
    // lost.
    OpenNormal(context, "1234567890", MinutesAgo(65), 120, 1, 10);
    OpenMember(context, "M01", "长长的会员类型名字十", MinutesAgo(90), 0, 2, 0, 20, 100, 0);
    UsersOf(context).GetByUserID("M01");
    // With the flag up, the snapshot must take the stored 2.00 instead of the 3.00 that 90 minutes
    // cost. Saving uses up one step, from 3 to 2.
    UserOf(context, "M01").PutRefreshFlag(3);
    UserOf(context, "M01").PutCmptCharge(Yuan(2));
    model.SaveCurrentData();
    const std::string bytes = folder.Take("CurrentData.dat");
    // Four bytes of time, then 169 for each user: 342 in all.
    ASSERT_EQ(bytes.size(), 4u + 2 * 169u);
    // The file names customers and their money, so just its owner may read or write it.
    EXPECT_EQ(std::filesystem::status(folder.PathOf("CurrentData.dat")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::int32_t taken = 0;
    std::memcpy(&taken, bytes.data(), 4);
    EXPECT_EQ(taken, static_cast<std::int32_t>(timekeeping::Now()));
    const std::string first = bytes.substr(4, 169);
    EXPECT_EQ(Slot(first, 0, 10), Padded("123456789", 10));
    EXPECT_EQ(Slot(first, 10, 17), Padded("\xC6\xD5\xCD\xA8\xD3\xC3\xBB\xA7", 17));  // 普通用户
    EXPECT_EQ(Slot(first, 27, 8), Padded("\xBB\xA5\xC1\xAA\xCD\xF8", 8));            // 互联网
    EXPECT_EQ(Slot(first, 35, 17), std::string(17, '\0'));
    EXPECT_EQ(Slot(first, 52, 20), std::string(20, '\0'));
    EXPECT_EQ(Slot(first, 72, 17), Padded("03/14 08:25", 17));
    // The bytes of the currency sign stand in a literal of their own, since a hex escape would
    // swallow the digits that follow.
    EXPECT_EQ(Slot(first, 109, 15), Padded("\xA3\xA4"
                                           "10.00",
                                           15));
    EXPECT_EQ(Slot(first, 124, 15), Padded("\xA3\xA4"
                                           "3.25",
                                           15));
    const std::string second = bytes.substr(4 + 169, 169);
    // Twenty bytes of type cut at a character boundary to sixteen.
    EXPECT_EQ(Slot(second, 10, 17), Padded(text::GbkFromUtf8("长长的会员类型名"), 17));
    EXPECT_EQ(Slot(second, 124, 15), Padded("\xA3\xA4"
                                            "2.00",
                                            15));
    EXPECT_EQ(UserOf(context, "M01").GetRefreshFlag(), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("CurrentData.dat.tmp")));

    // A folder that cannot take the file leaves the last snapshot as it was.
    std::filesystem::create_directory(folder.PathOf("CurrentData.dat.tmp"));
    model.SaveCurrentData();
    EXPECT_EQ(folder.Take("CurrentData.dat"), bytes);
}

}  // namespace
