// ClientSetting: the 148-byte record of the client-PC parameters. The server keeps it in
// corvala.cfg [ClientSetting] ClientSetting (Intel order) and sends it as the reply body of the
// client agent's request for its parameters (16- and 32-bit numbers in network order); the
// client agent keeps it as the first 148 bytes of its own record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common_fields/RecordFields.h"

namespace settings {

struct ClientSetting {
    static constexpr std::size_t kSize = 148;
    using Bytes = std::array<unsigned char, kSize>;

    std::string AdminPswd;                // 0, char[17]: administrator password of the client agent
    std::string ServerIPAddr;             // 17, char[17]: the server's address, dotted text
    std::string ArchivePath;              // 34, char[31]: archive share \\machine\share
    std::string ArchivePswd;              // 65, char[17]: password of that share
    std::int16_t ArchiveDiskSize = 10;    // 82: megabytes allotted on the share (1-20)
    std::int32_t AllowChangeUseMode = 1;  // 84: client PCs may change the use mode
    std::int16_t MaxUseModeChanges = 10;  // 88
    std::int16_t LogonPswdRule = 2;       // 90: 1 must be entered, 2 may be empty
    std::int16_t RegisterRule = 2;        // 92: 1 required, 2 not required
    std::int16_t LogonFailAction = 1;     // 94: 1 temporary use, 2 stay locked
    std::int16_t ResponseTimeOut = 3;     // 96: seconds (1-5)
    std::int16_t RetryCount = 1;          // 98: (1-5)
    std::int16_t TimeUpAction = 3;        // 100: 1 nothing, 2 lock, 3 remind
    std::int16_t CheckOutAction = 1;      // 102: 1 close programs .. 5 shut down
    std::int16_t MaxProcessNum = 10;      // 104: (1-100)
    std::int32_t ChangeTime = 0;          // 108: time_t of the last change of the parameters
    std::int32_t ForbidShell = 0;         // 112: the desktop shell is forbidden
    std::string PubTitle;                 // 116, char[32]: pub title shown on the client PCs

    // The defaults: the change time is the moment of the load, the pub title the installation's.
    static ClientSetting Defaults(std::int32_t changeTime, const std::string& pubTitle);

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.AdminPswd, 0, 17);
        SharedFields(r, walk);
        walk.Int32(r.ChangeTime, 108);
        walk.Int32(r.ForbidShell, 112);
        walk.Text(r.PubTitle, 116, 32);
    }
    // Bytes 17-107, which the client agent's own record shares.
    template <class Self, class Walk>
    static void SharedFields(Self& r, Walk& walk) {
        walk.Text(r.ServerIPAddr, 17, 17);
        walk.Text(r.ArchivePath, 34, 31);
        walk.Text(r.ArchivePswd, 65, 17);
        walk.Int16(r.ArchiveDiskSize, 82);
        walk.Int32(r.AllowChangeUseMode, 84);
        walk.Int16(r.MaxUseModeChanges, 88);
        walk.Int16(r.LogonPswdRule, 90);
        walk.Int16(r.RegisterRule, 92);
        walk.Int16(r.LogonFailAction, 94);
        walk.Int16(r.ResponseTimeOut, 96);
        walk.Int16(r.RetryCount, 98);
        walk.Int16(r.TimeUpAction, 100);
        walk.Int16(r.CheckOutAction, 102);
        walk.Int16(r.MaxProcessNum, 104);
    }

    // Throws text::EncodingError when a text has no GBK form; texts are cut to their slots.
    Bytes Encode(fields::ByteOrder order = fields::ByteOrder::Intel) const {
        return fields::Encode(*this, order);
    }
    // No value when a text slot does not hold GBK text.
    static std::optional<ClientSetting> Decode(const Bytes& bytes,
                                               fields::ByteOrder order = fields::ByteOrder::Intel) {
        return fields::TryRead<ClientSetting>(bytes, order);
    }

    friend bool operator==(const ClientSetting&, const ClientSetting&) = default;
};

}  // namespace settings
