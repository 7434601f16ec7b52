// The one-card commands as the server's desk and the remote cashier run them. A cafe's console
// program (class "TFormAdmin", or the real-name client's window) is told the operation with
// WM_CARDCONSOLE; without one the built-in card programs serve: the issuing program is started,
// and the card-reader window is driven through MifareOPFlag and the password record.
//
// (1) Every message to the outside programs is posted, except the password record, which is
//     sent: the reader has taken its 22 bytes when the command goes on.
// (2) The wait dialogs are modal; the reader's card record (5153) and its answers arrive inside
//     them and close the window titled "等待刷卡", which the dialog takes as its cancel.
#pragma once

#include <cstdint>
#include <string>

#include "ui/win_types.h"

inline constexpr UINT WM_CARDCONSOLE = 3024;
inline constexpr UINT WM_CARDRESULT = WM_USER + 0x1023;
inline constexpr UINT WM_CARDERROR = WM_USER + 0x1024;
inline constexpr std::uintptr_t CopyDataCardPswd = 5155;

enum CardConsoleOperation : WPARAM {
    kConsoleIssueCard = 1,
    kConsoleCardLost = 2,
    kConsoleChangePswd = 3,
    kConsoleAddMember = 4,
};

// The console types of Ibus_GCard::CardConsoleType that name a console program.
inline constexpr LONG kConsoleAdmin = 2;
inline constexpr LONG kConsoleRealName = 3;

// readerTitle: the card-reader program's window title.
class CardConsole {
public:
    explicit CardConsole(std::string readerTitle) : readerTitle_(std::move(readerTitle)) {}

    // For a console program (type 2 or 3): the operation posted, or its absence said; true.
    // False for the built-in programs.
    bool ToConsole(LONG type, WPARAM operation) const;
    void IssueCard(LONG type) const;
    void CardToMember(LONG type) const;
    void ChangeCardPswd(LONG type) const;
    // The reader's answer to a password change: the wait closed, then done or its error.
    void OnCardResult(WPARAM code, const std::string& doneText) const;

private:
    // The card-reader program's window, or 0 after its absence was shown.
    std::uintptr_t FindCardReader() const;

    std::string readerTitle_;
};

// Closes the wait dialog titled "等待刷卡", when one is open, as a close request would.
void CloseWaitCardWindow();
// A message box of the card operations, with its own caption (empty: the program's title).
int CardConsoleBox(const std::string& text, const std::string& caption, unsigned style);
