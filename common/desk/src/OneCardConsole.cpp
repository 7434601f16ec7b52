#include "desk/OneCardConsole.h"

#include "common_cards/CardTables.h"
#include "common_settings/RegistryKeys.h"
#include "desk/CardReaderDlgs.h"
#include "ipc/window_messenger.h"
#include "shell/shell_runner.h"
#include "ui/modal_driver.h"
#include "ui/wnd.h"

namespace {

constexpr const char* kConsoleClass = "TFormAdmin";
constexpr const char* kRealNameTitle = "任子行实名登记管理系统";
constexpr const char* kWaitCardTitle = "等待刷卡";
constexpr int kShow = 5;

}  // namespace

int CardConsoleBox(const std::string& text, const std::string& caption, unsigned style) {
    if (caption.empty()) return AfxMessageBox(text, style);
    ui::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.style = style;
    return ui::ModalDriver::Current().ShowMessageBox(request);
}

void CloseWaitCardWindow() {
    if (CWnd* wait = CWnd::FindWindow("", kWaitCardTitle)) wait->PostMessage(WM_CLOSE);
}

bool CardConsole::ToConsole(LONG type, WPARAM operation) const {
    if (type != kConsoleAdmin && type != kConsoleRealName) return false;
    const ipc::WindowHandle console = type == kConsoleAdmin
                                          ? ipc::FindWindow(kConsoleClass, nullptr)
                                          : ipc::FindWindow(nullptr, kRealNameTitle);
    if (console != 0)
        ipc::PostWindowMessage(console, WM_CARDCONSOLE, operation, 0);
    else
        AfxMessageBox("没有找到一卡通控制台程序！");
    return true;
}

std::uintptr_t CardConsole::FindCardReader() const {
    const ipc::WindowHandle reader = ipc::FindWindow(nullptr, readerTitle_.c_str());
    if (reader == 0) CardConsoleBox("没有找到感应卡阅读程序", "错误", MB_OK | MB_ICONSTOP);
    return reader;
}

void CardConsole::IssueCard(LONG type) const {
    if (ToConsole(type, kConsoleIssueCard)) return;
    ShellExecute(nullptr, "open", "Orvenby.exe", nullptr, nullptr, kShow);
}

void CardConsole::CardToMember(LONG type) const {
    if (ToConsole(type, kConsoleAddMember)) return;
    if (FindCardReader() == 0) return;
    WriteMifareOPFlag(2);
    CWaitCardDlg wait;
    wait.DoModal();
}

void CardConsole::ChangeCardPswd(LONG type) const {
    if (ToConsole(type, kConsoleChangePswd)) return;
    CGCardPswdDlg passwords;
    if (passwords.DoModal() != IDOK) return;
    const ipc::WindowHandle reader = FindCardReader();
    if (reader == 0) return;
    WriteMifareOPFlag(6);
    CWaitCardPswdDlg wait;
    if (wait.DoModal() != IDOK) return;
    // The reader's own handle travels as the sender.
    ipc::SendCopyData(reader, reader, CopyDataCardPswd, passwords.m_Record.data(),
                      passwords.m_Record.size());
}

void CardConsole::OnCardResult(WPARAM code, const std::string& doneText) const {
    CloseWaitCardWindow();
    if (code == 0) {
        AfxMessageBox(doneText);
        return;
    }
    CardConsoleBox(cards::GCardErrorText(static_cast<std::uint32_t>(code)) + ",请将卡移出感应区！",
                   "操作卡错误", MB_OK | MB_ICONSTOP);
}
