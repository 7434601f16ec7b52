// The member desk's dialogs behind the frame's own member commands (the member record, the
// member password, the lost card), each after the member-number dialog where it asks one.
#include "CMainFrame.h"
#include "CMemberCardLostDlg.h"
#include "CMemberInfoDlg.h"
#include "CMemberPswdDlg.h"
#include "MemberRsvDlgs.h"

void CMainFrame::ConnectMemberDialogs() {
    RunMemberIDDlg = [this](std::string& memberID) {
        CMemberIDDlg dialog(m_Context, this);
        if (dialog.DoModal() != IDOK) return false;
        memberID = dialog.m_strMemberID;
        return true;
    };
    RunMemberInfoDlg = [this](const std::string& memberID) {
        CMemberInfoDlg dialog(m_Context, memberID, this);
        dialog.DoModal();
    };
    RunMemberPswdDlg = [this](const std::string& memberID) {
        CMemberPswdDlg dialog(m_Context, memberID, this);
        dialog.DoModal();
    };
    RunMemberCardLostDlg = [this](std::string& lostID, std::string& newID) {
        CMemberCardLostDlg dialog(m_Context, this);
        if (dialog.DoModal() != IDOK) return false;
        lostID = dialog.m_strLostID;
        newID = dialog.m_strNewID;
        return true;
    };
}
