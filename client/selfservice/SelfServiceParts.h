// The agent's self-service dialogs and the administrator settings sheet, as the agent's parts
// (agent/ClientParts.h) hand the frame's, the lock bar's and the command receiver's calls on.
#pragma once

#include <functional>
#include <string>

namespace requestbody {
struct ConsumeInfo;
}

class CShortcutBook;
class CSysUtility;

struct CSelfServiceParts {
    void AskRegister(CSysUtility& utility);
    void ShowReminder(CSysUtility& utility, int kind);
    void ReceiveShortMsg(CSysUtility& utility, const std::string& text);
    void ShowShortMsgDialog(CSysUtility& utility);
    void DeleteShortMsgs(CSysUtility& utility);
    void ShowUseState(CSysUtility& utility);
    void ChangeUseMode(CSysUtility& utility);
    int ShowConsumeInfo(CSysUtility& utility, const requestbody::ConsumeInfo& info, bool checkOut);
    void ChangeMemberPswd(CSysUtility& utility);
    void ShowAbout(CSysUtility& utility);
    void ShowWelcome(CSysUtility& utility);
    // The sheet's shortcut page edits the agent's shortcut book, as it stands at each use.
    void ShowSettingsSheet(CSysUtility& utility, const std::string& caption,
                           const std::function<CShortcutBook*()>& shortcutBook);
};
