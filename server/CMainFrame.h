// The server's main window. It owns every long-lived object of the desk: the rules, the
// context, the client manager's side, the user list model; it builds the desk toolbars, the
// caption banner and the six status panes, runs the timers, and closes after the
// administrator password.
//
// (1) The timers go through the window layer: one pending tick per timer, ticks delivered in
//     modal loops; a timer that runs once is killed by its own handler before it acts.
// (2) The business-hours reminders run modally inside timer 2's tick, each flag set before its
//     dialog opens, so a tick delivered inside the dialog cannot show it again.
// (3) MainWnd holds the frame's window handle from creation until the closing writes 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "CCodeReaderEventSink.h"
#include "CFrameDeskServices.h"
#include "CLimitTmMachineList.h"
#include "CServerContext.h"
#include "CUserListModel.h"
#include "CardConsole.h"
#include "DeskFrame.h"
#include "FrameServices.h"
#include "LockNotice.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "ui/frame_wnd.h"

class CCorvalaView;
class DutyPanes;
class CLabelControl;
class CListCtrl;
class CReBar;
class CToolBar;
class CToolTipStatusBar;
class QMenu;

namespace ipc {
class WindowEndpoint;
}

inline constexpr UINT WM_CLOSESERVER = WM_USER + 4101;

enum MainFrameCommand : UINT {
    ID_CHECKOUT_ALL = 32827,
    ID_HOLIDAY = 32826,
    ID_ALLOW_LIMITTM = 32829,
    ID_MEMBER_DRAW_CASH = 32822,
    ID_MEMBER_CARD_LOST = 32830,
    ID_PANE_CUSTOMERS = 61233,
    ID_PANE_DUTY = 61234,
    ID_PANE_PRINCIPAL = 61235,
    ID_PANE_SHORT_MSG = 61236,
    ID_PANE_CLOCK = 61237,
};

class CMainFrame : public CFrameWnd, public DeskFrame {
public:
    // Constructs the members and loads the context, the rules and the lists.
    explicit CMainFrame(std::string programFolder = {}, FrameServices services = {});
    ~CMainFrame() override;

    // The window's creation; 0, or -1 when a part of the window could not be made.
    int OnCreate();

    void RefreshMachines();
    void RefreshUserRows();
    void StartBackupTimer();
    void StopBackupTimer();
    int CreateListener();
    int CreateReceiver();
    // The request port and the report receiver; what cannot be bound is tried every minute.
    void OpenNetworkService();
    static constexpr UINT_PTR kNetworkRetryTimer = 11;

    // The frame's account actions.
    void CheckOutUser();
    void OnCheckOutAll();
    void OnHoliday();
    void OnAllowLimitTm();
    void OnMemberCardLost();
    // Moves the lost card's member to the new number; false when the lost number is no member.
    bool TransferLostCard(const std::string& lostID, const std::string& newID);
    void OnClientUnreachable(std::uint32_t address);
    void SaveMainWindowHandle(std::int16_t mode);
    void OnShortMsgPane();
    // Member openings and password changes by keyboard (32813, 32794): off without open
    // databases and while the one-card object wants cards.
    void OnUpdateMemberKeyCmd(CCmdUI* ui);

    void OnClose();
    void OnCloseServer();

    // The dialogs of the member desk that the frame's own member commands open: the frame
    // fills them with the real dialogs when it is built; one left empty makes its command do
    // nothing.
    // The lost-card dialog: true on OK with both numbers.
    std::function<bool(std::string& lostID, std::string& newID)> RunMemberCardLostDlg;
    // The member-number dialog: true on OK with the number.
    std::function<bool(std::string& memberID)> RunMemberIDDlg;
    std::function<void(const std::string& memberID)> RunMemberInfoDlg;
    std::function<void(const std::string& memberID)> RunMemberPswdDlg;
    // The money-taking goods, member and one-card commands, by id, given by the desks that
    // handle them (32813, 32814-32816, 32793, 32819, 32822, 32823-32825, 61350); the member
    // and goods ones run on a CMemberDesk from the start.
    std::map<UINT, std::function<void()>> DeskCommands;

    // The frame's own commands.
    void OnUserView();
    void OnMachineView();
    void OnToolbarDropDown(UINT id);
    void OnOtherCharge();
    void OnExchangeDuty();
    void OnMemberInfo();
    void OnMemberPswd();
    void OnDutyPane();
    void OnSettings();
    void OnChangeUploadPswd();
    void OnHelpContents();
    void OnSupportPage();
    void OnAbout();
    void ShowDutyReminder();
    // The screen-capture lock: set, cleared by timer 6 after 3 s.
    void StartCaptureLock();
    bool CaptureLocked() const { return m_CaptureLock != 0; }
    // The popup of the view's right-button menu: 0 the users, 1 the machines.
    std::unique_ptr<QMenu> LoadViewMenu(int popup);
    // Menu 258 (goods) or 141 (member), as the toolbar's drop-down shows it.
    std::unique_ptr<QMenu> LoadDropDownMenu(UINT button);
    // The one drop-down menu being tracked, null otherwise.
    QMenu* TrackedDropDown() const { return trackedDropDown_; }

