// What the settings pages need of the main frame: its backup timer and the rule objects the
// running server reads at every use. The frame hands them over when it opens the sheet.
#pragma once

#include <functional>

class CClientManager;
class CDatagramReceiver;
class CLimitTmMachineList;
class CMemberDotRule;
class CRsvLargressList;

struct SettingsFrame {
    std::function<void()> StartBackupTimer;
    std::function<void()> StopBackupTimer;
    CMemberDotRule& MemberDotRule;
    CRsvLargressList& RsvLargressList;
    CLimitTmMachineList& LimitTmMachineList;
    // The network page's broadcast and alive test; without them it sends nothing.
    CClientManager* ClientManager = nullptr;
    CDatagramReceiver* Receiver = nullptr;
};
