// The running server's desk services: the registration report to the monitor (code 48 with its
// 152-byte body) and the identity request to a client PC, through the client manager.
#include <gtest/gtest.h>
#include <QDialog>

#include "CFrameDeskServices.h"
#include "CUserListModel.h"
#include "DeskFixture.h"
#include "FrameServices.h"
#include "RegisterDialogs.h"
#include "common_members/CMemberDotRule.h"
#include "text/gbk.h"

namespace {

using ui_testing::DialogScript;

class RecordingClientManager : public ClientManagerService {
public:
    struct Sent {
        std::int32_t command;
        std::string address;
        std::string body;
    };
    void RefreshMachine(const std::string&) override {}
    void SendCommand(std::int32_t command, const std::string& ipAddr, const void* body,
                     std::size_t size) override {
        sent.push_back({command, ipAddr, std::string(static_cast<const char*>(body), size)});
    }
    void NotifyVeddrin(const std::string&) override {}
    void SendShortMsg(const std::string&, const std::string&) override {}
    void OnUseMode(const std::string&, std::int16_t) override {}
    void OnLockMachine(const std::string&) override {}
    void OnUpdateUserOfMachine(const std::string&, const std::string&) override {}
    void OnToRegister(const std::string& machineID) override { toRegister.push_back(machineID); }

    std::vector<Sent> sent;
    std::vector<std::string> toRegister;
};

class FrameDeskServices : public DeskFixture {
protected:
    CUserListModel model;
    RecordingClientManager clientManager;
};

TEST_F(FrameDeskServices, TheMonitorGetsTheRegistrationOfTheUserOnTheMachine) {
    CMemberDotRule dotRule(context.GetCfgPath());
    CFrameDeskServices desk(context, model, dotRule, &clientManager);
    OpenNormal("800", MinutesAgo(5), 0);
    PlaceOnMachine("800", "A08");
    User("800").UpdateRegisterInfo("800", "李四", "11", "110101199001011234", "某公司", "中国", "",
                                   2, context.ConnControl.get());
    desk.SendRegisterInfoToGASoft("A08");
    EXPECT_TRUE(clientManager.sent.empty());  // no monitor address set
    context.GASoftIPAddr = "127.0.0.9";
    desk.SendRegisterInfoToGASoft("A08");
    desk.SendRegisterInfoToGASoft("B99");  // not in the machine table
    ASSERT_EQ(clientManager.sent.size(), 1u);
    const auto& sent = clientManager.sent[0];
    EXPECT_EQ(sent.command, 48);
    EXPECT_EQ(sent.address, "127.0.0.9");
    ASSERT_EQ(sent.body.size(), 152u);
    // 127.0.0.2 as a number with the first octet high, least significant byte first.
    EXPECT_EQ(sent.body.substr(0, 4), std::string("\x02\x00\x00\x7F", 4));
    EXPECT_EQ(text::ReadSlot(sent.body.data() + 4, 11), "800");
    EXPECT_EQ(text::ReadSlot(sent.body.data() + 15, 3), "11");
    EXPECT_EQ(text::ReadSlot(sent.body.data() + 18, 19), "110101199001011234");
    EXPECT_EQ(text::ReadSlot(sent.body.data() + 37, 31), text::GbkFromUtf8("李四"));
    EXPECT_EQ(text::ReadSlot(sent.body.data() + 68, 31), text::GbkFromUtf8("某公司"));
    EXPECT_EQ(text::ReadSlot(sent.body.data() + 99, 21), text::GbkFromUtf8("中国"));

    // Waiting for verification: the monitor hears nothing, as from the user events.
    OpenNormal("801", MinutesAgo(5), 0);
    PlaceOnMachine("801", "A09");
    User("801").UpdateRegisterInfo("801", "王五", "11", "110101199001015678", "", "中国", "", 3,
                                   context.ConnControl.get());
    desk.SendRegisterInfoToGASoft("A09");
    EXPECT_EQ(clientManager.sent.size(), 1u);
}

TEST_F(FrameDeskServices, AskingTheCustomerSendsTheRequestOnlyToAKnownMachine) {
    CMemberDotRule dotRule(context.GetCfgPath());
    CFrameDeskServices desk(context, model, dotRule, &clientManager);
    OpenNormal("810", MinutesAgo(5), 0);
    OpenNormal("820", MinutesAgo(5), 0);
    PlaceOnMachine("810", "A10");
    User("820").PutMachineID("Z99");
    for (const char* id : {"810", "820"}) {
        CRegisterInfoDlg dialog(context, desk, id);
        driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([&](DialogScript& script) { script.Click(IDC_REG_CUSTOMER_FILL); });
        EXPECT_EQ(dialog.DoModal(), IDOK) << id;
        EXPECT_EQ(driver.MessageBoxes().back().text, "命令已经发出！") << id;
    }
    EXPECT_EQ(clientManager.toRegister, std::vector<std::string>{"A10"});
}

}  // namespace
