// The member program's one window: the rebar with the toolbar and the caption banner, the
// member tree on the left, the member list above the member's history on the right, the status
// bar with the current member, the member count and the total stored value, and the commands.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common_members/CMemberDotRule.h"
#include "common_members/MemberBookings.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/splitter_wnd.h"

class CLabelControl;
class CLeftView;
class CMemberDoc;
class CReBar;
class CStatusBar;
class CToolBar;
class CViewHistorys;
class CViewMembers;
class QMenu;

// Commands.
enum MemberCommand : UINT {
    ID_MEMBER_NEW = 32810,
    ID_MEMBER_DELETE = 32772,
    ID_MEMBER_FIND = 32773,
    ID_MEMBER_ADD_MONEY = 32775,
    ID_MEMBER_VALIDITY = 32813,
    ID_MEMBER_PASSWORD = 32776,
    ID_MEMBER_WITHDRAW = 32814,
    ID_MEMBER_MODIFY = 32777,
    ID_MEMBER_QUERY = 32799,
    ID_MEMBER_BACKUP = 32802,
    ID_MEMBER_RESTORE = 32803,
    ID_MEMBER_REPLAY_LOG = 32819,
    ID_MEMBER_REPORT = 32812,
    ID_MEMBER_CLEAR_LOG = 32820,
    ID_MEMBER_RECORDS = 32805,
    ID_MEMBER_RESET_POINTS = 32818,
    ID_SORT_BY_POINTS = 32815,
    ID_SORT_BY_NUMBER = 32816,
    ID_SORT_BY_OPENING = 32817,
    ID_MEMBER_MANAGE = 57381,
};

inline constexpr UINT kStatusPaneMember = 57374;
inline constexpr UINT kStatusPaneCount = 57367;
inline constexpr UINT kStatusPaneTotal = 57378;
inline constexpr UINT kBannerId = 59394;
inline constexpr const char* kBannerStart = "请从左面列表选择项目";

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(CMemberDoc& document);
    ~CMainFrame() override;

    // -1 when the frame's window cannot be made; missing bars leave it without them.
    int OnCreate();
    // The panes; false when one could not be made.
    bool OnCreateClient(int screenWidth, int screenHeight);
    // The views' first update: the tree posts itself the load of the members.
    void OnInitialUpdate();
    void OnSize(int cx, int cy);
    void OnContextMenu(CWnd* window, const QPoint& screenPoint) override;

    // Status-bar panes 0 to 3.
    void SetPaneText(int pane, const std::string& text);
    void SetCaption(const std::string& caption);
    std::string GetCaption() const;
    // The member count in pane 2.
    void ShowMemberCount();

    CLeftView* GetLeftView() const { return m_pLeftView; }
    CViewMembers* GetMembersView() const { return m_pMembersView; }
    CViewHistorys* GetHistorysView() const { return m_pHistorysView; }
    CSplitterWnd& GetInnerSplitter() { return m_wndSplitter2; }
    CToolBar* GetToolBar() const { return m_wndToolBar; }
    CReBar* GetReBar() const { return m_wndReBar; }
    CStatusBar* GetStatusBar() const { return m_wndStatusBar; }

    // The commands of this frame.
    void OnDeleteMember();
    void OnFindMember();
    void OnChangePassword();
    void OnQueryMembers();
    void OnMemberReport();
    void OnSortMembers(UINT id);
    void OnManageMenu();
    void OnResetPoints();
    // The money commands: each books all its rows or none, into the duty open when it books.
    void OnAddMoney();
    void OnExtendValidity();
    void OnWithdrawCash();
    // The member account commands: a new member, a member modified in place or moved to a
    // free number.
    void OnNewMember();
    void OnModifyMember();
    // The top-up after its dialog's OK, to the member shown again; false when not booked.
    bool BookAddMoney(const std::string& id, const std::string& type, CY amount);
    // Every member's points 0 after the question, in one Member transaction.
    void ResetAllPoints();
    // The Member database as a whole (DataCommands.cpp): the change log replayed and cleared,
    // the database backed up and restored, its records maintained.
    void OnReplayLog();
    void OnClearLog();
    void OnBackupMembers();
    void OnRestoreMembers();
    void OnRecordMaintain();

    std::string m_strCurMemberID;
    int m_nMemberCount = 0;
    int m_nIgnoreSelChange = 1;
    CMemberDotRule m_DotRule;
    // The commits of the last booking, for the benchmarks.
    int m_nLastCommits = 0;

private:
    void BuildMenus();
    void RegisterCommands();
    void ShowManagePopup();
    QMenu* ManageMenu(QWidget* parent);
    QMenu* MemberMenu(QWidget* parent);
    bool IsLimitTmCurrentMember() const;
    // The duty open now, loaded again; none (shown) when it cannot be read.
    std::optional<DutyStamp> OpenDutyNow();
    // The steps in one transaction per database; false (shown, naming the step) when undone.
    // Without the Business database for a command that books nothing there.
    bool Book(const std::vector<CMemberBooking::Step>& steps, bool withBusiness = true);
    // "用户类型错误！" unless the member's type is the one wanted; true when refused.
    bool RefuseMemberType(bool wanted);

    CMemberDoc& document_;
    CReBar* m_wndReBar = nullptr;
    CImageList m_RebarImages;
    CToolBar* m_wndToolBar = nullptr;
    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndSplitter2;
    CLabelControl* m_wndLabel = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;
    CLeftView* m_pLeftView = nullptr;
    CViewMembers* m_pMembersView = nullptr;
    CViewHistorys* m_pHistorysView = nullptr;
    std::unique_ptr<QObject> resizeWatch_;
};
