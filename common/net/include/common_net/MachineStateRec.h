// One machine as the layout map shows it: the 44-byte body of the reply to CmdGetMachineItem
// and of the push CmdMachineChanged, which carry the state word in different byte orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class NetPacket;

struct MachineStateRec {
    static constexpr std::size_t kSize = 44;
    enum class StateOrder { Network, Intel };  // Network in the reply, Intel in the push

    std::string MachineID;   // UTF-8; 17-byte slot
    std::string UsedBy;      // UTF-8; 19-byte slot, empty when free
    std::int32_t State = 0;  // 1 in use, 2 free, 3 in use not answering, 4 free not answering
    std::int32_t Flag = 0;   // 1: there is no machine at the requested position

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.MachineID, 0, 17);
        walk.Text(r.UsedBy, 17, 19);
        walk.Int32(r.State, 36);
        walk.IntelInt32(r.Flag, 40);  // in Intel order in both
    }

    // Written whole at the start of the body, the state word in the order given.
    void Write(NetPacket& packet, StateOrder order) const;
    static MachineStateRec Read(const NetPacket& packet, StateOrder order);
};
