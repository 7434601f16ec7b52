// The order of the user rows kept by moving single rows (invariant (5) of CUserListModel.h),
// checked against a whole stable sort after every add, removal and change; what a refresh
// leaves untouched on screen; and the refresh's one commit (invariant (6)).
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <optional>
#include <random>

#include "UserListFixture.h"
#include "ado/commit_kill.h"
#include "ado/connection_syncs.h"

namespace {

class UserListOrder : public UserListFixture {
protected:
    std::vector<LPARAM> Order() const {
        std::vector<LPARAM> order;
        for (int i = 0; i < list.GetItemCount(); ++i)
            order.push_back(static_cast<LPARAM>(list.GetItemData(i)));
        return order;
    }
    static std::string IdOf(LPARAM row) {
        return com::Utf8FromUtf16(reinterpret_cast<const UserRowRecord*>(row)->UserID);
    }
    // What a whole stable sort makes of the rows as they stood before the change: the rows
    // that are still there in their old order, the new ones after them in the order of the
    // user table (the order the desk adds them in).
    std::vector<LPARAM> WholeSort(const std::vector<LPARAM>& before, int column) const {
        const std::vector<LPARAM> now = Order();
        std::vector<LPARAM> rows;
        for (LPARAM row : before)
            if (std::find(now.begin(), now.end(), row) != now.end()) rows.push_back(row);
        std::vector<LPARAM> added;
        for (LPARAM row : now)
            if (std::find(before.begin(), before.end(), row) == before.end()) added.push_back(row);
        const auto tableIndex = [this](LPARAM row) {
            const auto users = UsersOf(const_cast<CServerContext&>(context));
            for (LONG i = 1; i <= users.GetCount(); ++i)
                if (InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i)).GetUserID().utf8() == IdOf(row))
                    return i;
            return LONG{0};
        };
        std::stable_sort(added.begin(), added.end(),
                         [&](LPARAM a, LPARAM b) { return tableIndex(a) < tableIndex(b); });
        rows.insert(rows.end(), added.begin(), added.end());
        std::stable_sort(rows.begin(), rows.end(), [column](LPARAM a, LPARAM b) {
            return CUserListModel::CompareRows(a, b, column) < 0;
        });
        return rows;
    }
};

TEST_F(UserListOrder, EveryChangeLeavesTheRowsAsAWholeSortWould) {
    // Few distinct values, so that many rows tie on every column.
    std::mt19937 random(57);
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    int next = 0;
    const auto open = [&] {
        ++next;
        const std::string id = "U" + std::to_string(100 + next % 7) + "-" + std::to_string(next);
        OpenNormal(context, id, MinutesAgo(10 * pick(4)), 60 * pick(3), pick(2) ? 2 : 1,
                   5 + pick(3));
        return id;
    };
    for (int i = 0; i < 12; ++i) open();
    model.InitUserCharges();
    model.ShowUserView();

    std::optional<timekeeping::ClockGuard> later;
    int minutes = 0;
    for (int column = 0; column < CUserListModel::kColumnCount; ++column) {
        model.SortUsers(column);
        for (int step = 0; step < 60; ++step) {
            const std::vector<LPARAM> before = Order();
            const std::string id = before.empty()
                                       ? std::string()
                                       : IdOf(before[pick(static_cast<int>(before.size()))]);
            const int what = before.empty() ? 0 : pick(10);
            SCOPED_TRACE("column " + std::to_string(column) + ", step " + std::to_string(step) +
                         ", change " + std::to_string(what) + " of " + id);
            switch (what) {
                case 0:
                    model.AddUser(UserOf(context, open()));
                    break;
                case 1:
                    model.DeleteUser(id);
                    break;
                case 2:
                    UserOf(context, id)
                        .AddAdvPayment(-1, -1, Yuan(pick(3)), CY{0}, context.ConnControl.get());
                    model.UpdateAdvPayment(id);
                    break;
                case 3:
                    model.UpdateMachineOfUser(id, "PC" + std::to_string(pick(3)));
                    break;
                case 4:
                    model.UpdateUseMode(id, static_cast<std::int16_t>(1 + pick(2)));
                    break;
                case 5:
                    model.UpdateRegisterInfo(id, static_cast<std::int16_t>(pick(3)));
                    break;
                case 6:
                    UserOf(context, id).PutBeginTm(MinutesAgo(10 * pick(4)));
                    model.RefreshUser(id);
                    break;
                case 7:
                    if (pick(2))
                        model.SetTimeUp(id);
                    else
                        model.SetReminded(id);
                    break;
                default:
                    // Time passes: the use times, charges and timers of many rows change at
                    // once, and the users the list lost come back at its end.
                    minutes += 7;
                    later.reset();
                    later.emplace(base_testing::LocalTime(2026, 3, 14, 9, 30) + minutes * 60);
                    model.RefreshAllUsers();
                    break;
            }
            ASSERT_EQ(Order(), WholeSort(before, column));
        }
    }
}

TEST_F(UserListOrder, ARefreshThatChangesNoTextTouchesNoRowAndAChangeOnlyItsOwn) {
    for (const char* id : {"A", "B", "C", "D"}) OpenNormal(context, id, MinutesAgo(30), 0, 2, 8);
    model.InitUserCharges();
    model.ShowUserView();
    model.SortUsers(0);
    QAbstractItemModel* rows = list.model();
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(rows, &QAbstractItemModel::layoutChanged);
    model.RefreshAllUsers();
    model.SortUsers(-1);
    EXPECT_EQ(changed.count() + removed.count() + inserted.count() + layout.count(), 0);

    // A new machine for C: its one cell, and nothing moves, since the list is by user number.
    model.UpdateMachineOfUser("C", "PC09");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);
    EXPECT_EQ(removed.count() + inserted.count() + layout.count(), 0);
}

TEST_F(UserListOrder, ARefreshOfPriceChangedAccountsCommitsOnce) {
    constexpr int kAccounts = 20;
    for (int i = 0; i < kAccounts; ++i) {
        const std::string id = "P" + std::to_string(i);
        OpenNormal(context, id, MinutesAgo(60), 0, 2, 10);
        UserOf(context, id).PutPriceChanged(VARIANT_TRUE);
    }
    model.InitUserCharges();
    model.ShowUserView();
    const long before = ado::CommitCount();
    model.RefreshAllUsers();
    EXPECT_EQ(ado::CommitCount() - before, 1);
    // Without a sync of its own, and no deferral left behind: the next commit syncs again.
    com::ComPtr<ado::IConnectionSyncs> syncs;
    ASSERT_TRUE(SUCCEEDED(com::ComPtr<IUnknown>(context.ConnControl.get()).As(syncs)));
    EXPECT_EQ(syncs->DeferSyncs(), S_OK);
    EXPECT_EQ(syncs->SyncDeferred(), S_OK);
    // Each account's open segment was stored, to the minute of the refresh.
    EXPECT_EQ(list.GetItemText(0, 8), "￥3.00");
}

}  // namespace
