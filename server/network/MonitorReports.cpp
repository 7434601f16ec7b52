// The machine side of the user events: who is on a machine, the lock notice, and the reports
// to the public-security monitor.
#include "CClientManager.h"
#include "CServerContext.h"
#include "LockNotice.h"
#include "MonitorBodies.h"
#include "PellorinPtr.h"
#include "common_binding/Binding.h"
#include "common_net/IPAddress.h"
#include "common_net/NetCommands.h"

namespace {

constexpr LONG kConsoleWithUser = 1;

}  // namespace

void CClientManager::UserOfMachineChanged(const std::string& machineID, const std::string& userID) {
    if (const Ibus_MachineCPtr machine = FindMachine(machineID)) machine.PutUsedBy(userID);
    UpdateUserOfMachine(machineID, userID);
    if (!userID.empty()) SendRegisterInfoToGASoft(machineID);
}

int CClientManager::LockMachine(const std::string& machineID) {
    SendMachineUseToGASoft(machineID);
    const Ibus_MachineCPtr machine = FindMachine(machineID);
    if (!machine) return -1;
    StartNotifyClientThread(IPAddrToNum(machine.GetIPAddr().utf8()), ownerWindow_, lockNoticePort_);
    return 0;
}

int CClientManager::SendRegisterInfoToGASoft(const std::string& machineID) {
    if (!MonitorAddressSet(context_.GASoftIPAddr)) return -1;
    const auto info = RegisterInfoGASoftOf(context_, machineID);
    if (!info) return -1;
    const auto body = EncodeRegisterInfoGASoft(*info);
    return SendCommand(CmdGASoftRegisterInfo, context_.GASoftIPAddr, body.data(), body.size());
}

int CClientManager::SendMachineUseToGASoft(const std::string& machineID) {
    if (!MonitorAddressSet(context_.GASoftIPAddr)) return -1;
    const Ibus_MachineCPtr machine = FindMachine(machineID);
    if (!machine) return -1;
    const std::string ipText = machine.GetIPAddr().utf8();
    if (context_.GCard && context_.GCard.GetCardConsoleType() == kConsoleWithUser) {
        const auto body = EncodeMachineLockUser(ipText, machine.GetUsedBy().utf8());
        return SendCommand(CmdGASoftMachineLockUser, context_.GASoftIPAddr, body.data(),
                           body.size());
    }
    const auto body = EncodeMachineLock(ipText);
    return SendCommand(CmdGASoftMachineLock, context_.GASoftIPAddr, body.data(), body.size());
}
