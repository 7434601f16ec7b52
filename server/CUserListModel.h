// The user rows of the main view: ten columns, one row per logged-on user with the record it is
// sorted by, the customer count in status pane 1, and the periodic redraw with the display
// consumption. The user table of the control objects is the truth; the rows are its picture.
//
// (1) Every row operation first asks Ibus_NetPubC::ActiveView and touches no row unless it is 1;
//     RefreshAllUsers and the snapshot keep each user's stored charge current in any view.
// (2) The refresh-flag rule: a RefreshFlag above 0 reuses CmptCharge and counts down; otherwise
//     the charge is computed and stored, unrounded, into CmptCharge. Once the consumption is
//     known, exactly 1.0000 left under timer type 2, or timer type 5, sets the flag to -1.
// (3) CompareRows never returns 0: of two rows with equal keys the first sorts after the
//     second. There is only ascending order.
// (4) Every call into a user object that can fire user events runs inside an event connection
//     (the scope guard), so no sink outlives its call.
// (5) After every row operation the rows stand in the order a stable sort of the list by
//     CompareRows on CurSortItem gives. A changed or added row moves alone (a binary search
//     among the others); RefreshAllUsers appends its new rows and sorts once; the list is not
//     touched where nothing moves or no text changes.
// (6) RefreshAllUsers makes its writes to the Control database (the end times a price-changed
//     account stores at each charge) in one transaction.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/image_list.h"

class CListCtrl;
class CMemberDotRule;
class CServerContext;
class CStatusBar;

struct UserRowRecord {
    std::u16string UserID;
    std::u16string UserType;
    std::int16_t UseMode = 0;
    std::u16string MachineID;
    std::int16_t Registered = 0;
    DATE BeginTm = 0.0;
    CY AdvPayment{0};
    CY Consumption{0};
    std::u16string TimerText;
};

// How one user leaves the books in a check-out pass.
enum class CheckOutOutcome { CheckedOut, Spared, PaymentFailed };

class CUserListModel {
public:
    static constexpr int kColumnCount = 10;

    CUserListModel();
    virtual ~CUserListModel();
    CUserListModel(const CUserListModel&) = delete;
    CUserListModel& operator=(const CUserListModel&) = delete;

    void SetContext(CServerContext* context) { context_ = context; }
    void SetStatusBar(CStatusBar* statusBar) { statusBar_ = statusBar; }
    void SetListCtrl(CListCtrl* list) { list_ = list; }
    void SetMemberDotRule(CMemberDotRule* rule) { dotRule_ = rule; }
    // Makes the receiver of the user events that a check-out connects around its payment; the
    // frame gives one that forwards to the rows and the client PCs.
    void SetUserEventSinkFactory(std::function<com::ComPtr<IUnknown>()> factory) {
        sinkFactory_ = std::move(factory);
    }
    CServerContext* Context() const { return context_; }
    CListCtrl* ListCtrl() const { return list_; }

    // View set-up.
    void InitUserCharges();
    void ShowUserView();
    void SortUsers(int column);

    // Rows.
    void AddUser(const Ibus_UserCPtr& user);
    void DeleteUser(const std::string& userID);
    void UpdateAdvPayment(const std::string& userID);
    void UpdateMachineOfUser(const std::string& userID, const std::string& machineID);
    void UpdateUseMode(const std::string& userID, std::int16_t useMode);
    void UpdateRegisterInfo(const std::string& userID, std::int16_t state);
    void UpdateServiceConsume(const std::string& userID);
    void RefreshUser(const std::string& userID);
    void SetTimeUp(const std::string& userID);
    void SetReminded(const std::string& userID);
    void RefreshAllUsers();

    // Texts, shared with the snapshot.
    std::string GetUseModeText(std::int16_t useMode) const;
    std::string GetUseTimeText(DATE begin) const;
    std::string GetTimerText(const Ibus_UserCPtr& user, CY consumption) const;
    std::string GetCardTypeText(const Ibus_UserCPtr& user) const;
    // Step 1 of the display consumption: the unrounded computer charge.
    CY CalcComputerCharge(const Ibus_UserCPtr& user, const Ibus_MachinesCPtr& machines,
                          DATE now) const;
    // Step 2: the points rule for members, then rounding by user kind.
    CY RoundCharge(const Ibus_UserCPtr& user, CY charge) const;
    // The whole display consumption with the service consumption given.
    CY CalcDisplayConsumption(const Ibus_UserCPtr& user, CY service) const;

    // CurrentData.dat.
    void SaveCurrentData();

    // The automatic check-outs run by the frame's timer 8.
    void CheckOutFixedTmUsers();
    void CheckOutUsedUpUsers();
    // Every logged-on user, with the end time read once (the frame's all-users check-out and
    // the night close). Stops when a walk over the table leaves accounts it could not check out.
    void CheckOutAllUsers();

    // The one routine that checks a user out: the charge by kind up to endTime, the payment
    // inside an event connection, the removal from the table, the stored value and points of a
    // member. zeroFixedRsv passes no stored value for a normal user (the fixed-period pass);
    // capToPrepayment spares a member whose prepayment covers the charge and otherwise lowers
    // the charge to it (the used-up pass). A failing payment leaves the account as it was.
    CheckOutOutcome CheckOutOneUser(const Ibus_UserCPtr& user, const Ibus_MachinesCPtr& machines,
                                    DATE endTime, bool zeroFixedRsv, bool capToPrepayment);
    // Reports accounts a pass could not check out: once in pane 0, and in the log.
    void ReportFailedCheckOuts(const std::list<std::string>& userIDs) const;

    static int CompareRows(LPARAM first, LPARAM second, LPARAM column);

    bool IsNormalUser(const std::string& type) const;
    bool IsMemberUser(const std::string& type) const;

private:
    bool UserViewActive() const;
    Ibus_UsersCPtr Users() const;
    Ibus_MachinesCPtr Machines() const;
    int FindRow(const std::string& userID) const;
    // The row of the record by the sort order; -1 when it is not where the order puts it.
    int RowOf(const UserRowRecord* record) const;
    UserRowRecord* RecordOf(int row) const;
    void RemoveRowRecord(const UserRowRecord* record);
    void ShowCustomerCount(long count) const;
    std::string MoneyText(CY amount) const;
    // The refresh-flag rule, steps 1 and 2.
    CY CurrentCharge(const Ibus_UserCPtr& user, const Ibus_MachinesCPtr& machines, DATE now) const;
    // Step 3.
    void MarkReminder(const Ibus_UserCPtr& user, CY consumption) const;
    void FillRow(int row, const Ibus_UserCPtr& user, UserRowRecord& record);
    // A new row at the end of the list, unsorted; its index.
    int AppendRow(const Ibus_UserCPtr& user);
    // Moves a changed row alone to its place in the sort order: the other rows are in order.
    void PlaceRow(int row);

    CImageList userImages_;
    CImageList headerImages_;
    CStatusBar* statusBar_ = nullptr;
    CListCtrl* list_ = nullptr;
    std::list<std::unique_ptr<UserRowRecord>> records_;
    // The records by their number's search key (RowKey), so a row is found without reading
    // every row's text.
    std::unordered_multimap<std::u16string, UserRowRecord*> recordsByKey_;
    CServerContext* context_ = nullptr;
    CMemberDotRule* dotRule_ = nullptr;
    std::function<com::ComPtr<IUnknown>()> sinkFactory_;
};
