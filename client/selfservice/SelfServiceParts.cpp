#include "selfservice/SelfServiceParts.h"

#include "selfservice/AdminDlgs.h"
#include "selfservice/SelfServiceDlgs.h"
#include "selfservice/WelcomeDlg.h"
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
