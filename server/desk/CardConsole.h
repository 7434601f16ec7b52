// The one-card commands of the member menu and the card-reader program's answers. A cafe's
// console program (class "TFormAdmin", or the real-name client's window) is told the operation
// with WM_CARDCONSOLE; without one the built-in card programs serve: the issuing program is
// started, and the card-reader window "Mifare" is driven through MifareOPFlag and the password
// record.
//
// (1) Every message to the outside programs is posted, except the password record, which is
//     sent: the reader has taken its 22 bytes when the command goes on.
// (2) The wait dialogs are modal; the reader's card record (5153) and its answers arrive inside
//     them and close the window titled "等待刷卡", which the dialog takes as its cancel.
#pragma once

#include <cstdint>

#include "ui/win_types.h"

class CServerContext;
class DeskFrame;

inline constexpr UINT WM_CARDCONSOLE = 3024;

// The one-card commands of the frame's menus.
enum CardConsoleCommand : UINT {
    ID_GCARD_ISSUE = 32823,
    ID_GCARD_PSWD = 32824,
    ID_GCARD_ADD_MEMBER = 32825,
    ID_GCARD_LOST = 61350,
};
inline constexpr UINT WM_CARDRESULT = WM_USER + 0x1023;
inline constexpr UINT WM_CARDERROR = WM_USER + 0x1024;
inline constexpr std::uintptr_t CopyDataCardPswd = 5155;

enum CardConsoleOperation : WPARAM {
    kConsoleIssueCard = 1,
    kConsoleCardLost = 2,
    kConsoleChangePswd = 3,
    kConsoleAddMember = 4,
};

class CCardConsoleCommands {
public:
    explicit CCardConsoleCommands(CServerContext& context);

    void OnIssueCard();
    void OnChangeCardPswd();
    void OnCardToMember();
    void OnCardLost();
    void OnCardResult(WPARAM code);
    void OnCardError(WPARAM code);

private:
    // True when a console program is configured: it was told the operation, or its absence
    // was shown; false for the built-in programs.
    bool ToConsole(WPARAM operation);

    CServerContext& context_;
};

// Closes the wait dialog titled "等待刷卡", when one is open, as a close request would.
void CloseWaitCardWindow();

// Gives the running frame the four one-card commands and the reader's two answers.
void AttachCardConsole(DeskFrame& frame, CCardConsoleCommands& commands);
