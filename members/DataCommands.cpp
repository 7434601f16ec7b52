// The frame's commands on the Member database as a whole: the change log replayed and cleared,
// the database backed up and restored, its records maintained.
#include <sys/stat.h>

#include <cstdio>

#include "ADODBPtr.h"
#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CRecordMaintainDlg.h"
#include "MemberLogReplay.h"
#include "ado/connection_files.h"
#include "ui/file_dialog.h"
#include "ui/modal_driver.h"
#include "ui/wait_cursor.h"

namespace {

constexpr const char* kBackupFilter = "会员备份文件(*.mdb)|*.mdb|";

std::string MemberLogFile() { return theHolder.m_strAppDir + "/Database/MemberInfo.log"; }
std::string MemberDatabaseFile() { return theHolder.m_strAppDir + "/Database/Member.mdb"; }

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The database itself, its log or its shared memory: a copy there would destroy it.
bool IsMemberDatabase(const std::string& path) {
    const std::string database = MemberDatabaseFile();
    for (const char* suffix : {"", "-wal", "-shm"})
        if (SameFile(path, database + suffix)) return true;
    return false;
}

std::string ChooseBackupFile(CWnd* owner, bool open) {
    const DWORD flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING |
                        (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    CFileDialog dialog(open ? TRUE : FALSE, "mdb", open ? "" : "会员备份", flags, kBackupFilter,
                       owner);
    dialog.m_strInitialDir = theHolder.m_strAppDir + "/BackUp";
    if (dialog.DoModal() != IDOK) return {};
    return dialog.GetPathName();
}

}  // namespace

void CMainFrame::OnReplayLog() {
    if (MessageBox("是否真的从日志文件中恢复，建议先备份会员数据？", ui::kCaptionWarning,
                   MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    MemberLogReplay replay;
    {
        CWaitCursor wait;
        replay = ReplayMemberLog(MemberLogFile(), theHolder.m_pConnMember.get());
    }
    if (!replay.opened) return;
    if (replay.failed > 0) {
        AfxMessageBox("恢复数据完成，其中 " + std::to_string(replay.failed) + " 条记录恢复失败！",
                      MB_OK);
    } else {
        AfxMessageBox("恢复数据完成！", MB_OK);
    }
    m_pLeftView->PostMessage(WM_LOADMEMBERS);
}

void CMainFrame::OnClearLog() {
    if (MessageBox("真的清除日志文件吗？", ui::kCaptionWarning, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    std::remove(MemberLogFile().c_str());
    AfxMessageBox("清除日志完成！", MB_OK);
}

void CMainFrame::OnBackupMembers() {
    const std::string target = ChooseBackupFile(this, false);
    if (target.empty()) return;
    HRESULT copied = E_NOINTERFACE;
    if (!IsMemberDatabase(target)) {
        CWaitCursor wait;
        // Through the open connection: what the database's log holds goes into the copy too.
        com::ComPtr<ado::IConnectionFiles> files;
        if (theHolder.m_pConnMember &&
            SUCCEEDED(com::ComPtr<IUnknown>(theHolder.m_pConnMember.get()).As(files)))
            copied = files->CopyTo(com::Bstr(target));
    }
    if (SUCCEEDED(copied)) {
        AfxMessageBox("备份会员资料完成！", MB_OK);
    } else {
        MessageBox("备份会员资料失败！", ui::kCaptionError, MB_OK | MB_ICONERROR);
    }
}

void CMainFrame::OnRestoreMembers() {
    if (MessageBox("恢复数据将导致当前数据丢失，是否继续？", ui::kCaptionWarning,
                   MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The connection stays open until a file is chosen; whatever happens after, it is opened
    // again on the file as it then stands.
    const std::string candidate = ChooseBackupFile(this, true);
    if (candidate.empty()) return;
    HRESULT replaced;
    HRESULT reopened;
    {
        CWaitCursor wait;
        ado::ConnectionReplacement replacement(theHolder.m_pConnMember.get());
        replaced = replacement.Replace(candidate, {"MemTab_Member"});
        reopened = replacement.Reopened();
    }
    if (FAILED(reopened)) {
        theHolder.m_nOpened = 0;
        PostMessage(WM_CLOSE);
        return;
    }
    if (replaced == DB_E_NOTABLE || replaced == DB_SEC_E_AUTH_FAILED ||
        replaced == STG_E_INVALIDHEADER || replaced == STG_E_FILENOTFOUND ||
        replaced == STG_E_DOCFILECORRUPT) {
        MessageBox("备份文件无法打开，数据未恢复！", ui::kCaptionError, MB_OK | MB_ICONERROR);
        return;
    }
    if (FAILED(replaced)) {
        MessageBox("导入会员资料失败,请关闭“服务版主程序”后重试！", ui::kCaptionError,
                   MB_OK | MB_ICONERROR);
        return;
    }
    m_pLeftView->GetTreeCtrl().DeleteAllItems();
    m_pLeftView->PostMessage(WM_LOADMEMBERS);
}

void CMainFrame::OnRecordMaintain() {
    CRecordMaintainDlg dialog(this);
    dialog.DoModal();
}
