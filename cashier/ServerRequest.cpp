/*
 * Performs one blocking exchange with the server per call, on a socket of its own.
 * SendServerRequest looks up the command's sizes with ShapeOfRequest, checks the configured
 * address, then connects, sends and, if the command has a reply, receives. Both addresses are
 * program-wide state and are read at each call, so a changed one holds from the next request on.
 */
#include "ServerRequest.h"

#include <arpa/inet.h>

#include "common_net/CTimeoutSocket.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"

std::string g_strServerIPAddr;
std::string g_strCashierAddress;

namespace {

constexpr int kConnectMs = 3000;
constexpr int kSendMs = 1000;
constexpr int kReceiveMs = 1000;

}  // namespace

ServerRequestShape ShapeOfRequest(std::uint32_t command) {
    switch (command) {
        case CmdQueryUser:
            return {24, 152, true};
        case CmdOpenAccount:
            return {80, 8, true};
        case CmdCheckOut:
            return {88, 8, true};
        case CmdUpdateRegisterInfo:
            return {157, 0, true};
        // The reply's answer is a 16-bit word at 12.
        case CmdGetAdminPswd:
            return {11, 14, true};
        case CmdAddMember:
            return {152, 8, true};
        case CmdAddMemberRsv:
            return {40, 8, true};
        case CmdExtendMemberLimitTm:
            return {40, 8, true};
        case CmdUpdateMemberPswd:
            return {35, 44, true};
        case CmdQueryMemberForRsv:
            return {11, 48, true};
        case CmdGetMemberInfo:
            return {11, 152, true};
        case CmdRsvToCash:
            return {40, 8, true};
        case CmdGetMemberTypes:
            return {0, 136, true};
        // The typed password goes with the number.
        case CmdQueryMemberForPswd:
            return {22, 44, true};
        case CmdQueryMemberForCash:
            return {11, 64, true};
        case CmdGetAdvPayment:
            return {11, 48, true};
        case CmdAddAdvPayment:
            return {48, 8, true};
        default:
            // The flag is needed because zero sizes are legitimate: one command above sends no
            // body and another awaits no reply.
            return {0, 0, false};
    }
}

bool IsDottedAddress(const std::string& text) {
    in_addr address{};
    // inet_pton returns 1 only for four decimal parts; a host name gives 0.
    return !text.empty() && ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

int SendServerRequest(std::uint32_t command, const NetPacket* request, NetPacket* reply) {
    const ServerRequestShape shape = ShapeOfRequest(command);
    // A name is never looked up: the desk talks to its server's address only.
    if (!shape.known || !IsDottedAddress(g_strServerIPAddr)) return -1;
    // Refused before connecting, so the server never acts on a request whose reply would have
    // nowhere to go.
    if (shape.replyBytes != 0 && reply == nullptr) return -1;
    CTimeoutSocket socket;
    if (!socket.Create(0, SOCK_STREAM, FD_ALL_EVENTS,
                       g_strCashierAddress.empty() ? nullptr : g_strCashierAddress.c_str()))
        return -1;
    if (!socket.Connect(g_strServerIPAddr.c_str(), netport::Request, kConnectMs)) {
        socket.Close();
        return -1;
    }
    // The command comes from the argument; only body bytes are taken from the request, so a code
    // set in it has no effect here.
    NetPacket packet(command);
    if (request != nullptr && shape.requestBytes != 0)
        packet.SetBytes(0, request->Body(), shape.requestBytes);

    constexpr int kPacket = static_cast<int>(NetPacket::kSize);
    int result = 0;
    if (socket.SendAll(packet.Bytes(), kPacket, 0, kSendMs) != kPacket) {
        result = -1;
    } else if (shape.replyBytes != 0) {
        NetPacket answer;
        // Cleared so that an error left by an earlier call is not taken for this one's.
        CAsyncSocket::SetLastError(0);
        if (socket.ReceiveAll(answer.Bytes(), kPacket, 0, kReceiveMs) != kPacket) {
            const int error = CAsyncSocket::GetLastError();
            // A server that closed without a whole reply, or never answered, timed out.
            result = error != 0 ? error : WSAETIMEDOUT;
        } else {
            // The server answers with the code it was sent; it is not checked.
            *reply = NetPacket(answer.Cmd());
            // The answer was received into a local packet, so the caller's reply is untouched
            // unless a whole one came.
            reply->SetBytes(0, answer.Body(), shape.replyBytes);
        }
    }
    socket.ShutDown(SD_BOTH);
    socket.Close();
    return result;
}
