// Ledgrane's one window: the rebar with the toolbar and the caption banner, the archive tree on
// the left, the record list above the lower list on the right, the status bar, the menus, the
// keys and the commands on the archive's shifts (export, import, deletion, compaction). The
// record lists reach it as their IRecordsFrame.
#pragma once

#include <memory>
#include <string>

#include "ShiftFileImport.h"
#include "com/types.h"
#include "common_records/RecordsFrame.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/splitter_wnd.h"

class CCmdUI;
class CLabelControl;
class CLeftView;
class CLedgraneDoc;
class CReBar;
class CStatusBar;
class CToolBar;
class CViewMain;
class CViewSub;
class QMenu;

enum LedgraneCommand : UINT {
    ID_IMPORT_SHIFT = 32771,
    ID_EXPORT_SHIFT = 32772,
    ID_DELETE_RECORDS = 32773,
    ID_RECORDS_REPORT = 32774,
    ID_QUERY_EXCHANGE_DUTY = 32775,
    ID_QUERY_CASH_INCOME = 32776,
    ID_QUERY_EVENT = 32778,
    ID_QUERY_BAD_DEBTS = 32779,
    ID_QUERY_STAFFER_USE = 32780,
    ID_QUERY_USER_INFO = 32781,
    ID_QUERY_RSV_CONSUME = 32785,
    ID_QUERY_RSV_SALE = 32786,
    ID_QUERY_SELL = 32788,
    ID_ONLINE_DUTY = 32791,
    ID_ONLINE_CURRENT = 32792,
    ID_ONLINE_COUNT = 32793,
    ID_FTP_PASSWORD = 32794,
    ID_COMPACT_DATABASE = 32795,
    ID_QUERY_MENU = 57350,
    ID_ONLINE_MENU = 57351,
};

inline constexpr UINT kBannerId = 59394;
inline constexpr const char* kBannerStart = "请从列表中选择查看的项目";

class CMainFrame : public CFrameWnd, public IRecordsFrame, public IImportFrame {
public:
    explicit CMainFrame(CLedgraneDoc& document);
    ~CMainFrame() override;

    // -1 when the frame's window cannot be made; a rebar or toolbar that cannot be made leaves
    // the frame without its bars.
    int OnCreate();
    // The panes for a screen of that size; false when one could not be made.
    bool OnCreateClient(int screenWidth, int screenHeight);
    // The views' first update: the tree posts itself its fill.
    void OnInitialUpdate();
    // Row 0 of the right-hand side by the list on show.
    void OnSize(int cx, int cy);
    void OnContextMenu(CWnd* window, const QPoint& screenPoint) override;
    // Export, deletion and report: only for a selected cafe, month, day or duty node.
    void OnUpdateNodeCommand(CCmdUI* ui);

    void SetCaptionImage(int image);
    void SetCaption(const std::string& caption);
    std::string GetCaption() const;
    // Row 0 of the inner splitter gets this ideal height (minimum 50) and is laid out again.
    void SplitAt(int height);
    // The height of the client area.
    int ClientHeight() const;

    // IRecordsFrame
    void SetStatusText(const std::string& text) override { SetMessageText(text); }
    CViewSub& SubView() override { return *m_pViewSub; }
    SHORT ListMode() const override { return listMode_; }
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetListMode(SHORT mode) { listMode_ = mode; }
    // How many wait cursors are shown now.
    int WaitDepth() const { return waitDepth_; }

    CLeftView* GetLeftView() const { return m_pLeftView; }
    CViewMain* GetViewMain() const { return m_pViewMain; }
    CViewSub* GetViewSub() const { return m_pViewSub; }
    CSplitterWnd& GetOuterSplitter() { return m_wndSplitter; }
    CSplitterWnd& GetInnerSplitter() { return m_wndSplitter2; }
    CToolBar* GetToolBar() const { return m_wndToolBar; }
    CReBar* GetReBar() const { return m_wndReBar; }
    CLabelControl* GetBanner() const { return m_wndLabel; }

    // The commands.
    void OnQueryExchangeDuty();
    void OnQueryCashIncome();
    void OnQueryEvent();
    void OnQueryBadDebts();
    void OnQueryStafferUse();
    void OnQueryUserInfo();
    void OnQueryRsvSale();
    void OnQueryRsvConsume();
    void OnQueryGoodsSale();
    // The summary page of the selected cafe, month, day or duty.
    void OnReport();
    // The query and online-audit menus under their toolbar buttons.
    void OnQueryDropDown();
    void OnOnlineDropDown();
    void OnToolbarDropDown(UINT id);
    void OnExportShift();
    void OnImportShift();
    void OnDeleteRecords();
    void OnCompactDatabase();
    // The online audit's sheet on its page, and its password.
    void OnOnlineAudit(SHORT page);
    void OnFtpPassword();
    // IImportFrame: the tree emptied and filled again from the archive, as after an import.
    bool RebuildTree() override;
    // False when the archive refused the statement.
    bool DeleteDutiesByDate(const std::string& pubTitle, DATE beginDate, DATE endDate);
    bool DeleteDuty(LONG dutyID);

private:
    void BuildMenus();
    void RegisterCommands();
    QMenu* NodeMenu(QWidget* parent);
    void ErrorBox(const std::string& text);
    // The path of a shift-data file the operator chose in BackUp, empty for none; the archive
    // itself is refused.
    std::string ChooseShiftFile(bool open, const std::string& name);

    CLedgraneDoc& document_;
    CToolBar* m_wndToolBar = nullptr;
    CReBar* m_wndReBar = nullptr;
    CImageList m_ImageList;
    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndSplitter2;
    CLabelControl* m_wndLabel = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;
    SHORT listMode_ = 0;
    CLeftView* m_pLeftView = nullptr;
    CViewMain* m_pViewMain = nullptr;
    CViewSub* m_pViewSub = nullptr;
    int waitDepth_ = 0;
    std::unique_ptr<QObject> resizeWatch_;
};