    // A receiver of one user object's events for one call: rows and client PCs.
    com::ComPtr<IUnknown> MakeUserEventSink();

    CWnd& Window() override { return *this; }
    CServerContext& Context() override { return m_Context; }
    ClientManagerService* ClientManager() const { return services_.ClientManager; }
    CFrameDeskServices& DeskServices() override { return *desk_; }
    CCorvalaView* View() const { return view_.get(); }
    CUserListModel& UserListModel() { return m_UserListModel; }
    CMemberDotRule& MemberDotRule() override { return m_MemberDotRule; }
    CRsvLargressList& RsvLargressList() override { return m_RsvLargressList; }
    CLimitTmMachineList& LimitTmMachineList() { return m_LimitTmMachineList; }
    CToolTipStatusBar* StatusBar() const override { return m_wndStatusBar; }
    CListCtrl* UserList() const { return list_; }
    CReBar* ReBar() const { return m_wndReBar; }
    CToolBar* UserToolBar() const { return m_wndUserToolBar; }
    CToolBar* MachineToolBar() const { return m_wndMachineToolBar; }
    CToolBar* ViewToolBar() const { return m_wndViewToolBar; }
    CToolBar* GoodsMemberToolBar() const { return m_wndGoodsToolBar; }
    CLabelControl* CodeReaderLabel() const override { return m_CodeReaderLabel; }
    void UpdateAdvPayment(const std::string& userID) override {
        m_UserListModel.UpdateAdvPayment(userID);
    }
    void UpdateServiceConsume(const std::string& userID) override {
        m_UserListModel.UpdateServiceConsume(userID);
    }
    void SetDeskCommand(UINT id, std::function<void()> command) override {
        DeskCommands[id] = std::move(command);
    }
    void AdoptCodeReaderHandler(std::unique_ptr<CodeReaderEventHandler> handler) override;
    void SetCopyDataHandler(CopyDataHandler handler) override { copyData_ = std::move(handler); }
    void BringToFront() override;
    QMenu* MemberMenu() const { return memberMenu_; }
    bool IsRefreshing() const { return m_Refreshing != 0; }
    bool IsClosed() const { return closed_; }
    std::uintptr_t WindowHandle() const;
    bool HasListener() const { return m_pListener != nullptr; }
    bool HasReceiver() const { return m_pReceiver != nullptr; }

protected:
    void OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildToolBars();
    void BuildMenu();
    void RegisterCommands();
    void ConnectMemberDialogs();
    void AddGCardItems(QMenu* menu);
    void StartCompanion(const char* program, const char* parameter);
    // Opens a program or document on the operator's command; one that cannot be opened is
    // said in a message box naming it.
    void OpenForOperator(const std::string& file, const char* parameter, int show);
    void RunDeskCommand(UINT id);
    void AddMemberDeskCommands();
    DutyPanes& Panes();
    void BusinessHours();
    void WindUp();
    void CloseFrame();
    void ShowClock();
    void CheckFileSizes();

    // Members in the order the desk knows them.
    CLimitTmMachineList m_LimitTmMachineList;
    CMemberDotRule m_MemberDotRule;
    CRsvLargressList m_RsvLargressList;
    CServerContext m_Context;
    FrameServices services_;
    CUserListModel m_UserListModel;
    CLabelControl* m_CodeReaderLabel = nullptr;
    CToolBar* m_wndUserToolBar = nullptr;
    CToolBar* m_wndMachineToolBar = nullptr;
    CToolBar* m_wndViewToolBar = nullptr;
    CToolBar* m_wndGoodsToolBar = nullptr;
    CReBar* m_wndReBar = nullptr;
    CToolTipStatusBar* m_wndStatusBar = nullptr;
    std::unique_ptr<FrameSocket> m_pListener;
    std::unique_ptr<FrameSocket> m_pReceiver;
    bool m_NetworkRetrying = false;
    std::int32_t m_CaptureLock = 0;
    std::int32_t m_Refreshing = 0;

    std::unique_ptr<CFrameDeskServices> desk_;
    // After the desk services, which the handler uses, so it goes first.
    std::unique_ptr<CodeReaderEventHandler> m_CodeReaderHandler;
    CopyDataHandler copyData_;
    std::unique_ptr<CCorvalaView> view_;
    std::unique_ptr<DutyPanes> dutyPanes_;
    QMenu* trackedDropDown_ = nullptr;
    CListCtrl* list_ = nullptr;
    QMenu* memberMenu_ = nullptr;
    std::unique_ptr<ipc::WindowEndpoint> endpoint_;
    bool closed_ = false;
};
