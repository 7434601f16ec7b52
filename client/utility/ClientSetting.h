// The client agent's 476-byte record of its parameters, stored in nestiva.cfg [Config]
// ClientSetting.
//
// (1) Bytes 17-107 have the layout of the server's record and are described by it.
// (2) From byte 108 the agent's meanings differ from the server's: 108 and 112 are the agent's
//     own switches, and the pub title at 116 has 63 bytes here. The rest exists only on the
//     client.
// (3) Bytes 0-16, the administrator password's slot of the server's record, are always stored
//     empty: the agent keeps the password only in its encrypted form.
// Texts are UTF-8 here and GBK in the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common_settings/ClientSetting.h"

struct ClientSetting {
    static constexpr std::size_t kSize = 476;
    using Bytes = std::array<unsigned char, kSize>;

    // Bytes 0-107 (1); its fields from 108 on are not the agent's.
    settings::ClientSetting Server;
    std::int32_t TakeServerParams = 1;    // 108: take the server's parameters at start
    std::int32_t FindPatch = 0;           // 112: look for the newest patch
    std::string PubTitle;                 // 116, 63: shown as the cafe's name
    std::string DesktopPicture;           // 179, 257: tiled behind the shortcut list
    std::int32_t TakenStamp = 0;          // 436: stamp of the last taken server parameters
    std::int32_t WriteUrl = 0;            // 440: record visited addresses, forbid the shell
    std::string WelcomePage = "welcome";  // 444, 32

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        settings::ClientSetting::SharedFields(r.Server, walk);  // bytes 0-16 stay empty (3)
        walk.Int32(r.TakeServerParams, 108);
        walk.Int32(r.FindPatch, 112);
        walk.Text(r.PubTitle, 116, 63);
        walk.Text(r.DesktopPicture, 179, 257);
        walk.Int32(r.TakenStamp, 436);
        walk.Int32(r.WriteUrl, 440);
        walk.Text(r.WelcomePage, 444, 32);
    }

    // Texts without a GBK form are written empty; texts are cut to their slots.
    Bytes Encode() const;
    // No value when a text slot does not hold GBK text: the record is damaged.
    static std::optional<ClientSetting> Decode(const Bytes& bytes);
};
