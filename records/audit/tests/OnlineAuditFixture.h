// Ledgrane's frame on an installed program folder with the chain's upload server beside it: a
// real pure-ftpd on loopback whose account the installation's settings name, the online
// audit's sheet run through the scripted modal driver.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CRtDataSheet.h"
#include "LedgraneFixture.h"
#include "common_upload/FileSetting.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"
#include "text/gbk.h"
#include "ui/list_ctrl.h"

namespace ledgrane_testing {

using Texts = std::vector<std::string>;
using ui_testing::DialogScript;

// The window timers and the import's pause 1000 times faster: a minute is 60 ms.
inline const bool kFastClock = (setenv("NESTIVA_CLOCK", "2026-03-14 09:30:00@1000", 1), true);

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class OnlineAudit : public LedgraneProgram {
protected:
    void SetUp() override {
        ASSERT_TRUE(kFastClock);
        LedgraneProgram::SetUp();
        server.Start(10);
        const std::string install = folder.PathOf("install.cfg");
        const std::string host = server.Address() + ":" + std::to_string(server.Port());
        WritePrivateProfileString("Install", "UploadHost", host.c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadUser", server.User().c_str(), install.c_str());
        ASSERT_TRUE(WriteUploadPassword(folder.CfgPath(), server.Password()));
    }
    void TearDown() override {
        LedgraneProgram::TearDown();
        server.Stop();
    }

    // A file on the upload server under its name (GBK bytes on disk, as a cafe put it).
    std::string OnServer(const std::string& name) const {
        return (std::filesystem::path(server.Home()) / text::GbkFromUtf8(name)).string();
    }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(OnServer(name), std::ios::binary) << bytes;
    }
    bool Held(const std::string& name) const { return std::filesystem::exists(OnServer(name)); }

    // The sheet opened from the frame's command on the page, the script run inside it.
    void RunSheet(SHORT page,
                  const std::function<void(ui_testing::DialogScript&, CRtDataSheet&)>& script) {
        driver.OnNextDialog([&](ui_testing::DialogScript& s) {
            auto& sheet = dynamic_cast<CRtDataSheet&>(s.Dialog());
            script(s, sheet);
        });
        Frame().OnOnlineAudit(page);
    }

    // Captions and texts of the boxes shown, in order.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.caption + ":" + box.text);
        return texts;
    }

    static std::vector<std::string> ListRows(const CListCtrl& list) {
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::string line;
            for (int column = 0; column < std::max(list.GetColumnCount(), 1); ++column)
                line += (column ? "|" : "") + list.GetItemText(row, column);
            rows.push_back(line);
        }
        return rows;
    }

    FtpServer server;
};

}  // namespace ledgrane_testing
