#include "MonitorBodies.h"

#include "CServerContext.h"
#include "DeskCalls.h"
#include "PellorinPtr.h"
#include "common_binding/Binding.h"
#include "common_net/IPAddress.h"
#include "text/gbk.h"

namespace {

constexpr std::int16_t kRegisterDone = 2;

void WriteText(unsigned char* slot, std::size_t size, const std::string& utf8) {
    text::WriteSlot(reinterpret_cast<char*>(slot), size, text::TryGbkFromUtf8(utf8).value_or(""));
}

}  // namespace

bool MonitorAddressSet(const std::string& address) {
    return !address.empty() && address != "0.0.0.0";
}

std::array<unsigned char, 152> EncodeRegisterInfoGASoft(const RegisterInfoGASoft& info) {
    std::array<unsigned char, 152> body{};
    for (int i = 0; i < 4; ++i) body[i] = static_cast<unsigned char>(info.Address >> (8 * i));
    WriteText(body.data() + 4, 11, info.UserID);
    WriteText(body.data() + 15, 3, info.CertificateType);
    WriteText(body.data() + 18, 19, info.CertificateID);
    WriteText(body.data() + 37, 31, info.Name);
    WriteText(body.data() + 68, 31, info.Company);
    WriteText(body.data() + 99, 21, info.Country);
    WriteText(body.data() + 120, 32, info.Detail);
    return body;
}

std::optional<RegisterInfoGASoft> RegisterInfoGASoftOf(CServerContext& context,
                                                       const std::string& machineID) {
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    const auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByMachineID(machineID));
    if (!user) return std::nullopt;
    const bool staff = user.GetUserType().utf8() == context.StafferUserTypeName;
    if (user.GetRegistered() != kRegisterDone && !staff) return std::nullopt;

    RegisterInfoGASoft info;
    if (staff) {
        info.CertificateType = context.StaffCertificateType;
        info.CertificateID = context.StaffCertificateID;
        info.Name = context.StaffName;
    } else {
        const _RecordsetPtr rows =
            user.GetRegisterInfo(user.GetUserID(), context.ConnControl.get());
        if (!rows || rows.GetRecordCount() != 1) return std::nullopt;
        info.Name = TextOf(FieldOf(rows, "Name"));
        info.CertificateType = TextOf(FieldOf(rows, "CertificateType"));
        info.CertificateID = TextOf(FieldOf(rows, "CertificateID"));
        info.Company = TextOf(FieldOf(rows, "Company"));
        info.Country = TextOf(FieldOf(rows, "Country"));
        info.Detail = TextOf(FieldOf(rows, "Detail"));
    }
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
    const auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(machineID));
    if (!machine) return std::nullopt;
    info.Address = IPAddrToNum(machine.GetIPAddr().utf8());
    info.UserID = user.GetUserID().utf8();
    return info;
}

std::array<unsigned char, 17> EncodeMachineLock(const std::string& ipText) {
    std::array<unsigned char, 17> body{};
    WriteText(body.data(), body.size(), ipText);
    return body;
}

std::array<unsigned char, 36> EncodeMachineLockUser(const std::string& ipText,
                                                    const std::string& userID) {
    std::array<unsigned char, 36> body{};
    WriteText(body.data(), 21, ipText);
    WriteText(body.data() + 21, 15, userID);
    return body;
}
