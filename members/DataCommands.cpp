// The frame's commands on the Member database as a whole: the change log replayed and cleared,
// the database backed up and restored, its records maintained.
#include <cstdio>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CRecordMaintainDlg.h"
#include "MemberLogReplay.h"
#include "common_admin/DatabaseBackup.h"
#include "ui/modal_driver.h"
#include "ui/wait_cursor.h"

namespace {

const admin::DatabaseBackupTexts kBackupTexts{
    "会员备份文件(*.mdb)|*.mdb|",
    "会员备份",
    "备份会员资料完成！",
    "备份会员资料失败！",
    "导入会员资料失败,请关闭“服务版主程序”后重试！",
    {"MemTab_Member"},
};

std::string MemberLogFile() { return theHolder.m_strAppDir + "/Database/MemberInfo.log"; }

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
    admin::BackUpDatabase(this, theHolder.m_pConnMember.get(), theHolder.m_strAppDir, kBackupTexts);
}

void CMainFrame::OnRestoreMembers() {
    switch (admin::RestoreDatabase(this, theHolder.m_pConnMember.get(), theHolder.m_strAppDir,
                                   kBackupTexts)) {
        case admin::RestoreOutcome::Restored:
            m_pLeftView->GetTreeCtrl().DeleteAllItems();
            m_pLeftView->PostMessage(WM_LOADMEMBERS);
            break;
        case admin::RestoreOutcome::Closed:
            theHolder.m_nOpened = 0;
            PostMessage(WM_CLOSE);
            break;
        default:
            break;
    }
}

void CMainFrame::OnRecordMaintain() {
    CRecordMaintainDlg dialog(this);
    dialog.DoModal();
}
