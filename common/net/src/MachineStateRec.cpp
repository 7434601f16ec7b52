#include "common_net/MachineStateRec.h"

#include "common_net/NetPacket.h"

namespace {
constexpr std::size_t kMachineID = 0;
constexpr std::size_t kMachineIDSlot = 17;
constexpr std::size_t kUsedBy = 17;
constexpr std::size_t kUsedBySlot = 19;
constexpr std::size_t kState = 36;
constexpr std::size_t kFlag = 40;
}  // namespace

void MachineStateRec::Write(NetPacket& packet, StateOrder order) const {
    packet.SetText(kMachineID, kMachineIDSlot, MachineID);
    packet.SetText(kUsedBy, kUsedBySlot, UsedBy);
    if (order == StateOrder::Network) {
        packet.SetNetInt32(kState, State);
    } else {
        packet.SetIntelInt32(kState, State);
    }
    packet.SetIntelInt32(kFlag, Flag);
}

MachineStateRec MachineStateRec::Read(const NetPacket& packet, StateOrder order) {
    MachineStateRec record;
    record.MachineID = packet.Text(kMachineID, kMachineIDSlot);
    record.UsedBy = packet.Text(kUsedBy, kUsedBySlot);
    record.State =
        order == StateOrder::Network ? packet.NetInt32(kState) : packet.IntelInt32(kState);
    record.Flag = packet.IntelInt32(kFlag);
    return record;
}
