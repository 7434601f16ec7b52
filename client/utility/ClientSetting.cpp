#include "utility/ClientSetting.h"

#include "text/gbk.h"

namespace {

// A text without a GBK form is stored empty, so the rest of the record still is.
void KeepGbk(std::string& utf8) {
    if (!text::TryGbkFromUtf8(utf8)) utf8.clear();
}

}  // namespace

ClientSetting::Bytes ClientSetting::Encode() const {
    ClientSetting kept = *this;
    for (std::string* text :
         {&kept.Server.ServerIPAddr, &kept.Server.ArchivePath, &kept.Server.ArchivePswd,
          &kept.PubTitle, &kept.DesktopPicture, &kept.WelcomePage})
        KeepGbk(*text);
    return fields::Encode(kept);
}

std::optional<ClientSetting> ClientSetting::Decode(const Bytes& bytes) {
    return fields::TryRead<ClientSetting>(bytes);
}
