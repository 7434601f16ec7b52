#include "CStateReceiver.h"

#include "ServerQuery.h"
#include "common_net/MachineStateRec.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"

BOOL CStateReceiver::CreateReceiver(const std::string& localAddress) {
    if (!Create(netport::ClientCommand, SOCK_DGRAM, FD_ALL_EVENTS,
                localAddress.empty() ? nullptr : localAddress.c_str()))
        return FALSE;
    const int reuse = 1;
    if (!SetSockOpt(SO_REUSEADDR, &reuse, sizeof reuse)) {
        Close();
        return FALSE;
    }
    return TRUE;
}

void CStateReceiver::OnReceive(int errorCode) {
    if (errorCode != 0) return;
    unsigned char bytes[NetPacket::kSize];
    std::string host;
    UINT port = 0;
    // A longer datagram is consumed and refused as too long, never cut to size.
    const int length = ReceiveFrom(bytes, sizeof bytes, host, port, 0, -1);
    if (length != static_cast<int>(NetPacket::kSize)) return;
    // Only the server repaints the map: pushes from other hosts are dropped.
    if (!g_strServerIPAddr.empty() && host != g_strServerIPAddr) return;
    const auto packet = NetPacket::FromBytes(bytes, sizeof bytes);
    if (!packet || packet->Cmd() != CmdMachineChanged) return;
    const MachineStateRec record =
        MachineStateRec::Read(*packet, MachineStateRec::StateOrder::Intel);
    if (handler_) handler_(record.MachineID, record);
}
