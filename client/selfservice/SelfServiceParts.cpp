#include "selfservice/SelfServiceParts.h"

#include <QListWidget>

#include "agent/MainFrame.h"
#include "agent/NestivaView.h"
#include "selfservice/AdminDlgs.h"
#include "selfservice/SelfServiceDlgs.h"
#include "selfservice/WelcomeDlg.h"
#include "settings/ConfigSheet.h"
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
    QWidget* list = frame->View()->List()->viewport();
    if (path.empty()) {
        list->setStyleSheet({});
        return;
    }
    QString file = QString::fromStdString(path);
    file.replace(QLatin1Char('"'), QString());
    list->setStyleSheet(
        QStringLiteral("background-image: url(\"%1\"); background-repeat: repeat-xy;").arg(file));
}

}  // namespace

void CSelfServiceParts::ShowSettingsSheet(CSysUtility& utility, const std::string& caption) {
    Note("SettingsSheet " + caption);
    CConfigSheet sheet(utility, caption,
                       [&utility](const std::string& path) { SetViewBackground(utility, path); });
    sheet.DoModal();
}
