/*
 * Builds the program's window and carries out its commands. The constructor ties command ids to
 * handlers, OnCreate then makes menus, panes, banner and status bar, and OnInitialUpdate starts
 * the three views. Export and deletion take their target from the tree's selected node, whose
 * image tells what its item data means, and work through the connections of g_DatabaseHolder. The
 * query commands show a condition dialog and hand the recordset found to a result dialog.
 * m_nListKind, shared with the views, decides how the right-hand height is divided.
 */
#include "CMainFrame.h"

#include <QMainWindow>
#include <QMenu>
#include <QPainter>

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "CDatabaseHolder.h"
#include "CFindarrApp.h"
#include "CLeftView.h"
#include "CQueryResultDlg.h"
#include "CQueryRsvIncomeDlg.h"
#include "YarrickPtr.h"
#include "common_admin/AdminFrame.h"
#include "common_binding/Binding.h"
#include "common_controls/LabelControl.h"
#include "common_records/CUserInfoResultDlg.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_records/RecordFields.h"
#include "common_shift/ShiftDataFile.h"
#include "common_shift/ShiftExport.h"
#include "ui/cmd_ui.h"
#include "ui/command_prompts.h"
#include "ui/file_dialog.h"
#include "ui/modal_driver.h"
#include "ui/rebar.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"

namespace {

// One row serves three uses: AddEntries makes the menu item from it, RegisterCommands takes its
// status-bar prompt, and OnContextMenu reuses its text and id.
struct MenuEntry {
    UINT id;  // 0 a separator
    const char* text;
    const char* prompt;
};

// Holds no separators, and RegisterCommands and OnContextMenu rely on that: both use each entry
// without testing for id 0. The keys named after the tab are bound separately in BuildMenus.
constexpr MenuEntry kUpkeepMenu[] = {
    {ID_EXPORT_SHIFT, "导出班次...\tCtrl+E", "导出班次数据"},
    {ID_DELETE_RECORDS, "删除\tDel", "删除数据"},
};

// Separators are rows with id 0 and null texts, so a loop over this table must test the id before
// it touches text or prompt.
constexpr MenuEntry kQueryMenu[] = {
    {ID_QUERY_EXCHANGE_DUTY, "交接班记录...", "查询交接班记录"},
    {0, nullptr, nullptr},
    {ID_QUERY_CASH_INCOME, "现金收入记录...", "查询现金收入记录"},
    {ID_QUERY_EVENT, "事件记录...", "查询事件记录"},
    {ID_QUERY_BAD_DEBTS, "坏帐记录...", "查询坏帐记录"},
    {ID_QUERY_STAFFER_USE, "工作人员使用记录...", "查询工作人员使用记录"},
    {ID_QUERY_USER_INFO, "用户和机器使用详细记录...", "查询用户和机器使用详细记录"},
    {0, nullptr, nullptr},
    {ID_QUERY_RSV_CONSUME, "会员储值卡消费记录...", "查询会员储值卡消费记录"},
};

void AddEntries(CFrameWnd& frame, QMenu* menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0) {
            frame.AddMenuSeparator(menu);
        } else {
            frame.AddMenuCommand(menu, entry.id, entry.text);
        }
    }
}

// The cash counted of the duty the server is running: -1 (in ten-thousandths).
constexpr std::int64_t kOpenDutyCash = -10000;

// The dialog's name buffer holds 259 bytes; a longer name is cut at a whole character.
std::string FitFileNameBuffer(std::string name) {
    constexpr std::size_t kLimit = 259;
    if (name.size() <= kLimit) return name;
    // The byte at the cut is the first one dropped. While it is a UTF-8 continuation byte
    // (10xxxxxx) the cut would split a character, so it moves back to that character's lead byte.
    // With a three-byte character at offsets 258 to 260, name[259] is a continuation byte and
    // name[258] a lead byte, so 258 bytes remain.
    std::size_t end = kLimit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}

// The files an export must never replace: the installation's databases and the template.
std::vector<std::string> LiveFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files = {shift::TemplatePath(folder)};
    // These five are listed by name whether or not the folder can be read, so the check in
    // OnExportShift covers them even when the listing below yields nothing.
    for (const char* name : {"Control", "Business", "Member", "Commodity", "Stat"})
        files.push_back(folder + "/Database/" + name + ".mdb");
    // With an error_code, a folder that cannot be opened gives an empty range instead of an
    // exception. The list then still holds the template and the five named databases.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder + "/Database", error))
        files.push_back(entry.path().string());
    return files;
}

