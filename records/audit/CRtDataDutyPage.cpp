/*
 * Keeps a list of the shift files on the upload server and runs batches over its ticked rows.
 * RefreshRemoteList turns the server's listing into rows holding the name and the duty number,
 * from which RemoteName rebuilds the file name for each transfer or deletion. Import and download
 * share FetchTicked and differ in the folder and in what is done with a fetched file. Refreshes
 * asked for by the buttons, the timer or the page's opening are posted as WM_REFRESH_REMOTE, so
 * they run from the message loop and not inside the handler that asked.
 */
#include "CRtDataDutyPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#include "AuditPageParts.h"
#include "CFtpReceiver.h"
#include "CImportWaitDlg.h"
#include "CRtDataSheet.h"
#include "ShiftFileImport.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/wait_cursor.h"

namespace {

namespace fs = std::filesystem;

// The program's icon: a stack of archive disks.
QIcon ProgramIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(30, 60, 120));
    // Drawn from the lowest disk up, at y = 10.5, 6.5 and 2.5. Each is 5 high with a step of 4, so
    // the lighter top disk has to come last to overlap the one below it.
    for (int disk = 2; disk >= 0; --disk) {
        painter.setBrush(disk == 0 ? QColor(120, 170, 230) : QColor(70, 120, 200));
        painter.drawEllipse(QRectF(2, 2.5 + disk * 4, 12, 5));
    }
    return QIcon(picture);
}

// Clears the transfer flag on every way out of a batch (1).
struct TransferEnd {
    LONG& flag;
    ~TransferEnd() { flag = 0; }
};

}  // namespace

CRtDataDutyPage::CRtDataDutyPage(IImportFrame& frame)
    : CPropertyPage(IDD, "交接班数据"), frame_(frame), list_(new CListCtrl(Dialog())) {
    QDialog* window = Dialog();
    auto* column = new QVBoxLayout(window);
    ui::SetControlId(list_, IDC_REMOTE_LIST);
    column->addWidget(list_);
    auto* status = new QLabel("没有新数据！", window);
    ui::SetControlId(status, IDC_STATUS);
    column->addWidget(status);
    auto* row = new QHBoxLayout;
    auto* automatic = new QCheckBox("自动更新(一分钟)", window);
    AttachButton(automatic, IDC_AUTO_UPDATE);
    row->addWidget(automatic);
    row->addStretch();
    const std::pair<UINT, const char*> buttons[] = {{IDC_UPDATE_NOW, "立即更新(&U)"},
                                                    {IDC_IMPORT, "直接导入数据库(&I)"},
                                                    {IDC_DOWNLOAD, "下载到本地(&L)"},
                                                    {IDC_DELETE, "删除(&D)"}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(text), window);
        AttachButton(button, id);
        row->addWidget(button);
    }
    column->addLayout(row);

    OnCommandId(IDC_UPDATE_NOW, [this] { OnUpdateNow(); });
    OnCommandId(IDC_AUTO_UPDATE, [this] { OnAutoUpdate(); });
    OnCommandId(IDC_IMPORT, [this] { OnImport(); });
    OnCommandId(IDC_DOWNLOAD, [this] { OnDownload(); });
    OnCommandId(IDC_DELETE, [this] { OnDelete(); });
    OnMessage(WM_REFRESH_REMOTE, [this](WPARAM, LPARAM) -> LRESULT {
        RefreshRemoteList();
        return 0;
    });
}

BOOL CRtDataDutyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!m_ImageList.IsCreated()) {
        m_ImageList.Create(16, 16, ILC_COLOR16 | ILC_MASK, 1, 1);
        m_ImageList.Add(ProgramIcon());
    }
    list_->SetImageList(&m_ImageList, LVSIL_SMALL);
    list_->SetExtendedStyle(list_->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    if (list_->GetColumnCount() == 0) {
        list_->InsertColumn(0, "远程数据", LVCFMT_LEFT, 315);
        list_->InsertColumn(1, "大小", LVCFMT_LEFT, 280);
    }
    // Outside a CRtDataSheet OpenPageOf gives -1, so nothing is fetched on opening.
    if (OpenPageOf(*this) == 0) PostMessage(WM_REFRESH_REMOTE);
    return TRUE;
}

