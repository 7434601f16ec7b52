#include "CardConsole.h"

#include "CServerContext.h"
#include "CardEvents.h"
#include "DeskCalls.h"
#include "DeskFrame.h"
#include "StringTable.h"
#include "common_settings/RegistryKeys.h"
#include "desk/CardReaderDlgs.h"
#include "ipc/window_messenger.h"
#include "shell/shell_runner.h"
#include "ui/modal_driver.h"
#include "ui/wnd.h"

namespace {

constexpr LONG kConsoleAdmin = 2;
constexpr LONG kConsoleRealName = 3;
constexpr const char* kConsoleClass = "TFormAdmin";
constexpr const char* kRealNameTitle = "任子行实名登记管理系统";
constexpr const char* kWaitCardTitle = "等待刷卡";
constexpr int kShow = 5;

ipc::WindowHandle FindConsole(LONG type) {
    return type == kConsoleAdmin ? ipc::FindWindow(kConsoleClass, nullptr)
                                 : ipc::FindWindow(nullptr, kRealNameTitle);
}

// The card-reader program's window, or 0 after its absence was shown.
ipc::WindowHandle FindCardReader() {
    const ipc::WindowHandle reader = ipc::FindWindow(nullptr, LoadResourceString(61341).c_str());
    if (reader == 0) CardBox("没有找到感应卡阅读程序", "错误", MB_OK | MB_ICONSTOP);
    return reader;
}

}  // namespace

void CloseWaitCardWindow() {
    if (CWnd* wait = CWnd::FindWindow("", kWaitCardTitle)) wait->PostMessage(WM_CLOSE);
}

CCardConsoleCommands::CCardConsoleCommands(CServerContext& context) : context_(context) {}

bool CCardConsoleCommands::ToConsole(WPARAM operation) {
    const LONG type = context_.GCard.GetCardConsoleType();
    if (type != kConsoleAdmin && type != kConsoleRealName) return false;
    if (const ipc::WindowHandle console = FindConsole(type))
        ipc::PostWindowMessage(console, WM_CARDCONSOLE, operation, 0);
    else
        AfxMessageBox("没有找到一卡通控制台程序！");
    return true;
}

void CCardConsoleCommands::OnIssueCard() {
    if (ToConsole(kConsoleIssueCard)) return;
    ShellExecute(nullptr, "open", "Orvenby.exe", nullptr, nullptr, kShow);
}

void CCardConsoleCommands::OnCardToMember() {
    if (ToConsole(kConsoleAddMember)) return;
    if (FindCardReader() == 0) return;
    WriteMifareOPFlag(2);
    CWaitCardDlg wait;
    wait.DoModal();
}

void CCardConsoleCommands::OnChangeCardPswd() {
    if (ToConsole(kConsoleChangePswd)) return;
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

void CCardConsoleCommands::OnCardLost() {
    const LONG type = context_.GCard.GetCardConsoleType();
    if (type != kConsoleAdmin && type != kConsoleRealName) return;
    if (context_.GCard.GetCardConsoleType() != type) return;
    if (const ipc::WindowHandle console = FindConsole(type))
        ipc::PostWindowMessage(console, WM_CARDCONSOLE, kConsoleCardLost, 0);
    else
        AfxMessageBox("没有找到一卡通控制台程序！");
}

void CCardConsoleCommands::OnCardResult(WPARAM code) {
    CloseWaitCardWindow();
    if (code == 0) {
        AfxMessageBox("更改口令完成！");
        return;
    }
    CardBox(CardText("%s,请将卡移出感应区！",
                     context_.GetGCardErrorText(static_cast<std::uint32_t>(code))),
            "操作卡错误", MB_OK | MB_ICONSTOP);
}

void CCardConsoleCommands::OnCardError(WPARAM code) {
    CloseWaitCardWindow();
    CardBox(context_.GetGCardErrorText(static_cast<std::uint32_t>(code)), "操作卡错误",
            MB_OK | MB_ICONSTOP);
}

void AttachCardConsole(DeskFrame& frame, CCardConsoleCommands& commands) {
    frame.SetDeskCommand(ID_GCARD_ISSUE, [&commands] { commands.OnIssueCard(); });
    frame.SetDeskCommand(ID_GCARD_PSWD, [&commands] { commands.OnChangeCardPswd(); });
    frame.SetDeskCommand(ID_GCARD_ADD_MEMBER, [&commands] { commands.OnCardToMember(); });
    frame.SetDeskCommand(ID_GCARD_LOST, [&commands] { commands.OnCardLost(); });
    frame.Window().OnMessage(WM_CARDRESULT, [&commands](WPARAM code, LPARAM) {
        commands.OnCardResult(code);
        return LRESULT{0};
    });
    frame.Window().OnMessage(WM_CARDERROR, [&commands](WPARAM code, LPARAM) {
        commands.OnCardError(code);
        return LRESULT{0};
    });
}
