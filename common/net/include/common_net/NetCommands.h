// The ports of the system and the command codes carried in a NetPacket's first word.
#pragma once

#include <cstdint>

namespace netport {
inline constexpr unsigned Request = 18020;         // TCP: requests to the server, one reply each
inline constexpr unsigned ClientCommand = 18021;   // UDP: commands to agents, pushes to layout maps
inline constexpr unsigned ServerDatagram = 18022;  // UDP: reports of client PCs to the server
inline constexpr unsigned LockNotice = 18041;      // TCP: the lock notice to a client PC
inline constexpr unsigned SessionEnded = 18042;    // UDP: the agent's answer to CmdEndSession
inline constexpr unsigned WakeOnLan = 9;           // UDP broadcast, not a NetPacket
inline constexpr unsigned NetworkTime = 37;        // UDP, not a NetPacket
}  // namespace netport

// UDP 18021, server to agent, unless noted.
inline constexpr std::uint32_t CmdSetUseMode = 1;
inline constexpr std::uint32_t CmdEndSession = 2;
inline constexpr std::uint32_t CmdPollStatus = 3;
inline constexpr std::uint32_t CmdStatusReport = 4;  // UDP 18022, agent to server
inline constexpr std::uint32_t CmdAskRegister = 5;
inline constexpr std::uint32_t CmdShortMsg = 6;  // both ways; the port says which
inline constexpr std::uint32_t CmdCaptureScreen = 7;
inline constexpr std::uint32_t CmdSendScreen = 8;
inline constexpr std::uint32_t CmdScreenReady = 9;  // UDP 18022
inline constexpr std::uint32_t CmdShutdown = 11;
inline constexpr std::uint32_t CmdClientExit = 12;  // UDP 18022
inline constexpr std::uint32_t CmdCleanFiles = 13;
inline constexpr std::uint32_t CmdRunProgram = 14;
inline constexpr std::uint32_t CmdCopyFile = 15;
inline constexpr std::uint32_t CmdFindServer = 16;  // UDP 18022, broadcast
inline constexpr std::uint32_t CmdServerAddr = 17;
// TCP 18020, agent to server.
inline constexpr std::uint32_t CmdGetPatch = 18;
inline constexpr std::uint32_t CmdGetClientSetting = 19;
inline constexpr std::uint32_t CmdRegisterClient = 20;
inline constexpr std::uint32_t CmdLogon = 22;
inline constexpr std::uint32_t CmdChangeUseMode = 23;
inline constexpr std::uint32_t CmdSubmitRegisterInfo = 24;
inline constexpr std::uint32_t CmdReboot = 25;     // UDP 18021
inline constexpr std::uint32_t CmdRebootAck = 26;  // UDP 18022
inline constexpr std::uint32_t CmdPing = 27;       // UDP 18021
inline constexpr std::uint32_t CmdPingAck = 28;    // UDP 18022
inline constexpr std::uint32_t CmdGetMac = 29;     // UDP 18021, broadcast
inline constexpr std::uint32_t CmdMacReply = 30;   // UDP 18022
inline constexpr std::uint32_t CmdSelfCheckOut = 35;
inline constexpr std::uint32_t CmdChangeMemberPswd = 36;
inline constexpr std::uint32_t CmdGetConsumeInfo = 37;
// TCP 18020, remote cashier to server.
inline constexpr std::uint32_t CmdQueryUser = 39;
inline constexpr std::uint32_t CmdOpenAccount = 40;
inline constexpr std::uint32_t CmdCheckOut = 41;
inline constexpr std::uint32_t CmdUpdateRegisterInfo = 42;
// UDP 18021, server to the public-security monitor.
inline constexpr std::uint32_t CmdGASoftRegisterInfo = 48;
inline constexpr std::uint32_t CmdGASoftMachineLock = 49;
inline constexpr std::uint32_t CmdGASoftMachineLockUser = 50;
inline constexpr std::uint32_t CmdLockNotice = 51;    // TCP 18041
inline constexpr std::uint32_t CmdSessionEnded = 52;  // UDP 18042
// Layout map.
inline constexpr std::uint32_t CmdGetMachineCount = 64;  // TCP 18020
inline constexpr std::uint32_t CmdGetMachineItem = 65;   // TCP 18020
inline constexpr std::uint32_t CmdMachineChanged = 66;   // UDP 18021
inline constexpr std::uint32_t CmdGetAdminPswd = 81;     // TCP 18020, cashier
inline constexpr std::uint32_t CmdGetUrlForbid = 82;     // TCP 18020, agent
// TCP 18020, remote cashier to server: members and prepayments.
inline constexpr std::uint32_t CmdAddMember = 96;
inline constexpr std::uint32_t CmdAddMemberRsv = 98;
inline constexpr std::uint32_t CmdExtendMemberLimitTm = 99;
inline constexpr std::uint32_t CmdUpdateMemberPswd = 100;
inline constexpr std::uint32_t CmdQueryMemberForRsv = 101;
inline constexpr std::uint32_t CmdGetMemberInfo = 102;
inline constexpr std::uint32_t CmdRsvToCash = 103;
inline constexpr std::uint32_t CmdGetMemberTypes = 104;
inline constexpr std::uint32_t CmdQueryMemberForPswd = 105;
inline constexpr std::uint32_t CmdQueryMemberForCash = 112;
inline constexpr std::uint32_t CmdGetAdvPayment = 114;
inline constexpr std::uint32_t CmdAddAdvPayment = 115;
// TCP 18020, agent to server.
inline constexpr std::uint32_t CmdLogoff = 128;
inline constexpr std::uint32_t CmdGetAutoCloseTm = 144;
