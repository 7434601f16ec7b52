// The agent's self-service dialogs plugged into the frame, the lock bar and the command
// receiver; what is not built here keeps the defaults of ClientParts.
#pragma once

#include "agent/ClientParts.h"

struct CSelfServiceParts : ClientParts {
    void AskRegister(CSysUtility& utility) override;
    void ShowReminder(CSysUtility& utility, int kind) override;
    void ReceiveShortMsg(CSysUtility& utility, const std::string& text) override;
    void ShowShortMsgDialog(CSysUtility& utility) override;
    void DeleteShortMsgs(CSysUtility& utility) override;
    void ShowUseState(CSysUtility& utility) override;
    void ChangeUseMode(CSysUtility& utility) override;
    int ShowConsumeInfo(CSysUtility& utility, const unsigned char* reply136,
                        bool checkOut) override;
    void ChangeMemberPswd(CSysUtility& utility) override;
    void ShowAbout(CSysUtility& utility) override;
    void ShowWelcome(CSysUtility& utility) override;
    void ShowSettingsSheet(CSysUtility& utility, const std::string& caption) override;
};