// True for the levels that export and delete may be offered on. The images of the record kinds, 0
// to 7, give false.
bool IsNodeImage(int image) {
    return image == kDutyImage || image == kDayImage || image == kMonthImage;
}

}  // namespace

// Each call paints a new 16 by 16 picture. QPixmap needs a running QGuiApplication, so this must
// not be called from a static initializer.
QIcon FindarrIcon(int id) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With antialiasing, a line one pixel wide is sharp when its centre lies on a half coordinate,
    // which is why the outlines of the calendar and the sheet start at values such as 1.5 and 2.5.
    painter.setRenderHint(QPainter::Antialiasing);
    switch (id) {
        case 155: {  // a calendar leaf
            painter.setPen(QColor(150, 40, 40));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(1.5, 2.5, 13, 12));
            painter.setBrush(QColor(200, 60, 50));
            painter.drawRect(QRectF(1.5, 2.5, 13, 3.5));
            painter.setPen(QColor(90, 90, 90));
            for (int y : {8, 11})
                for (int x : {4, 7, 10}) painter.drawPoint(QPointF(x + 0.5, y + 0.5));
            break;
        }
        case 157: {  // a person on duty
            const QColor colour(60, 150, 70);
            painter.setPen(colour.darker(150));
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(5, 1.5, 6, 6));
            painter.drawRoundedRect(QRectF(2.5, 8.5, 11, 6), 3, 3);
            break;
        }
        case kBossPasswordIconId: {  // a key
            const QColor colour(200, 150, 30);
            painter.setPen(QPen(colour.darker(140), 1.5));
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(1.5, 4.5, 7, 7));
            painter.drawLine(QPointF(8.5, 8), QPointF(14.5, 8));
            painter.drawLine(QPointF(12.5, 8), QPointF(12.5, 11));
            break;
        }
        // Any id without a case of its own ends here, among them the 128 that AddFindarrImages
        // asks for.
        default: {  // a sheet of records
            const QColor colour(40, 110, 190);
            painter.setPen(colour.darker(150));
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
            painter.setPen(Qt::white);
            for (int y : {5, 8, 11}) painter.drawLine(QPointF(5, y), QPointF(11, y));
            break;
        }
    }
    return QIcon(image);
}

void AddFindarrImages(CImageList& images) {
    // Images are addressed by the order in which they are added, so the sequence below must agree
    // with kDutyImage (9), kDayImage (10) and kMonthImage (11). An image inserted earlier would
    // shift all three, and with them the tests that tell a node's level.
    images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 12, 0);
    for (int i = 0; i < 9; ++i) images.Add(FindarrIcon(128));
    images.Add(FindarrIcon(157));
    images.Add(FindarrIcon(155));
    images.Add(FindarrIcon(155));
}

CMainFrame::CMainFrame(CFindarrDoc& document) : document_(document) { RegisterCommands(); }

CMainFrame::~CMainFrame() = default;

// Needs no window, so it can run in the constructor; the menus that send these ids follow in
// OnCreate. A new command needs a table row for its text and prompt and a handler line here.
void CMainFrame::RegisterCommands() {
    for (const MenuEntry& entry : kUpkeepMenu) ui::SetCommandPrompt(entry.id, entry.prompt);
    for (const MenuEntry& entry : kQueryMenu)
        if (entry.id != 0) ui::SetCommandPrompt(entry.id, entry.prompt);
    OnCommandId(ID_EXPORT_SHIFT, [this] { OnExportShift(); });
    OnCommandId(ID_DELETE_RECORDS, [this] { OnDeleteRecords(); });
    OnCommandId(ID_QUERY_EXCHANGE_DUTY, [this] { OnQueryExchangeDuty(); });
    OnCommandId(ID_QUERY_CASH_INCOME, [this] { OnQueryCashIncome(); });
    OnCommandId(ID_QUERY_RSV_CONSUME, [this] { OnQueryRsvConsume(); });
    OnCommandId(ID_QUERY_EVENT, [this] { OnQueryEvent(); });
    OnCommandId(ID_QUERY_BAD_DEBTS, [this] { OnQueryBadDebts(); });
    OnCommandId(ID_QUERY_STAFFER_USE, [this] { OnQueryStafferUse(); });
    OnCommandId(ID_QUERY_USER_INFO, [this] { OnQueryUserInfo(); });
    // The range takes in both ends, and the two ids are consecutive (32771 and 32772). A command
    // numbered between them or a renumbering would change what this handler enables.
    OnUpdateCommandRange(ID_EXPORT_SHIFT, ID_DELETE_RECORDS,
                         [this](CCmdUI* ui) { OnUpdateNodeCommand(ui); });
}