void CRtDataDutyPage::SetStatus(const std::string& text) { SetDlgItemText(IDC_STATUS, text); }

// Rebuilds all rows from a new listing, so ticks set before it are lost. The wait cursor sits in
// an optional so that it can be ended before the error box waits for the operator.
void CRtDataDutyPage::RefreshRemoteList() {
    std::optional<CWaitCursor> wait(std::in_place);
    SetStatus("正在从服务器读取数据...");
    std::vector<std::string> entries;
    {
        CFtpReceiver receiver(audit::ProgramFolder());
        if (!receiver.ListShiftFiles(entries)) {
            SetStatus("读取数据失败！");
            wait.reset();
            MessageBox("连接服务器失败！", ui::kCaptionError, MB_OK | MB_ICONSTOP);
            // Drops whatever a failed listing may have delivered, so that no partial list is
            // shown.
            entries.clear();
        }
    }
    list_->DeleteAllItems();
    for (const std::string& entry : entries) {
        // "name@duty#bytes": the length follows the last "#", the one the listing put there.
        const auto at = entry.find('@');
        const auto hash = entry.rfind('#');
        if (at == std::string::npos || hash == std::string::npos || hash < at) continue;
        // For "A@12#20480" strtol stops at the "#" and gives duty 12, and 20480 / 1024 shows as
        // 20KB; a file under 1024 bytes shows as 0KB. An entry lacking either mark, or with its
        // last "#" before the "@", is skipped.
        const LONG duty = std::strtol(entry.c_str() + at + 1, nullptr, 10);
        const long long bytes = std::strtoll(entry.c_str() + hash + 1, nullptr, 10);
        char size[32];
        std::snprintf(size, sizeof size, "%dKB", static_cast<int>(bytes / 1024));
        const int row = list_->InsertItem(list_->GetItemCount(), entry.substr(0, at), 0);
        list_->SetItemText(row, 1, size);
        // The step through ULONG keeps a negative duty from being sign-extended into the wider
        // item data; RemoteName casts back to LONG and gets the same number.
        list_->SetItemData(row, static_cast<DWORD_PTR>(static_cast<ULONG>(duty)));
    }
    SetStatus(list_->GetItemCount() > 0 ? "读取数据完成！" : "没有新数据！");
}

void CRtDataDutyPage::OnUpdateNow() {
    audit::RestUpdateButton(*this, IDC_UPDATE_NOW);
    PostMessage(WM_REFRESH_REMOTE);
}

void CRtDataDutyPage::OnAutoUpdate() { audit::FollowAutoUpdateBox(*this, IDC_AUTO_UPDATE); }

void CRtDataDutyPage::OnTimer(UINT_PTR id) {
    // The button's own timer is dealt with first; only an id that WakeUpdateButton does not claim
    // is tested as the minute's refresh.
    if (audit::WakeUpdateButton(*this, IDC_UPDATE_NOW, id)) return;
    if (id == kAutoTimer) {
        // Only on show and never under a batch (1).
        if (GetSheet() != nullptr && GetSheet()->GetActivePage() == this && m_bTransfer == 0)
            PostMessage(WM_REFRESH_REMOTE);
    }
}

int CRtDataDutyPage::TickedCount() const {
    int ticked = 0;
    for (int row = 0; row < list_->GetItemCount(); ++row)
        if (list_->GetCheck(row)) ++ticked;
    return ticked;
}

int CRtDataDutyPage::FirstTicked() const {
    for (int row = 0; row < list_->GetItemCount(); ++row)
        if (list_->GetCheck(row)) return row;
    return -1;
}

std::string CRtDataDutyPage::RemoteName(int row) const {
    char name[64];
    std::snprintf(name, sizeof name, "@%d.mdb",
                  static_cast<int>(static_cast<LONG>(list_->GetItemData(row))));
    return list_->GetItemText(row, 0) + name;
}

