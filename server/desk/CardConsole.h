// The one-card commands of the desk's member menu and the card-reader program's answers, on
// common/desk's CardConsole: the console type is the one-card object's at each command.
#pragma once

#include <cstdint>

#include "desk/OneCardConsole.h"
#include "ui/win_types.h"

class CServerContext;
class DeskFrame;

// The one-card commands of the frame's menus.
enum CardConsoleCommand : UINT {
    ID_GCARD_ISSUE = 32823,
    ID_GCARD_PSWD = 32824,
    ID_GCARD_ADD_MEMBER = 32825,
    ID_GCARD_LOST = 61350,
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
    LONG ConsoleType();

    CServerContext& context_;
    CardConsole console_;
};

// Gives the running frame the four one-card commands and the reader's two answers.
void AttachCardConsole(DeskFrame& frame, CCardConsoleCommands& commands);
