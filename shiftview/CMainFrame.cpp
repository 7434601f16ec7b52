/*
 * Builds the window and routes every choice of a record kind to the list that shows it. Menu
 * commands and tree selections meet in ShowRecordKind, which sets the mode, dresses the band and
 * splits the right side before it calls the matching fill of the upper list. The lists talk back
 * through IRecordsFrame for status text, wait cursor, mode and the lower list. OnCreate must
 * succeed before OnInitialUpdate, since the latter uses the three views unchecked.
 */
#include "CMainFrame.h"

#include <QMainWindow>
#include <QPainter>

#include <iostream>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CViewMain.h"
#include "RecordKinds.h"
#include "common_admin/AdminFrame.h"
#include "common_controls/LabelControl.h"
#include "common_records/CViewSub.h"
#include "ipc/window_endpoint.h"
#include "ui/command_prompts.h"
#include "ui/rebar.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"

QIcon ShiftglassIcon(int id) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Id 129 comes out amber; every other id gives the blue sheet.
    const QColor colour = id == 129 ? QColor(200, 140, 30) : QColor(40, 110, 190);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    // A sheet of records: a page with three lines.
    painter.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    painter.setPen(Qt::white);
    for (int y : {5, 8, 11}) painter.drawLine(QPointF(5, y), QPointF(11, y));
    return QIcon(image);
}

// The handlers are set before any window exists, so they take effect as soon as commands and
// messages arrive. Closing goes through the window's own close, the same path as the close box.
CMainFrame::CMainFrame(CShiftglassDoc& document) : document_(document) {
    // Asked by another program: the window closes as by its close box.
    OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
        MainWindow()->close();
        return 0;
    });
    for (const RecordKind& kind : kRecordKinds) {
        // Command 0 marks a kind without a menu entry; BuildMenus skips the same kinds, so a
        // command in the menu has its handler here.
        if (kind.command == 0) continue;
        const SHORT code = kind.code;
        OnCommandId(kind.command, [this, code] { ShowRecordKind(code); });
        ui::SetCommandPrompt(kind.command, kind.title);
    }
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenus() {
    QMenu* data = AddMenu("数据(&D)");
    QMenu* income = AddSubMenu(data, "现金收入记录");
    for (const RecordKind& kind : kRecordKinds) {
        if (kind.command == 0) continue;
        // Entries follow the table's order within each menu; the submenu was added first and so
        // stands above the other kinds.
        AddMenuCommand(kind.underCashIncome ? income : data, kind.command, kind.title);
    }
}

// The panes come first because without them there is nothing to show, and their failure ends the
// start with -1. The bars are optional: when the rebar is missing the result is still 0, and the
// label and status bar pointers stay null, which is why the caption and status methods test them.
int CMainFrame::OnCreate() {
    if (MainWindow() == nullptr) return -1;
    BuildMenus();
    const QSize screen = admin::ScreenSize();
    if (!OnCreateClient(screen.width(), screen.height())) return -1;
    // From here on OnSize can run while the label does not exist yet, hence its null test there.
    resizeWatch_ = admin::WatchClientSize(*this, [this](int cx, int cy) { OnSize(cx, cy); });

    m_wndReBar = admin::CreateReBar(*this);
    if (m_wndReBar == nullptr) return 0;
    m_BandImages.Create(16, 16, ILC_COLOR16 | ILC_MASK, 10, 0);
    m_BandImages.Add(ShiftglassIcon(128));
    m_BandImages.Add(ShiftglassIcon(129));
    // Completes ten band images: 0 blue, 1 amber, 2 to 9 blue. ShowBriefRecords uses the last,
    // index 9.
    for (int i = 0; i < 8; ++i) m_BandImages.Add(ShiftglassIcon(128));
    m_wndReBar->SetImageList(&m_BandImages);
    m_wndLabel =
        admin::AddBannerBand(*this, *m_wndReBar, {kCaptionStart, 11, kCaptionLabelId, 200, 300, 0});

    m_wndStatusBar = new CStatusBar(MainWindow());
    // The bar is handed to the frame once its single pane exists; SetStatusText likewise asks for
    // at least one pane.
    if (m_wndStatusBar->SetIndicators({ID_SEPARATOR})) {
        SetStatusBar(m_wndStatusBar);
        m_wndStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
        SetMessageText("就绪");
    }
    return 0;
}

// Two splitters, one inside the other: the outer has the tree at the left, and the inner one takes
// the outer's right cell by carrying that cell's id. The tree's width follows the screen: 1920
// wide gives 1920 / 6 + 15 = 335. The lower list starts with no height.
bool CMainFrame::OnCreateClient(int sx, int sy) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2)) return false;
    m_pLeftView = m_wndSplitter.CreateView<CLeftView>(0, 0, QSize(sx / 6 + 15, sy - 20));
    if (m_pLeftView == nullptr) return false;
    if (!m_wndSplitter2.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                     static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 1))))
        return false;
    // The views receive the frame through its interface, so they depend on IRecordsFrame and not
    // on this class.
    IRecordsFrame& frame = *this;
    m_pViewMain =
        m_wndSplitter2.CreateView<shiftglass::CViewMain>(0, 0, QSize(sx, sy), theHolder, frame);
    m_pViewSub = m_wndSplitter2.CreateView<CViewSub>(
        1, 0, QSize(0, 0), static_cast<const IRecordsHolder&>(theHolder), frame);
    return m_pViewMain != nullptr && m_pViewSub != nullptr;
}

