#include "utility/ClientSetting.h"

#include <cstring>

#include "text/gbk.h"

using settings::GetInt32;
using settings::PutInt32;

void ClientSetting::Encode(unsigned char (&bytes)[kSize]) const {
    std::memset(bytes, 0, kSize);
    unsigned char head[settings::ClientSetting::kSize];
    settings::ClientSetting server = Server;
    server.AdminPswdGbk.clear();  // (3)
    server.Encode(head);
    std::memcpy(bytes, head, 108);
    PutInt32(bytes + 108, TakeServerParams);
    PutInt32(bytes + 112, FindPatch);
    text::WriteSlot(reinterpret_cast<char*>(bytes + 116), 63, PubTitleGbk);
    text::WriteSlot(reinterpret_cast<char*>(bytes + 179), 257, DesktopPictureGbk);
    PutInt32(bytes + 436, TakenStamp);
    PutInt32(bytes + 440, WriteUrl);
    text::WriteSlot(reinterpret_cast<char*>(bytes + 444), 32, WelcomePageGbk);
}

ClientSetting ClientSetting::Decode(const unsigned char (&bytes)[kSize]) {
    unsigned char head[settings::ClientSetting::kSize] = {};
    std::memcpy(head, bytes, 108);
    ClientSetting s;
    s.Server = settings::ClientSetting::Decode(head);
    s.Server.AdminPswdGbk.clear();  // (3)
    s.TakeServerParams = GetInt32(bytes + 108);
    s.FindPatch = GetInt32(bytes + 112);
    s.PubTitleGbk = text::ReadSlot(reinterpret_cast<const char*>(bytes + 116), 63);
    s.DesktopPictureGbk = text::ReadSlot(reinterpret_cast<const char*>(bytes + 179), 257);
    s.TakenStamp = GetInt32(bytes + 436);
    s.WriteUrl = GetInt32(bytes + 440);
    s.WelcomePageGbk = text::ReadSlot(reinterpret_cast<const char*>(bytes + 444), 32);
    return s;
}
