/*
 * Makes one request over one connection per call: it checks the address and command, connects,
 * sends a packet, waits for a packet and decodes it by command. The reply is written only after a
 * whole packet has come, so a failed call leaves it as the caller had it.
 */
#include "ServerQuery.h"

#include "common_net/CTimeoutSocket.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"

std::string g_strServerIPAddr;

namespace {

constexpr int kConnectMs = 3000;
constexpr int kSendMs = 1000;
constexpr int kReceiveMs = 1000;

}  // namespace

std::int32_t QueryServer(std::uint32_t command, const ServerQueryRequest& request,
                         ServerQueryReply& reply) {
    if (g_strServerIPAddr.empty()) return -1;
    if (command != CmdGetMachineCount && command != CmdGetMachineItem) return -1;
    CTimeoutSocket socket;
    if (!socket.Create(0, SOCK_STREAM)) return -1;
    if (!socket.Connect(g_strServerIPAddr.c_str(), netport::Request, kConnectMs)) {
        socket.Close();
        return -1;
    }
    NetPacket packet(command);
    if (command == CmdGetMachineItem) {
        // The index goes out in network byte order but the second word in Intel order, so the two
        // setters are not interchangeable.
        packet.SetNetInt32(0, request.Index);
        packet.SetIntelInt32(4, request.Second);  // passed on as it is
    }
    constexpr int kPacket = static_cast<int>(NetPacket::kSize);
    std::int32_t result = 0;
    if (socket.SendAll(packet.Bytes(), kPacket, 0, kSendMs) != kPacket) {
        result = -1;
    } else {
        NetPacket answer;
        // Cleared first, or an error left by an earlier call could be returned as this receive's.
        CAsyncSocket::SetLastError(0);
        if (socket.ReceiveAll(answer.Bytes(), kPacket, 0, kReceiveMs) != kPacket) {
            const int error = CAsyncSocket::GetLastError();
            // A peer that closed or never answered within the budget timed out.
            result = error != 0 ? error : WSAETIMEDOUT;
        } else if (command == CmdGetMachineCount) {
            reply.Count = answer.NetInt32(0);
            reply.Second = answer.NetInt32(4);
        } else {
            reply.Machine = MachineStateRec::Read(answer, MachineStateRec::StateOrder::Network);
        }
    }
    socket.ShutDown(SD_BOTH);
    socket.Close();
    return result;
}
