#include "CardConsole.h"

#include "CServerContext.h"
#include "DeskCalls.h"
#include "DeskFrame.h"
#include "StringTable.h"
#include "ui/modal_driver.h"
#include "ui/wnd.h"

CCardConsoleCommands::CCardConsoleCommands(CServerContext& context)
    : context_(context), console_(LoadResourceString(61341)) {}

LONG CCardConsoleCommands::ConsoleType() { return context_.GCard.GetCardConsoleType(); }

void CCardConsoleCommands::OnIssueCard() { console_.IssueCard(ConsoleType()); }

void CCardConsoleCommands::OnCardToMember() { console_.CardToMember(ConsoleType()); }

void CCardConsoleCommands::OnChangeCardPswd() { console_.ChangeCardPswd(ConsoleType()); }

void CCardConsoleCommands::OnCardLost() {
    const LONG type = ConsoleType();
    if (type != kConsoleAdmin && type != kConsoleRealName) return;
    if (ConsoleType() != type) return;
    console_.ToConsole(type, kConsoleCardLost);
}

void CCardConsoleCommands::OnCardResult(WPARAM code) {
    console_.OnCardResult(code, "更改口令完成！");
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
