#include "CTillornView.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "clock/clock.h"
#include "durable/durable_file.h"
#include "text/ole_date.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/wait_cursor.h"

namespace {

constexpr const char* kLogFilter = "收费点操作记录文件(*.dat)|*.dat|";

// The whole file read while it is held exclusively; none when it cannot be opened.
bool ReadLocked(const std::string& path, std::string* bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    ::flock(fd, LOCK_EX);
    bytes->clear();
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// True when both paths name one file (same device and inode).
bool SameFile(const std::string& first, const std::string& second) {
    struct stat a {
    }, b{};
    if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Copies source over target through a file beside the target, renamed into place when whole.
// A missing source copies as an empty file: an empty log backs up as one.
bool CopyLog(const std::string& source, const std::string& target, std::string* error) {
    // A file marked read-only is not replaced, whoever runs the cashier.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && (existing.st_mode & 0222) == 0) {
        *error = "the target is read-only";
        return false;
    }
    std::string bytes;
    if (!ReadLocked(source, &bytes) && errno != ENOENT) {
        *error = std::strerror(errno);
        return false;
    }
    return durable::ReplaceFile(target, bytes, 0644, error);
}

}  // namespace

std::string CashTotalText(std::int64_t total) { return "结存现金：￥" + DeskMoneyText(total); }

CTillornView::CTillornView(std::string programFolder)
    : m_strProgramFolder(std::move(programFolder)),
      m_strLogPath(m_strProgramFolder + "/DeskEvent.dat") {}

void CTillornView::OnInitialUpdate() {
    CListCtrl& list = GetListCtrl();
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "用户编号", LVCFMT_LEFT, 105);
    list.InsertColumn(1, "事件时间", LVCFMT_LEFT, 140);
    list.InsertColumn(2, "操作", LVCFMT_LEFT, 98);
    list.InsertColumn(3, "金额", LVCFMT_LEFT, 98);
    list.InsertColumn(4, "备注", LVCFMT_LEFT, 350);

    std::string bytes;
    if (!ReadLocked(m_strLogPath, &bytes)) return;
    const auto records = ReadDeskEvents(bytes);
    for (const auto& record : records) ShowDeskEvent(record, false);
    if (!records.empty()) {
        ShowTotal();
        const int last = list.GetItemCount() - 1;
        list.SetItemState(last, LVIS_SELECTED, LVIS_SELECTED);
        list.EnsureVisible(last);
    }
}

void CTillornView::AppendDeskEvent(const DeskEventRecord& record) {
    std::string error;
    durable::AppendOptions options;
    options.mode = 0600;
    const auto bytes = record.ToBytes();
    if (!durable::AppendRecord(m_strLogPath, bytes.data(), bytes.size(), options, &error)) {
        std::cerr << "Tillorn: an operation was not logged: " << error << "\n";
        MessageBox("操作记录保存失败！", ui::kCaptionError, MB_OK | MB_ICONSTOP);
    }
    ShowDeskEvent(record, true);
    ShowTotal();
}

void CTillornView::ShowDeskEvent(const DeskEventRecord& record, bool scroll) {
    m_cyCashTotal += record.Amount;
    CListCtrl& list = GetListCtrl();
    const int row = list.InsertItem(list.GetItemCount(), record.UserID);
    list.SetItemText(row, 1, text::FormatDate(record.EventTm, "%Y/%m/%d %H:%M"));
    list.SetItemText(row, 2, DeskEventText(record.Operation));
    list.SetItemText(row, 3, "￥" + DeskMoneyText(record.Amount));
    list.SetItemText(row, 4, record.Remark);
    if (!scroll) return;
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0) list.SetItemState(selected, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    list.EnsureVisible(row);
}

void CTillornView::ShowTotal() {
    if (onTotalText) onTotalText(CashTotalText(m_cyCashTotal));
}

void CTillornView::ClearLog() {
    GetListCtrl().DeleteAllItems();
    m_cyCashTotal = 0;
}

bool CTillornView::BackUpAndClear(const std::string& target) {
    std::string error;
    if (SameFile(target, m_strLogPath)) {
        error = "the target is the log itself";
    } else if (CopyLog(m_strLogPath, target, &error)) {
        if (::unlink(m_strLogPath.c_str()) == 0 || errno == ENOENT) {
            ClearLog();
            ShowTotal();
            return true;
        }
        // The copy is there; the log stays whole and shown.
        error = std::strerror(errno);
    }
    std::cerr << "Tillorn: the log was not backed up to " << target << ": " << error << "\n";
    MessageBox("备份操作记录失败！", ui::kCaptionError, MB_OK | MB_ICONSTOP);
    return false;
}

bool CTillornView::Import(const std::string& source) {
    std::string bytes;
    if (!ReadLocked(source, &bytes)) return false;
    const bool itself = SameFile(source, m_strLogPath);
    ClearLog();
    const auto records = ReadDeskEvents(bytes);
    if (itself) {
        // Appending the log to itself would double it: its records are only shown.
        for (const auto& record : records) ShowDeskEvent(record, true);
        ShowTotal();
        return true;
    }
    for (const auto& record : records) AppendDeskEvent(record);
    ShowTotal();
    return true;
}

void CTillornView::OnBackUpAndClear() {
    const std::string name =
        text::FormatDate(timekeeping::NowDate(), "%Y年%m月%d日_%H时%M分") + "_DeskEvent.dat";
    CFileDialog chooser(FALSE, "dat", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kLogFilter,
                        this);
    chooser.m_strInitialDir = m_strProgramFolder;
    if (chooser.DoModal() != IDOK) return;
    CWaitCursor wait;
    BackUpAndClear(chooser.GetPathName());
}

void CTillornView::OnImport() {
    CFileDialog chooser(TRUE, "dat", {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kLogFilter, this);
    chooser.m_strInitialDir = m_strProgramFolder;
    if (chooser.DoModal() != IDOK) return;
    CWaitCursor wait;
    Import(chooser.GetPathName());
}