void CRtDataDutyPage::ImportShiftFile(const std::string& path) {
    // The qualifier is needed: inside the class the bare name would find this member, not the free
    // function.
    ledgrane::ImportShiftFile(path, *this, frame_);
}

// Works through the batch over one receiver. False is returned only after the failure was shown,
// so callers add a closing message on true alone.
bool CRtDataDutyPage::FetchTicked(int passes, const std::string& folder,
                                  const std::function<void(const std::string&)>& fetched) {
    CFtpReceiver receiver(audit::ProgramFolder());
    // The count also bounds the loop: a row whose removal on the server fails stays ticked, and
    // waiting for the ticks to run out might never end.
    for (int pass = 0; pass < passes; ++pass) {  // (2)
        const int row = FirstTicked();
        if (row < 0) break;
        const std::string remote = RemoteName(row);
        const std::string local = folder + "/" + remote;  // (3)
        // A name that IsPlainFileName refuses ends the batch like a failed download and is never
        // used as a local path.
        if (!IsPlainFileName(remote) || !receiver.Download(remote, local)) {
            MessageBox("下载数据失败", ui::kCaptionError, MB_OK | MB_ICONSTOP);
            return false;
        }
        // Removal follows a completed download, so the server's copy is not given up before the
        // local one exists. The callback gets the path, not the row, which may be gone by then.
        if (receiver.RemoveFile(remote)) list_->DeleteItem(row);
        if (fetched) fetched(local);
    }
    return true;
}

void CRtDataDutyPage::OnImport() {
    // Set before the ticks are counted; from the next line on, end clears it even on the early
    // return for an empty choice.
    m_bTransfer = 1;
    const TransferEnd end{m_bTransfer};
    const int passes = TickedCount();
    if (passes == 0) {
        AfxMessageBox("请先选择导入的数据！");
        return;
    }
    const std::string folder = audit::FolderOf("BackUp");
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    // Each file gets its own wait window, open just for its import. The downloaded file remains in
    // BackUp as far as this page is concerned.
    const bool done = FetchTicked(passes, folder, [this](const std::string& local) {
        CImportWaitDlg wait;
        wait.Create();
        ImportShiftFile(local);
        wait.SendMessage(WM_CLOSE);
    });
    if (done) MessageBox("导入数据完成！", "成功", MB_OK);
}

void CRtDataDutyPage::OnDownload() {
    // The flag is already up while the folder is being chosen, so the timer can't rebuild the list
    // between the count and the transfer. Cancelling the choice clears it through end.
    m_bTransfer = 1;
    const TransferEnd end{m_bTransfer};
    const int passes = TickedCount();
    if (passes == 0) {
        AfxMessageBox("请先选择下载的数据！");
        return;
    }
    const std::optional<std::string> folder = ui::BrowseForFolder(nullptr, "选择目录");
    if (!folder) return;
    if (FetchTicked(passes, *folder, {})) MessageBox("下载数据完成！", "成功", MB_OK);
}

void CRtDataDutyPage::OnDelete() {
    const int passes = TickedCount();
    if (passes == 0) {
        AfxMessageBox("请先选择要删除的数据！");
        return;
    }
    if (MessageBox("真的删除这些远程数据吗？", ui::kCaptionWarning,
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    CFtpReceiver receiver(audit::ProgramFolder());
    for (int pass = 0; pass < passes; ++pass) {
        const int row = FirstTicked();
        if (row < 0) break;
        // The first failure ends the run, unlike a failed removal in FetchTicked. Rows deleted
        // before it stay gone, since each leaves the list right after its file.
        if (!receiver.RemoveFile(RemoteName(row))) {
            MessageBox("删除数据失败", ui::kCaptionError, MB_OK | MB_ICONSTOP);
            return;
        }
        list_->DeleteItem(row);
    }
    MessageBox("删除数据完成！", "成功", MB_OK);
}
