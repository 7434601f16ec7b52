#include "common_net/MachineStateRec.h"

#include "common_net/NetPacket.h"

namespace {

fields::ByteOrder OrderOf(MachineStateRec::StateOrder order) {
    return order == MachineStateRec::StateOrder::Network ? fields::ByteOrder::Network
                                                         : fields::ByteOrder::Intel;
}

}  // namespace

void MachineStateRec::Write(NetPacket& packet, StateOrder order) const {
    fields::Write(*this, std::span<unsigned char>(packet.Bytes() + 4, kSize), OrderOf(order));
}

MachineStateRec MachineStateRec::Read(const NetPacket& packet, StateOrder order) {
    MachineStateRec record;
    fields::Read(record, std::span<const unsigned char>(packet.Body(), kSize), OrderOf(order),
                 fields::TextRule::SlotEnd, "machine record");
    return record;
}
