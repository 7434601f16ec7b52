// Findarr's one window: the rebar with the caption banner, the tree of months, days, duties and
// record kinds on the left, the record list over the lower list (machine use, money summary) on
// the right, one status pane, the maintenance and query menus, Ctrl+E and Del.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common_records/RecordsFrame.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/splitter_wnd.h"
#include "ui/wait_cursor.h"

class CFindarrDoc;
class CLabelControl;
class CLeftView;
class CReBar;
class CStatusBar;
class CViewMain;
class CViewSub;
class QIcon;

enum FindarrCommand : UINT {
    ID_EXPORT_SHIFT = 32771,
    ID_DELETE_RECORDS = 32772,
    ID_QUERY_EXCHANGE_DUTY = 32777,
    ID_QUERY_CASH_INCOME = 32778,
    ID_QUERY_RSV_CONSUME = 32779,
    ID_QUERY_EVENT = 32780,
    ID_QUERY_BAD_DEBTS = 32782,
    ID_QUERY_STAFFER_USE = 32783,
    ID_QUERY_USER_INFO = 32784,
};

inline constexpr UINT kMainMenuId = 128;
inline constexpr UINT kAcceleratorId = 145;
inline constexpr UINT kBannerId = 59394;
inline constexpr const char* kBannerStart = "请从列表中选择查看的项目";

// What the lists show (m_nListKind).
enum ListKind : SHORT {
    kListRecords = 0,
    kListUserDetails = 1,
    kListDuty = 2,
    kListMonth = 3,
    kListDay = 4,
};

class CMainFrame : public CFrameWnd, public IRecordsFrame {
public:
    explicit CMainFrame(CFindarrDoc& document);
    ~CMainFrame() override;

    // -1 when the frame's window or its panes cannot be made; without a rebar the window opens
    // without banner and status bar.
    int OnCreate();
    // The panes for a screen of that size; false when one could not be made.
    bool OnCreateClient(int screenWidth, int screenHeight);
    // The views' first update: the tree posts itself its filling.
    void OnInitialUpdate();
    // The banner along the top, and the upper list's share of the height by m_nListKind.
    void OnSize(int cx, int cy);
    // A right click in the tree selects the node under it (the lists stay as they are); a
    // month, day or duty gets the maintenance menu.
    void OnContextMenu(CWnd* window, const QPoint& screenPoint) override;
    // Export and delete: enabled exactly while a month, day or duty is selected.
    void OnUpdateNodeCommand(CCmdUI* ui);
    // Band 0 shows that image of the frame's image list.
    void SetBannerImage(int image);
    void SetCaption(const std::string& caption);
    std::string GetCaption() const;
    // The upper row of the right-hand splitter: that height, at least 50, laid out at once.
    void SplitUpper(int height);
    // The client area's height in pixels.
    int ClientHeight() const;

    // The condition queries on the Business database.
    void OnQueryExchangeDuty();
    void OnQueryCashIncome();
    void OnQueryRsvConsume();
    void OnQueryEvent();
    void OnQueryBadDebts();
    void OnQueryStafferUse();
    void OnQueryUserInfo();

    // The export and the deletion of the selected node.
    void OnExportShift();
    void OnDeleteRecords();

    // What the lists ask of their frame.
    void SetStatusText(const std::string& text) override;
    CViewSub& SubView() override { return *m_pViewSub; }
    SHORT ListMode() const override { return m_nListKind; }
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // How many wait cursors are running.
    int WaitDepth() const { return static_cast<int>(waits_.size()); }

    CLeftView* GetLeftView() const { return m_pLeftView; }
    CViewMain* GetViewMain() const { return m_pViewMain; }
    CViewSub* GetViewSub() const { return m_pViewSub; }
    CSplitterWnd& GetInnerSplitter() { return m_wndSplitter2; }
    CReBar* GetReBar() const { return m_wndReBar; }
    CStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    CLabelControl* GetBanner() const { return m_wndLabel; }

    SHORT m_nListKind = kListRecords;

private:
    void ErrorBox(const std::string& text);
    // The duties removed from the Business database in one transaction; false (none removed)
    // when the database refused one.
    static bool RemoveDuties(const std::vector<LONG>& duties);
    void BuildMenus();
    void RegisterCommands();

    CFindarrDoc& document_;
    CReBar* m_wndReBar = nullptr;
    CImageList m_ImageList;
    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndSplitter2;
    CLabelControl* m_wndLabel = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;
    CLeftView* m_pLeftView = nullptr;
    CViewMain* m_pViewMain = nullptr;
    CViewSub* m_pViewSub = nullptr;
    std::vector<std::unique_ptr<CWaitCursor>> waits_;
    std::unique_ptr<QObject> resizeWatch_;
};

// The program's pictures, drawn: 128 the program's (record kinds), 133 the password's key,
// 155 a calendar (days and months), 157 a duty.
QIcon FindarrIcon(int id);
// The twelve images of the tree and the banner: 0-8 icon 128, 9 icon 157, 10 and 11 icon 155.
void AddFindarrImages(CImageList& images);
