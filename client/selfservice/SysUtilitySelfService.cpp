// The self-service operations of CSysUtility: they open the dialogs of SelfServiceDlgs.h.
#include <cstdio>
#include <ctime>
#include <fstream>

#include "agent/AgentMessages.h"
#include "clock/clock.h"
#include "common_cards/CardTables.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "selfservice/SelfServiceDlgs.h"
#include "ui/modal_driver.h"
#include "ui/wnd.h"
#include "utility/SysUtility.h"

std::string CSysUtility::ShortMsgPath() const { return m_strProgramFolder + "/Msg.txt"; }
std::string CSysUtility::ShortMsgDefPath() const { return m_strProgramFolder + "/MsgDef.txt"; }

std::string CSysUtility::CertificateCode(const std::string& type) {
    return cards::CertificateTypeCode(type);
}

std::string CSysUtility::UseModeText(int mode) {
    if (mode == 1) return LoadClientString(IDS_MODE_LAN);
    if (mode == 2) return LoadClientString(IDS_MODE_INTERNET);
    return {};
}

std::string CSysUtility::UseStateText(int state) {
    if (state == 0) return LoadClientString(IDS_STATE_TEMPORARY);
    if (state == 1) return LoadClientString(IDS_STATE_NORMAL);
    if (state == 2) return LoadClientString(IDS_STATE_ADMINISTRATOR);
    return {};
}

void CSysUtility::ShowReminder(int kind) {
    if (m_bLockBar) return;
    if (kind == 2) {
        CBalanceLowDlg().DoModal();
        return;
    }
    if (kind != 1) return;
    const int action = m_ClientSetting.Server.TimeUpAction;
    if (action == 1) return;
    if (action == 2) {
        if (m_pMainWnd) m_pMainWnd->PostMessage(WM_LOCKPC, 2);
        return;
    }
    CTimeUpDlg().DoModal();
}

void CSysUtility::AskRegister() {
    if (m_ClientSetting.Server.RegisterRule != 1) return;
    MinimizeAll();
    CClientRegisterDlg(*this).DoModal();
}

void CSysUtility::ChangeUseMode() {
    if (m_ClientSetting.Server.AllowChangeUseMode == 0) {
        AfxMessageBox(LoadClientString(IDS_USE_MODE_FORBIDDEN), MB_ICONEXCLAMATION);
        return;
    }
    if (m_nClientState != kNormalUse) {
        AfxMessageBox(LoadClientString(IDS_USE_MODE_LOCKED), MB_ICONEXCLAMATION);
        return;
    }
    CChangeUseModeDlg(*this).DoModal();
}

void CSysUtility::ShowUseState() { CUseStateDlg(*this).DoModal(); }

void CSysUtility::ReceiveShortMsg(const std::string& text) {
    std::string line;
    if (!text.empty()) {
        const std::time_t now = timekeeping::Now();
        std::tm local{};
        localtime_r(&now, &local);
        char arrival[16];
        std::strftime(arrival, sizeof arrival, "%H:%M:%S", &local);
        line = std::string(arrival) + "\t" + text;
        std::ofstream out(ShortMsgPath(), std::ios::binary | std::ios::app);
        if (!out) return;
        out << GbkOrQuestionMarks(line) << "\n";
        if (!out) return;
    }
    if (m_pShortMsgDlg == nullptr) {
        MinimizeAll();
        if (m_pMainWnd) m_pMainWnd->PostMessage(WM_SHOWSHORTMSG);
    } else if (!line.empty()) {
        static_cast<CClientMsgDlg*>(m_pShortMsgDlg)->AddLine(line);
    }
}

void CSysUtility::DeleteShortMsgs() { std::remove(ShortMsgPath().c_str()); }
