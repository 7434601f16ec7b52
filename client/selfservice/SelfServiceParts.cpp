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

void CSelfServiceParts::AskRegister(CSysUtility& utility) {
    Note("AskRegister");
    utility.AskRegister();
}

void CSelfServiceParts::ShowReminder(CSysUtility& utility, int kind) {
    Note("ShowReminder " + std::to_string(kind));
    utility.ShowReminder(kind);
}

void CSelfServiceParts::ReceiveShortMsg(CSysUtility& utility, const std::string& text) {
    Note("ReceiveShortMsg " + text);
    utility.ReceiveShortMsg(text);
}

void CSelfServiceParts::ShowShortMsgDialog(CSysUtility& utility) {
    Note("ShortMsgDialog");
    if (utility.m_pShortMsgDlg != nullptr) return;  // one at a time
    CClientMsgDlg(utility).DoModal();
}

void CSelfServiceParts::DeleteShortMsgs(CSysUtility& utility) {
    Note("DeleteShortMsgs");
    utility.DeleteShortMsgs();
}

void CSelfServiceParts::ShowUseState(CSysUtility& utility) {
    Note("UseState");
    utility.ShowUseState();
}

void CSelfServiceParts::ChangeUseMode(CSysUtility& utility) {
    Note("ChangeUseMode");
    utility.ChangeUseMode();
}

int CSelfServiceParts::ShowConsumeInfo(CSysUtility& utility, const unsigned char* reply136,
                                       bool checkOut) {
    Note(checkOut ? "ConsumeInfo checkout" : "ConsumeInfo view");
    CConsumeInfoDlg dialog(utility, reply136,
                           checkOut ? CConsumeInfoDlg::kCheckOut : CConsumeInfoDlg::kView);
    return static_cast<int>(dialog.DoModal());
}

void CSelfServiceParts::ChangeMemberPswd(CSysUtility& utility) {
    Note("ChangeMemberPswd");
    CChangePswdDlg(utility).DoModal();
}

void CSelfServiceParts::ShowAbout(CSysUtility& utility) {
    Note("About");
    CClientAboutDlg(utility).DoModal();
}

void CSelfServiceParts::ShowWelcome(CSysUtility& utility) {
    Note("Welcome");
    CWelcomeDlg(utility).DoModal();
}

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

void CSelfServiceParts::ShowSettingsSheet(CSysUtility& utility, const std::string& caption) {
    Note("SettingsSheet " + caption);
    ShortcutFrame shortcuts;
    shortcuts.book = ShortcutBook();
    if (auto* frame = dynamic_cast<CMainFrame*>(utility.m_pMainWnd)) {
        shortcuts.tabs = frame->Tabs();
        // The book fills the frame's tabs again, and the frame's list shows its page.
        shortcuts.rebind = [this, frame] {
            if (ShortcutBook() != nullptr) ShortcutBook()->BindTabs(frame->Tabs());
            frame->ShowCurrentPage();
        };
    }
    CConfigSheet sheet(
        utility, caption, [&utility](const std::string& path) { SetViewBackground(utility, path); },
        shortcuts);
    sheet.DoModal();
}