void CMainFrame::BuildMenus() {
    AddEntries(*this, AddMenu("维护(&M)"), kUpkeepMenu);
    AddEntries(*this, AddMenu("查询(&Q)"), kQueryMenu);
    AddAccelerator("Ctrl+E", ID_EXPORT_SHIFT);
    AddAccelerator("Del", ID_DELETE_RECORDS);
}

// The panes come before the rebar because they are indispensable: their failure returns -1, while
// a missing rebar still returns 0.
int CMainFrame::OnCreate() {
    if (MainWindow() == nullptr) return -1;
    BuildMenus();
    const QSize screen = admin::ScreenSize();
    if (!OnCreateClient(screen.width(), screen.height())) return -1;
    // The watcher is kept in a member so that it lasts as long as the frame. It may report a size
    // before the banner exists, which OnSize allows for.
    resizeWatch_ = admin::WatchClientSize(*this, [this](int cx, int cy) { OnSize(cx, cy); });

    m_wndReBar = admin::CreateReBar(*this);
    // Leaves m_wndLabel and m_wndStatusBar null, which is why SetCaption, GetCaption,
    // SetBannerImage, SetStatusText and OnSize test their pointers first.
    if (m_wndReBar == nullptr) return 0;
    AddFindarrImages(m_ImageList);
    m_wndReBar->SetImageList(&m_ImageList);
    m_wndLabel =
        admin::AddBannerBand(*this, *m_wndReBar, {kBannerStart, 11, kBannerId, 200, 300, 0});

    m_wndStatusBar = new CStatusBar(MainWindow());
    if (m_wndStatusBar->SetIndicators({ID_SEPARATOR})) {
        SetStatusBar(m_wndStatusBar);
        m_wndStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
        SetMessageText(kFindarrIdleText);
    }
    return 0;
}

// Nests two splitters: the outer one has the tree in column 0, and the inner one, with the two
// lists as its rows, fills column 1.
bool CMainFrame::OnCreateClient(int w, int h) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2)) return false;
    // The tree takes a sixth of the screen width plus 15 pixels: on a screen 1920 wide that is 320
    // + 15 = 335.
    m_pLeftView = m_wndSplitter.CreateView<CLeftView>(0, 0, QSize(w / 6 + 15, h - 20));
    if (m_pLeftView == nullptr) return false;
    // The inner splitter must carry the id of the outer pane (0, 1), since a splitter finds the
    // window of each pane by that id.
    if (!m_wndSplitter2.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                     static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 1))))
        return false;
    const IRecordsHolder& holder = g_DatabaseHolder;
    IRecordsFrame& frame = *this;
    // The upper list gets the full size and the lower one none, matching the initial kListRecords,
    // for which OnSize gives the upper row the whole height.
    m_pViewMain = m_wndSplitter2.CreateView<CViewMain>(0, 0, QSize(w, h), holder, frame);
    m_pViewSub = m_wndSplitter2.CreateView<CViewSub>(1, 0, QSize(0, 0), holder, frame);
    return m_pViewMain != nullptr && m_pViewSub != nullptr;
}

// The lists are made ready before the tree, because choosing a node in the tree fills them.
void CMainFrame::OnInitialUpdate() {
    m_pViewMain->OnInitialUpdate();
    m_pViewSub->OnInitialUpdate();
    m_pLeftView->OnInitialUpdate();
}

// Gives 0 while the main window has no central widget; the main window itself must exist.
int CMainFrame::ClientHeight() const {
    const QWidget* client = MainWindow()->centralWidget();
    return client != nullptr ? client->height() : 0;
}

void CMainFrame::SplitUpper(int height) {
    m_wndSplitter2.SetRowInfo(0, height, 50);
    m_wndSplitter2.RecalcLayout();
}

