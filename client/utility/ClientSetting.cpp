#include "utility/ClientSetting.h"

#include <algorithm>

#include "common_settings/RecordBytes.h"
#include "text/encoding_error.h"
#include "text/gbk.h"

namespace {

// A text without a GBK form is stored empty, so the rest of the record still is.
void Text(settings::RecordWriter& w, std::size_t offset, std::size_t size,
          const std::string& utf8) {
    try {
        w.Text(offset, size, utf8);
    } catch (const text::EncodingError&) {
        w.Text(offset, size, "");
    }
}

}  // namespace

ClientSetting::Bytes ClientSetting::Encode() const {
    settings::ClientSetting server = Server;
    server.AdminPswd.clear();  // (3)
    server.PubTitle.clear();   // the agent's title has its own, longer slot at 116
    for (std::string* text : {&server.ServerIPAddr, &server.ArchivePath, &server.ArchivePswd})
        if (!text::TryGbkFromUtf8(*text)) text->clear();
    const settings::ClientSetting::Bytes head = server.Encode();
    Bytes bytes{};
    std::copy_n(head.begin(), 108, bytes.begin());
    settings::RecordWriter w(bytes);
    w.Int32(108, TakeServerParams);
    w.Int32(112, FindPatch);
    Text(w, 116, 63, PubTitle);
    Text(w, 179, 257, DesktopPicture);
    w.Int32(436, TakenStamp);
    w.Int32(440, WriteUrl);
    Text(w, 444, 32, WelcomePage);
    return bytes;
}

std::optional<ClientSetting> ClientSetting::Decode(const Bytes& bytes) {
    settings::ClientSetting::Bytes head{};
    std::copy_n(bytes.begin(), 108, head.begin());
    const auto server = settings::ClientSetting::Decode(head);
    const settings::RecordReader r(bytes);
    const auto pubTitle = r.Text(116, 63);
    const auto picture = r.Text(179, 257);
    const auto welcome = r.Text(444, 32);
    if (!server || !pubTitle || !picture || !welcome) return std::nullopt;
    ClientSetting s;
    s.Server = *server;
    s.Server.AdminPswd.clear();  // (3)
    s.Server.ChangeTime = 0;
    s.Server.ForbidShell = 0;
    s.Server.PubTitle.clear();
    s.TakeServerParams = r.Int32(108);
    s.FindPatch = r.Int32(112);
    s.PubTitle = *pubTitle;
    s.DesktopPicture = *picture;
    s.TakenStamp = r.Int32(436);
    s.WriteUrl = r.Int32(440);
    s.WelcomePage = *welcome;
    return s;
}
