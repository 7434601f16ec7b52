// The parameters of every client PC, the 148-byte record the server keeps in its settings file
// and sends in reply to the agent's request for them. The client agent's own record begins
// with the same bytes.
//
// Texts are the GBK bytes of their NUL-terminated slots; a text longer than its slot less one
// byte is cut at a character boundary when it is encoded. Numbers are little-endian in the
// file and in network order on the wire.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace settings {

enum class ByteOrder { Little, Network };

struct ClientSetting {
    static constexpr std::size_t kSize = 148;

    std::string AdminPswdGbk;          // 0, 17: the administrator password of the client agent
    std::string ServerIPGbk;           // 17, 17: the server's address, dotted text
    std::string SharePathGbk;          // 34, 31: the archive share, \\machine\share
    std::string SharePswdGbk;          // 65, 17: its password
    std::int16_t DiskSpace = 10;       // 82: megabytes on the share
    std::int32_t AllowChangeMode = 1;  // 84: customers may change the use mode
    std::int16_t MaxModeChanges = 10;  // 88
    std::int16_t LogonPswd = 2;        // 90: 1 must be given, 2 may be empty
    std::int16_t Registration = 2;     // 92: 1 required, 2 not required
    std::int16_t LogonFailure = 1;     // 94: 1 temporary use, 2 stay locked
    std::int16_t ResponseTimeout = 3;  // 96: seconds
    std::int16_t Retries = 1;          // 98
    std::int16_t TimeUpAction = 3;     // 100: 1 nothing, 2 lock, 3 remind
    std::int16_t CheckoutAction = 1;   // 102: 1 close, 2 minimise, 3 restart, 4 nothing, 5 off
    std::int16_t MaxProcesses = 10;    // 104
    std::int32_t Stamp = 0;            // 108: time_t of the last change
    std::int32_t ShellForbidden = 0;   // 112
    std::string PubTitleGbk;           // 116, 32: the pub title shown on the client PCs

    // Every byte of the record, reserved ones zero.
    void Encode(unsigned char (&bytes)[kSize], ByteOrder order = ByteOrder::Little) const;
    static ClientSetting Decode(const unsigned char (&bytes)[kSize],
                                ByteOrder order = ByteOrder::Little);
};

// Little- or network-order numbers at an offset of a record.
void PutInt16(unsigned char* at, std::int16_t value, ByteOrder order = ByteOrder::Little);
void PutInt32(unsigned char* at, std::int32_t value, ByteOrder order = ByteOrder::Little);
std::int16_t GetInt16(const unsigned char* at, ByteOrder order = ByteOrder::Little);
std::int32_t GetInt32(const unsigned char* at, ByteOrder order = ByteOrder::Little);

}  // namespace settings