void CMainFrame::OnSize(int cx, int cy) {
    if (m_wndLabel != nullptr) m_wndLabel->setGeometry(27, 5, cx, 22);
    // A size can arrive before the inner splitter has its rows, and there is nothing to divide
    // then.
    if (m_wndSplitter2.GetRowCount() == 0) return;
    switch (m_nListKind) {
        case kListRecords:
            SplitUpper(cy);
            break;
        case kListUserDetails:
            // The division comes first and drops the remainder: a height of 604 gives 120 * 3 =
            // 360 for the upper list, and 120 * 2 = 240 in the default case, which serves the
            // duty, month and day summaries.
            SplitUpper((cy / 5) * 3);
            break;
        default:
            SplitUpper((cy / 5) * 2);
            break;
    }
}

// The clicked node has to become the selected one before the menu opens, because OnExportShift and
// OnDeleteRecords ask the tree for its selection and know nothing of the click.
void CMainFrame::OnContextMenu(CWnd* window, const QPoint& screenPoint) {
    if (m_pLeftView == nullptr || window != m_pLeftView) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    // Selected as the program selects: the lists keep what they show.
    HTREEITEM item = tree.SelectHitItem(screenPoint);
    if (item == nullptr || !IsNodeImage(tree.GetItemImage(item))) return;
    QMenu menu(MainWindow());
    for (const MenuEntry& entry : kUpkeepMenu)
        AttachCommand(menu.addAction(QString::fromUtf8(entry.text)), entry.id);
    TrackPopupMenu(&menu, screenPoint);
}

// Also covers the case of no tree or no selection, where the commands are disabled.
void CMainFrame::OnUpdateNodeCommand(CCmdUI* ui) {
    bool node = false;
    if (m_pLeftView != nullptr) {
        const CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
        HTREEITEM selected = tree.GetSelectedItem();
        node = selected != nullptr && IsNodeImage(tree.GetItemImage(selected));
    }
    ui->Enable(node);
}

void CMainFrame::ErrorBox(const std::string& text) {
    MessageBox(text, ui::kCaptionError, MB_OK | MB_ICONSTOP);
}

