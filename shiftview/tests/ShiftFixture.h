// The shift viewer on a program folder made by scripts/install.sh: the desk's server context on
// the same folder makes the running duty's records through the server's own code (check-outs
// at the desk, events) and its business objects (sales, stored value, bad debts, staff use),
// the clock fixed, and the viewer started in this process through its real dialogs.
#pragma once

#include <QApplication>
#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CServerContext.h"
#include "CShiftglassApp.h"
#include "CViewMain.h"
#include "DeskServices.h"
#include "clock/clock.h"
#include "common_records/CViewSub.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"
#include "ui/tree_ctrl.h"
#include "ui_testing/ui_test.h"

namespace shift_testing {

// 2026-03-14 09:30 in Asia/Shanghai.
inline constexpr std::time_t kNow = 1773451800;

class QuietDeskServices : public DeskServices {
public:
    void AddUser(const Ibus_UserCPtr&) override {}
    void RefreshUser(const std::string&) override {}
    com::ComPtr<IUnknown> MakeUserEventSink() override { return {}; }
    void ToRegister(const std::string&) override {}
    void SendRegisterInfoToGASoft(const std::string&) override {}
    CY CalcMemberCharge(std::int32_t, const std::string&, CY charge) override { return charge; }
    void AddDotAfterConsumption(const std::string&, CY) override {}
    void SpeakAmount(std::int32_t) override {}
};

// The cells of a list: its headings, then each row.
struct ListText {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};
ListText TextOf(const CListCtrl& list);

class ShiftProgram : public ui_testing::UiTest {
protected:
    ShiftProgram();
    void SetUp() override;
    void TearDown() override;

    // The view password of corvala.cfg's AdvDuty record, beside the other two.
    void SetViewPassword(const std::string& password) const;

    // An ordinary user opened minutesAgo with this cash, checked out at the desk's dialog.
    std::string CheckOutNormal(double minutesAgo, double cash);
    // The desk's journal records of this test's check-outs, in the order they were appended,
    // written into the folder's PayData.dat as the server's own journal.
    std::string TakeJournal() const;

    LONG DutyID();
    std::string Pub() const { return context.ServerSetting.PubTitle; }
    void AddCashIncome(SHORT type, const std::string& user, double due, double received);
    void AddSale(const std::string& name, double price, SHORT quantity, const std::string& remark);
    void AddStoredValue(const std::string& user, double amount);
    void AddBadDebt(const std::string& user, double computer, double service);
    void AddStaffUse(const std::string& user, double minutesAgo);
    void AddMachineUse(LONG checkOutID, const std::string& machine, SHORT mode);

    // The viewer started, its brief records shown.
    CMainFrame& Start();
    static void Pump();
    CMainFrame& Frame() const { return *app->Frame(); }
    CTreeCtrl& Tree() const { return Frame().GetLeftView()->GetTreeCtrl(); }
    CListCtrl& Upper() const { return Frame().GetViewMain()->GetListCtrl(); }
    CListCtrl& Lower() const { return Frame().GetViewSub()->GetListCtrl(); }
    std::string Status() const;
    // The band image of band 0.
    int BandImage() const;
    // Chooses a kind's node in the tree.
    void Choose(SHORT kind);

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{kNow};
    CServerContext context{folder.Path()};
    QuietDeskServices services;
    std::unique_ptr<CShiftglassApp> app;
    std::vector<std::string> checkedOut;

private:
    std::size_t journalStart_ = 0;
};

}  // namespace shift_testing
