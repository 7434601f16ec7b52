// A loaded server context on its own program folder with a price file of two schemes (normal
// users 3.00 an hour, members 2.00, a start at least 1.00), the user list model on a real list
// control and status bar, and the clock fixed at 2026-03-14 09:30:00.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CServerContext.h"
#include "CUserListModel.h"
#include "DeskAccounts.h"
#include "base_testing/local_time.h"
#include "clock/clock.h"
#include "common_members/CMemberDotRule.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"
#include "ui/status_bar.h"
#include "ui_testing/ui_test.h"

using base_testing::LocalTime;

class UserListFixture : public ui_testing::UiTest {
protected:
    UserListFixture();
    void SetUp() override;

    DATE MinutesAgo(double minutes) const { return timekeeping::NowDate() - minutes / 1440.0; }
    // The texts of every row, in list order.
    std::vector<std::vector<std::string>> Rows() const;
    std::vector<std::string> Column(int column) const;
    // A user-event receiver that forwards the row events to the model, as the frame's does.
    com::ComPtr<IUnknown> MakeRowSink();

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock;
    CServerContext context{folder.Path()};
    CMemberDotRule dotRule{folder.CfgPath()};
    CListCtrl list;
    CStatusBar statusBar;
    CUserListModel model;
};