void CMainFrame::OnExportShift() {
    if (m_pLeftView == nullptr) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (item == nullptr) return;
    // The command is enabled on months and days too, so the narrower demand for a duty is made
    // here.
    if (tree.GetItemImage(item) != kDutyImage) {
        MessageBox("请先选择班次！", "提醒", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string folder = g_DatabaseHolder.m_szAppDir;
    SetStatusText("正在导出数据，时间可能较长，请等待...");
    FillWaitCursor wait(*this);
    // Item data is pointer-wide; the cast through 32 unsigned bits keeps the low half, so a DutyID
    // comes back with its sign.
    const LONG dutyID = static_cast<LONG>(static_cast<std::uint32_t>(tree.GetItemData(item)));
    HTREEITEM day = tree.GetParentItem(item);
    if (day == nullptr) return;
    // Suggests the day and the duty's text as file name: the day key of 5 March 2024 and a duty
    // "A" give "2024年03月05日 A", provided SafeNamePart leaves the text as it is.
    const std::string name =
        FormatKey(static_cast<std::time_t>(tree.GetItemData(day)), "%Y年%m月%d日") + " " +
        shift::SafeNamePart(tree.GetItemText(item));
    CFileDialog dialog(FALSE, "mdb", FitFileNameBuffer(name),
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING,
                       "Nestiva数据备份文件(*.mdb)|*.mdb|", this);
    dialog.m_strInitialDir = folder + "/BackUp";
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    // The copy would replace the file the records are read from.
    if (shift::IsAnyOf(path, LiveFiles(folder))) {
        ErrorBox("不允许选择源文件，请重新选择！");
        return;
    }
    // The export starts as a copy of the template, which is then opened and filled. From here on a
    // file exists at the path, so a later failure has to remove it.
    if (!shift::CopyTemplate(folder, path)) {
        ErrorBox("复制模版文件失败！");
        return;
    }
    bool written = false;
    try {
        const _ConnectionPtr file = shift::OpenFile(path, folder);
        written = shift::WriteDuty(
            dutyID,
            {g_DatabaseHolder.m_pConnBusiness.get(), g_DatabaseHolder.m_pConnCommodity.get(),
             g_DatabaseHolder.m_pConnMember.get()},
            file.get());
        // Closed inside the try so that an error on closing counts as a failed export. That is why
        // the handler resets written, which may already be true. The connection object also goes
        // out of scope before the file is removed.
        file.Close();
    } catch (const com::ComError&) {
        written = false;
    }
    if (!written) {
        // A file that looks like a shift but lacks records would be imported as one.
        shift::RemoveFile(path);
        SetStatusText("导出数据失败！");
        ErrorBox("导出数据失败！");
        return;
    }
    AfxMessageBox("导出数据完成！");
    SetStatusText("导出数据完成！");
}

// All or nothing: an error in any Remove rolls back the ones before it. An empty list commits an
// empty transaction and counts as success.
bool CMainFrame::RemoveDuties(const std::vector<LONG>& duties) {
    _Connection* business = g_DatabaseHolder.m_pConnBusiness.get();
    _ConnectionPtr connection(business);
    try {
        // Created before BeginTrans, so a failure to create the object leaves no transaction open.
        const auto exchange = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
        connection.BeginTrans();
        try {
            // Remove is given the same connection the transaction was begun on; work on another
            // connection would not be undone by the rollback.
            for (const LONG duty : duties) exchange.Remove(duty, business);
            connection.CommitTrans();
        } catch (const com::ComError&) {
            connection.RollbackTrans();
            // Passed on to the outer handler, which turns it into false. An error from
            // RollbackTrans itself ends there as well.
            throw;
        }
        return true;
    } catch (const com::ComError&) {
        return false;
    }
}

void CMainFrame::OnDeleteRecords() {
    if (m_pLeftView == nullptr) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (item == nullptr) return;
    SetStatusText("正在删除数据，时间可能较长，请等待...");
    FillWaitCursor wait(*this);
    const int image = tree.GetItemImage(item);
    // The meaning depends on the image: for a month or day this is the time_t of its first second,
    // for a duty it is the DutyID, which must not be formatted as a time.
    const auto key = static_cast<std::time_t>(tree.GetItemData(item));
    std::string node;
    switch (image) {
        case kMonthImage:
            node = FormatKey(key, "%Y年%m月");
            break;
        case kDayImage:
            node = FormatKey(key, "%Y年%m月%d日");
            break;
        case kDutyImage: {
            HTREEITEM day = tree.GetParentItem(item);
            if (day == nullptr) return;
            node = FormatKey(static_cast<std::time_t>(tree.GetItemData(day)), "%Y年%m月%d日") +
                   "_" + tree.GetItemText(item);
            break;
        }
        // Record kinds cannot be deleted one by one; the smallest unit is a duty.
        default:
            return;
    }
    if (MessageBox("真要删除“" + node + "”结点下所有记录吗？", ui::kCaptionWarning,
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    bool deleted = false;
    if (image == kDutyImage) {
        // A duty node needs no test for the running duty, because the tree is filled with closed
        // duties.
        deleted = RemoveDuties({static_cast<LONG>(static_cast<std::uint32_t>(key))});
    } else {
        // The closed duties of the range as the database has them now; the running one stays.
        std::vector<LONG> duties;
        try {
            const DATE begin = LocalKeyDate(key);
            // Both ends are derived from the node's first second, so one query serves the month
            // and the day.
            const DATE end = image == kMonthImage ? g_DatabaseHolder.GetMonthEnd(begin)
                                                  : g_DatabaseHolder.GetDayEnd(begin);
            const _RecordsetPtr rows =
                CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                    .ListByQuery("", begin, end, "", "", 2, g_DatabaseHolder.m_pConnBusiness.get());
            // A null recordset is raised as an error, so it takes the same path as a failed query
            // instead of passing for an empty range.
            if (!rows) com::RaiseError(E_FAIL, IID__Recordset);
            // The order of the names sets the indexes used below: 0 is DutyID, 1 is
            // FactCashOnHand.
            const records::RecordFields fields(rows, {"DutyID", "FactCashOnHand"});
            // MoveFirst on an empty ADO recordset raises an error, so a range without duties skips
            // it and the loop ends at once.
            if (rows.GetRecordCount() > 0) rows.MoveFirst();
            // Money is compared as the scaled integer of the currency type, four decimals wide, so
            // -1.0000 is exactly -10000 and no rounding enters. The ids are gathered first and the
            // deletion starts after the loop.
            for (; !rows.GetEOF(); rows.MoveNext())
                if (fields.Money(1).int64 != kOpenDutyCash) duties.push_back(fields.Long(0));
            deleted = RemoveDuties(duties);
        } catch (const com::ComError&) {
            deleted = false;
        }
    }
    if (!deleted) {
        SetStatusText("删除数据失败！");
        ErrorBox("删除数据失败！");
        return;
    }
    // The node goes after the transaction has committed, so after a failure the tree still shows
    // the records that remain. Its child nodes go with it.
    tree.DeleteItem(item);
    AfxMessageBox("删除数据完成！");
    SetStatusText("删除数据完成！");
}

// The banner is the rebar's only band.
void CMainFrame::SetBannerImage(int image) {
    if (m_wndReBar != nullptr) admin::SetBannerImage(*m_wndReBar, image);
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

// Cursors are kept as a stack, so nested work may begin its own and the wait state lasts until the
// outermost one ends.
void CMainFrame::BeginWaitCursor() { waits_.push_back(std::make_unique<CWaitCursor>()); }

void CMainFrame::EndWaitCursor() {
    // An end without a matching begin is ignored; pop_back on an empty vector would be undefined.
    if (!waits_.empty()) waits_.pop_back();
}

namespace {

// The dialogs offer this cafe alone and read their lists from the server's settings file.
QueryDialogSource LocalSource() {
    return {g_DatabaseHolder.GetCfgPath(), g_DatabaseHolder.m_strPubTitle};
}

// Returns when the result dialog is closed, so the records are held throughout its display.
void ShowResult(SHORT kind, const _RecordsetPtr& records) {
    CQueryResultDlg result(kind, records);
    result.DoModal();
}

// The queries that use the common result dialog differ in their condition dialog and result kind
// alone. The kind is captured by value for the callback that receives the records.
template <class Dialog>
void RunSharedQuery(SHORT kind) {
    RunConditionQuery<Dialog>(LocalSource(), g_DatabaseHolder.m_pConnBusiness.get(),
                              [kind](const _RecordsetPtr& records) { ShowResult(kind, records); });
}

}  // namespace

void CMainFrame::OnQueryExchangeDuty() {
    RunSharedQuery<CQueryExchangeDutyDlg>(kResultExchangeDuty);
}

void CMainFrame::OnQueryCashIncome() { RunSharedQuery<CQueryCashIncomeDlg>(kResultCashIncome); }

void CMainFrame::OnQueryEvent() { RunSharedQuery<CQueryEventDlg>(kResultEvent); }

void CMainFrame::OnQueryBadDebts() { RunSharedQuery<CQueryBadDebtsDlg>(kResultBadDebts); }

void CMainFrame::OnQueryStafferUse() {
    RunSharedQuery<CQueryStafferUseHistoryDlg>(kResultStafferUse);
}

// Written out because the dialog offers two ways to search: a nonzero DutyID lists that duty and
// leaves the other conditions unused, while 0 searches by cafe title, dates, user and user type.
void CMainFrame::OnQueryRsvConsume() {
    CQueryRsvIncomeDlg dialog(LocalSource());
    if (dialog.DoModal() != IDOK) return;
    const auto consumes = CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);
    _Connection* business = g_DatabaseHolder.m_pConnBusiness.get();
    ShowResult(kResultRsvIncome,
               dialog.m_nDutyID != 0
                   ? consumes.ListByDutyID(dialog.m_nDutyID, business)
                   : consumes.ListByQuery(dialog.m_strPubTitle.c_str(), 0, 0, dialog.m_BeginDate,
                                          dialog.m_EndDate, dialog.m_strUserID.c_str(),
                                          dialog.m_strUserType.c_str(), business));
}

// Does not go through RunSharedQuery because its records are shown in a different result dialog.
void CMainFrame::OnQueryUserInfo() {
    RunConditionQuery<CQueryUserInfoDlg>(
        LocalSource(), g_DatabaseHolder.m_pConnBusiness.get(), [](const _RecordsetPtr& records) {
            // This program's template has no report button.
            CUserInfoResultDlg result(records, g_DatabaseHolder, false);
            result.DoModal();
        });
}
