// The machine side of the user events: who is on a machine, the lock notice, and the reports
// to the public-security monitor.
#include "CClientManager.h"
#include "CServerContext.h"
#include "ContextServices.h"
#include "DeskCalls.h"
#include "LockNotice.h"
#include "PellorinPtr.h"
#include "common_binding/Binding.h"
#include "common_net/NetCommands.h"

namespace {

constexpr std::int16_t kRegisterDone = 2;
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
    const auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByMachineID(machineID));
    if (!user) return -1;
    const bool staff = user.GetUserType().utf8() == context_.StafferUserTypeName;
    if (user.GetRegistered() != kRegisterDone && !staff) return -1;

    RegisterInfoGASoft info;
    if (staff) {
        info.CertificateType = context_.StaffCertificateType;
        info.CertificateID = context_.StaffCertificateID;
        info.Name = context_.StaffName;
    } else {
        const _RecordsetPtr rows =
            user.GetRegisterInfo(user.GetUserID(), context_.ConnControl.get());
        if (!rows || rows.GetRecordCount() != 1) return -1;
        info.Name = TextOf(FieldOf(rows, "Name"));
        info.CertificateType = TextOf(FieldOf(rows, "CertificateType"));
        info.CertificateID = TextOf(FieldOf(rows, "CertificateID"));
        info.Company = TextOf(FieldOf(rows, "Company"));
        info.Country = TextOf(FieldOf(rows, "Country"));
        info.Detail = TextOf(FieldOf(rows, "Detail"));
    }
    const Ibus_MachineCPtr machine = FindMachine(machineID);
    if (!machine) return -1;
    info.Address = IPAddrToNum(machine.GetIPAddr().utf8());
    info.UserID = user.GetUserID().utf8();
    const auto body = EncodeRegisterInfoGASoft(info);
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
