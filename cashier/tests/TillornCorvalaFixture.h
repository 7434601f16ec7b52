// The cashier's frame in this process against the real Corvala as a process on a loopback
// address of the test, the cashier's own address outside the machine table.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>

#include <filesystem>

#include "AccountDialogs.h"
#include "CMainFrame.h"
#include "CTillornApp.h"
#include "CTillornView.h"
#include "DeskConfig.h"
#include "ServerRequest.h"
#include "SmallDialogs.h"
#include "base_testing/wait_until.h"
#include "clock/clock.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_controls/ColorStatic.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/RegistryKeys.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "desk/CCashCalcDlg.h"
#include "desk/TimerKindButtons.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "shell/recording_sound_player.h"
#include "shell/sound_player.h"
#include "text/money.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui/status_bar.h"
#include "ui_testing/ui_test.h"

namespace cashier_testing {

using process_testing::LoopbackAddress;
using ui_testing::DialogScript;
using Lines = std::vector<std::string>;

// Host numbers for LoopbackAddress. Of these only kPc is entered in the machine table handed to
// Corvala below.
constexpr int kServer = 1, kPc = 10, kCashier = 20, kStranger = 21;
// Money units in a yuan: 10 * kYuan is 100000, shown as 10.00.
constexpr long long kYuan = 10000;

// SetUp leaves Corvala running but makes no frame: a test calls Open first and then Release, which
// works through the frame's menu command. Query, Result and OpenDirectly skip the dialogs and talk
// to the server themselves; they need the server address to be set, since an empty one makes
// SendServerRequest return -1.
class TillornWithCorvala : public ui_testing::UiTest {
protected:
    void SetUp() override {
        ui::SetProgramTitle(kTillornTitle);
        shell::SetSoundPlayer(sounds);
        ServerSettingRecord setting;
        // The password that Release types unless a test gives another.
        setting.AdminPswd = "boss";
        setting.PubTitle = "星河网吧";
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        batch.WriteString("ServerSetting", "ChangeFactPay", "1");
        // Committed before Corvala starts, so the settings are in its file from its first moment.
        ASSERT_TRUE(batch.Commit(corvala.Folder().CfgPath().c_str(), true));
        corvala.Program().messageLog = corvala.Folder().PathOf("server.log");
        // If the start fails, the server's own message log becomes the text of the failure.
        ASSERT_TRUE(corvala.Start()) << corvala.Folder().Take("server.log");
        Leave(kCashier);
    }
    void TearDown() override {
        // The frame goes first, while the sound player and the addresses it may use are still in
        // place.
        frame.reset();
        shell::SetSoundPlayer(nullptr);
        g_strServerIPAddr.clear();
        g_strCashierAddress.clear();
    }

    // The cashier's requests leave from this address of the test.
    void Leave(int host) {
        // The file and the variable are kept equal: direct requests go by the variable, and
        // whoever reads install.cfg finds the same address.
        WritePrivateProfileString("Install", "CashierAddress", LoopbackAddress(host).c_str(),
                                  folder.PathOf("install.cfg").c_str());
        g_strCashierAddress = LoopbackAddress(host);
    }
    void Open() {
        frame = std::make_unique<CMainFrame>(folder.Path());
        // A failed ASSERT in a helper leaves only the helper; the test that called Open goes on.
        ASSERT_EQ(frame->OnCreate(), 0);
    }
    // Released as the administrator does it, through the address and password dialogs.
    void Release(const std::string& password = "boss") {
        // The scripts and the answer are queued before the command, because ExecuteCommand runs
        // the dialogs itself and returns only when they are done. They are used up in the order
        // given: address, then password.
        driver.OnNextDialog([](DialogScript& s) {
            s.Retype(IDC_IP_ADDRESS, LoopbackAddress(kServer));
            s.Click(IDOK);
        });
        driver.OnNextDialog([password](DialogScript& s) {
            s.Type(IDC_PSWD, password);
            s.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(ID_SERVER_ADDRESS);
    }
    Lines Boxes() {
        Lines texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.caption + "|" + box.text);
        return texts;
    }
    requestbody::QueryUserReply Query(const std::string& number) {
        NetPacket request(CmdQueryUser), reply;
        request.Put(requestbody::QueryUser{number, 7, 0.0});
        EXPECT_EQ(SendServerRequest(CmdQueryUser, &request, &reply), 0) << number;
        return reply.Get<requestbody::QueryUserReply>();
    }
    // Gives the server's result code, or -1 when the exchange itself failed, whatever the error
    // was.
    std::int16_t Result(std::uint32_t command, const NetPacket& request) {
        NetPacket reply;
        if (SendServerRequest(command, &request, &reply) != 0) return -1;
        return reply.Get<requestbody::ResultReply>().Result;
    }
    // Opens an account without the dialog. The cash is in money units, so 5 yuan is 5 * kYuan =
    // 50000.
    std::int16_t OpenDirectly(const std::string& number, const std::string& type, std::int16_t kind,
                              long long cash) {
        requestbody::OpenAccount open;
        open.CardKind = kind;
        open.UserID = number;
        open.UserType = type;
        open.AdvCash = Money::FromUnits(cash);
        open.UseMode = 2;
        open.TimerType = 2;
        NetPacket request(CmdOpenAccount);
        request.Put(open);
        return Result(CmdOpenAccount, request);
    }
    // UserType, the timer type (the row's low byte), Timer, AdvPaymentCash, UseMode.
    Lines Account(const std::string& number) {
        // Read from Corvala's database, so it shows what was stored and not what a reply claimed.
        auto rows = corvala.Folder().Query(
            "Control.mdb",
            "SELECT UserType, TimerType, Timer, AdvPaymentCash, UseMode FROM "
            "CurTab_UserProp WHERE UserID='" +
                number + "'");
        // No such account gives an empty list; rows[0] below needs at least one row.
        if (rows.empty()) return {};
        // A stored 258, which is 0x0102, becomes "2".
        rows[0][1] = std::to_string(std::stoi(rows[0][1]) & 0xFF);
        return rows[0];
    }
    int Rows() { return frame->View().GetListCtrl().GetItemCount(); }
    Lines Row(int row) {
        Lines texts;
        for (int column = 0; column < 5; ++column)
            texts.push_back(frame->View().GetListCtrl().GetItemText(row, column));
        return texts;
    }

    // Declared first, so the time is already fixed while the folder and Corvala are built and
    // stays fixed until they are gone.
    timekeeping::ClockGuard clock{1773451800};  // 2026-03-14 09:30 in Shanghai
    process_testing::InstalledFolder folder;    // the cashier's PC
    process_testing::CorvalaProcess corvala{LoopbackAddress(kServer),
                                            {{"1", LoopbackAddress(kPc)}}};
    std::shared_ptr<shell::RecordingSoundPlayer> sounds =
        std::make_shared<shell::RecordingSoundPlayer>();
    // Null until Open; TearDown resets it while the server is still running.
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace cashier_testing
