#include "selfservice/SelfServiceParts.h"

#include "agent/MainFrame.h"
#include "agent/NestivaView.h"
#include "selfservice/AdminDlgs.h"
#include "selfservice/SelfServiceDlgs.h"
#include "selfservice/WelcomeDlg.h"
#include "settings/ConfigSheet.h"
#include "shortcuts/ShortcutBook.h"
#include "ui/list_ctrl.h"
#include "utility/SysUtility.h"

void CSelfServiceParts::AskRegister(CSysUtility& utility) { utility.AskRegister(); }

void CSelfServiceParts::ShowReminder(CSysUtility& utility, int kind) { utility.ShowReminder(kind); }

void CSelfServiceParts::ReceiveShortMsg(CSysUtility& utility, const std::string& text) {
    utility.ReceiveShortMsg(text);
}

void CSelfServiceParts::ShowShortMsgDialog(CSysUtility& utility) {
    if (utility.m_pShortMsgDlg != nullptr) return;  // one at a time
    CClientMsgDlg(utility).DoModal();
}

void CSelfServiceParts::DeleteShortMsgs(CSysUtility& utility) { utility.DeleteShortMsgs(); }

void CSelfServiceParts::ShowUseState(CSysUtility& utility) { utility.ShowUseState(); }

void CSelfServiceParts::ChangeUseMode(CSysUtility& utility) { utility.ChangeUseMode(); }

int CSelfServiceParts::ShowConsumeInfo(CSysUtility& utility, const requestbody::ConsumeInfo& info,
                                       bool checkOut) {
    CConsumeInfoDlg dialog(utility, info,
                           checkOut ? CConsumeInfoDlg::kCheckOut : CConsumeInfoDlg::kView);
    return static_cast<int>(dialog.DoModal());
}

void CSelfServiceParts::ChangeMemberPswd(CSysUtility& utility) {
    CChangePswdDlg(utility).DoModal();
}

void CSelfServiceParts::ShowAbout(CSysUtility& utility) { CClientAboutDlg(utility).DoModal(); }

void CSelfServiceParts::ShowWelcome(CSysUtility& utility) { CWelcomeDlg(utility).DoModal(); }

namespace {

// The frame's shortcut list gets the picture tiled behind it, or none.
void SetViewBackground(CSysUtility& utility, const std::string& path) {
    auto* frame = dynamic_cast<CMainFrame*>(utility.m_pMainWnd);
    if (frame == nullptr || frame->View() == nullptr || frame->View()->List() == nullptr) return;
    CListCtrl* list = frame->View()->List();
    if (path.empty()) {
        LVBKIMAGE none;
        none.ulFlags = LVBKIF_SOURCE_NONE;
        list->SetBkImage(&none);
        return;
    }
    list->SetBkImage(path, TRUE);
}

}  // namespace

void CSelfServiceParts::ShowSettingsSheet(CSysUtility& utility, const std::string& caption,
                                          const std::function<CShortcutBook*()>& shortcutBook) {
    ShortcutFrame shortcuts;
    shortcuts.book = shortcutBook();
    if (auto* frame = dynamic_cast<CMainFrame*>(utility.m_pMainWnd)) {
        shortcuts.tabs = frame->Tabs();
        // The book fills the frame's tabs again, and the frame's list shows its page.
        shortcuts.rebind = [shortcutBook, frame] {
            if (CShortcutBook* book = shortcutBook()) book->BindTabs(frame->Tabs());
            frame->ShowCurrentPage();
        };
    }
    CConfigSheet sheet(
        utility, caption, [&utility](const std::string& path) { SetViewBackground(utility, path); },
        shortcuts);
    sheet.DoModal();
}