// The tree goes last: its update posts the request for the brief records, and the list that will
// take them is set up by then.
void CMainFrame::OnInitialUpdate() {
    m_pViewMain->OnInitialUpdate();
    m_pViewSub->OnInitialUpdate();
    m_pLeftView->OnInitialUpdate();
}

int CMainFrame::ClientHeight() const {
    const QWidget* client = MainWindow()->centralWidget();
    return client != nullptr ? client->height() : 0;
}

void CMainFrame::SplitRight(int height) {
    // Dividing first drops the remainder: a height of 804 gives 804 / 5 = 160, times 3 = 480 for
    // the upper list. Outside user-details mode it gets all 804 and the lower list is squeezed
    // out.
    const int ideal = m_nUserDetailsMode != 0 ? (height / 5) * 3 : height;
    m_wndSplitter2.SetRowInfo(0, ideal, 50);
    m_wndSplitter2.RecalcLayout();
}

void CMainFrame::OnSize(int cx, int cy) {
    if (m_wndLabel != nullptr) m_wndLabel->setGeometry(27, 5, cx, 22);
    // No rows means the inner splitter has not been created yet, and there is nothing to divide.
    if (m_wndSplitter2.GetRowCount() != 0) SplitRight(cy);
}

void CMainFrame::OnContextMenu(CWnd*, const QPoint& screenPoint) {
    if (m_pLeftView == nullptr) return;
    // Selecting the node shows its kind through the selection change.
    m_pLeftView->GetTreeCtrl().SelectHitItem(screenPoint);
}

void CMainFrame::PublishWindow(const std::string& title) {
    // The callback only queues the message and answers 0 at once, so the sender does not wait for
    // the outcome. A posted WM_CLOSE then reaches the handler set in the constructor.
    endpoint_ = std::make_unique<ipc::WindowEndpoint>(
        title, "ShiftglassMainFrame", [this](const ipc::WindowMessage& message) {
            // Handled on the frame's own loop.
            PostMessage(message.message, message.wParam, message.lParam);
            return std::intptr_t{0};
        });
    // A failed publication is reported on the error stream and the window works on; other programs
    // then cannot reach it this way.
    if (!endpoint_->Open()) std::cerr << "Shiftglass: " << endpoint_->Error() << "\n";
}

// The banner is the rebar's only band.
void CMainFrame::SetBandImage(int index) {
    if (m_wndReBar != nullptr) admin::SetBannerImage(*m_wndReBar, index);
}

void CMainFrame::SetCaption(const std::string& caption) {
    if (m_wndLabel != nullptr) m_wndLabel->SetCaption(caption);
}

std::string CMainFrame::GetCaption() const {
    return m_wndLabel != nullptr ? m_wndLabel->GetCaption() : std::string();
}

void CMainFrame::SetStatusText(const std::string& text) {
    if (m_wndStatusBar != nullptr && m_wndStatusBar->GetCount() > 0) SetMessageText(text);
}

// Wait cursors form a stack, so nested fills may each begin and end their own; an end without a
// begin does nothing.
void CMainFrame::BeginWaitCursor() { waits_.push_back(std::make_unique<CWaitCursor>()); }

void CMainFrame::EndWaitCursor() {
    if (!waits_.empty()) waits_.pop_back();
}

// Gives the upper list the full height directly, not through SplitRight, because the mode is left
// alone and might ask for three fifths. The table must hold kBriefRecords: its entry is used
// without a null test.
void CMainFrame::ShowBriefRecords() {
    SetBandImage(9);
    SetCaption(FindRecordKind(kBriefRecords)->title);
    m_wndSplitter2.SetRowInfo(0, ClientHeight(), 50);
    m_wndSplitter2.RecalcLayout();
    m_pViewMain->FillPayDataList();
}

void CMainFrame::ShowRecordKind(SHORT code) {
    const RecordKind* kind = FindRecordKind(code);
    // An unknown code leaves mode, caption and list as they were.
    if (kind == nullptr) return;
    shiftglass::CViewMain& list = *m_pViewMain;
    // Set before SplitRight, which reads it to divide the height, and before the fill, so that a
    // click on the new rows is judged by the new mode.
    m_nUserDetailsMode = code == kUserDetails ? 1 : 0;
    SetBandImage(kind->bandImage);
    SetCaption(kind->title);
    SplitRight(ClientHeight());
    switch (code) {
        case kBriefRecords:
            list.FillPayDataList();
            break;
        case kCashIncomeSummary:
            list.FillCashIncomeList();
            break;
        case kNormalUserIncome:
            list.FillNormalUserIncomeList();
            break;
        case kMemberCashIncome:
            list.FillMemberCashIncomeList();
            break;
        case kMemberRsvAdvIncome:
            list.FillMemberRsvAdvIncomeList();
            break;
        case kTimeCardSaleIncome:
            list.FillTimeCardSaleIncomeList();
            break;
        case kGoodsSaleIncome:
            list.FillGoodsSaleIncomeList();
            break;
        case kOtherIncome:
            list.FillOtherIncomeList();
            break;
        case kMemberCashWithdrawals:
            list.FillMemberCashWithdrawals();
            break;
        case kRsvIncome:
            list.FillRsvIncomeList();
            break;
        case kSell:
            list.FillSellList();
            break;
        case kEvent:
            list.FillEventList();
            break;
        case kBadDebts:
            list.FillBadDebtsList();
            break;
        case kStafferUse:
            list.FillStafferUseHistoryList();
            break;
        case kUserDetails:
            list.FillUserInfoList();
            break;
        case kUnsettledPrepayments:
            list.FillUnsettledPrepayments();
            break;
        // A kind added to the table without a case here changes band and caption but leaves the
        // old rows standing.
        default:
            break;
    }
}
