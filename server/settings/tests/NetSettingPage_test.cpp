// The network members page over real UDP on this test's own loopback addresses: the broadcast
// search, the join rule, the alive test through the running machine table, the column sort and
// a late answer after the sheet closed.
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include "CLimitTmMachineList.h"
#include "CSettingSheet.h"
#include "ContextServices.h"
#include "NetworkFixture.h"
#include "PaymentDialogs.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "profile/private_profile.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"
#include "ui_testing/scripted_modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;

class NetSettingPageTest : public NetworkFixture {
protected:
    std::vector<std::string> Rows(CListCtrl* list, int column) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i, column));
        return rows;
    }
    std::vector<int> Images(CListCtrl* list) {
        std::vector<int> images;
        for (int i = 0; i < list->GetItemCount(); ++i) {
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            list->GetItem(&item);
            images.push_back(item.iImage);
        }
        return images;
    }
    ui_testing::ScriptedModalDriver driver;
};

void SendMac(TestAgent& agent, const std::string& server, unsigned char last) {
    NetPacket mac(CmdMacReply);
    const unsigned char bytes[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
    mac.SetBytes(0, bytes, 6);
    agent.Send(server, mac);
}

TEST_F(NetSettingPageTest, FoundPcsJoinByTheRuleAndTheAliveTestGoesThroughTheRunningTable) {
    Start({{"1", 2}, {"5", 3}});
    TestAgent broadcast(LoopbackAddress(255));
    TestAgent newcomer(LoopbackAddress(4));
    TestAgent clash(LoopbackAddress(5));
    ASSERT_TRUE(broadcast.Bound() && newcomer.Bound() && clash.Bound());
    CMemberDotRule dotRule(folder.CfgPath());
    CRsvLargressList largress(folder.CfgPath());
    CLimitTmMachineList limitTm(folder.CfgPath());
    SettingsFrame services{[] {}, [] {}, dotRule, largress, limitTm, manager.get(), receiver.get()};
    CSettingSheet sheet(*context, services);
    std::vector<std::string> found, ids, sortedIds;
    std::vector<int> icons;
    bool refreshDisabled = false, queried = false;
    int changeDialogs = 0;
    driver.OnNextDialog([&](DialogScript& s) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        DialogScript page(*sheet.GetActivePage());
        auto* foundList = static_cast<CListCtrl*>(page.Control(IDC_FOUND_LIST));
        auto* managed = static_cast<CListCtrl*>(page.Control(IDC_MANAGED_LIST));
        page.Click(IDC_REFRESH);
        refreshDisabled = !page.IsEnabled(IDC_REFRESH);
        queried = !broadcast.Collect(2000).empty();
        SendMac(Agent("1"), Server(), 1);  // managed already: not found
        SendMac(newcomer, Server(), 4);
        SendMac(clash, Server(), 5);
        SendMac(broadcast, Server(), 0xFF);
        ASSERT_TRUE(s.WaitUntil([&] { return foundList->GetItemCount() == 3; }));
        found = Rows(foundList, 0);
        for (int i = 0; i < 3; ++i) foundList->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        driver.OnNextDialog([&](DialogScript& d) {
            ++changeDialogs;
            d.Retype(IDC_NEW_MACHINE_ID, "7");
            d.Click(IDOK);
        });
        page.Click(IDC_JOIN);
        ids = Rows(managed, 0);
        page.Click(IDC_TEST_CONNECTION);
        for (const char* id : {"1", "5"}) {
            const auto got = Agent(id).Collect(2000);
            ASSERT_FALSE(got.empty()) << id;
            EXPECT_EQ(got.back().Packet().Cmd(), CmdPing);
            Agent(id).Send(Server(), NetPacket(CmdPingAck));
        }
        ASSERT_TRUE(s.WaitUntil([&] {
            const auto now = Images(managed);
            return std::count(now.begin(), now.end(), 2) == 2;
        }));
        icons = Images(managed);
        EXPECT_TRUE(newcomer.Collect(300).empty()) << "the running table does not know 4 yet";
        managed->onColumnClick(0);
        sortedIds = Rows(managed, 0);
        sheet.Dialog()->resize(900, 520);
        ui::SaveWindowPng(sheet.Dialog(), "net-page.png");
        s.Click(IDOK);
    });
    sheet.DoModal();
    EXPECT_TRUE(refreshDisabled);
    EXPECT_TRUE(queried) << "the MAC query went to the broadcast address";
    EXPECT_EQ(found, (std::vector<std::string>{LoopbackAddress(4), LoopbackAddress(5),
                                               LoopbackAddress(255)}));
    EXPECT_EQ(changeDialogs, 1);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "5", "4", "7"})) << ".255 is skipped";
    EXPECT_EQ(icons, (std::vector<int>{2, 2, 3, 3}));
    EXPECT_EQ(sortedIds, (std::vector<std::string>{"1", "4", "5", "7"}));
    EXPECT_EQ(sheet.m_MachinesChanged, 1);
    const std::string cfg = folder.CfgPath();
    EXPECT_EQ(GetPrivateProfileInt("IPAddr", "Num", 0, cfg.c_str()), 4);
    std::vector<std::string> stored;
    for (int i = 0; i < 4; ++i) {
        unsigned char record[MachineItem::kSize];
        ASSERT_TRUE(GetPrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), record,
                                            sizeof record, cfg.c_str()));
        const MachineItem item = MachineItem::Decode(record);
        stored.push_back(item.machineID + "@" + item.ipAddr + "/" + MacText(item.mac));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"1@" + LoopbackAddress(2) + "/00-00-00-00-00-00",
                                                "5@" + LoopbackAddress(3) + "/00-00-00-00-00-00",
                                                "4@" + LoopbackAddress(4) + "/00-1A-2B-3C-4D-04",
                                                "7@" + LoopbackAddress(5) + "/00-1A-2B-3C-4D-05"}))
        << "the file keeps the collection's order";
    EXPECT_EQ(GetPrivateProfileString("GASoft", "IPAddr", "", 17, cfg.c_str()), "0.0.0.0");

    EXPECT_EQ(receiver->AnswerWindow(), nullptr) << "the page withdrew itself";
    Agent("1").Send(Server(), NetPacket(CmdPingAck));
    Settle();  // a late answer reaches no window
}

TEST_F(NetSettingPageTest, HandEditsAreCheckedAgainstTheOtherMachines) {
    Start({{"1", 2}, {"2", 3}});
    CMemberDotRule dotRule(folder.CfgPath());
    CRsvLargressList largress(folder.CfgPath());
    CLimitTmMachineList limitTm(folder.CfgPath());
    CSettingSheet sheet(*context, {[] {}, [] {}, dotRule, largress, limitTm});
    ui::SetProgramTitle("Nestiva4 服务版");
    std::vector<std::string> boxes;
    driver.OnNextDialog([&](DialogScript& s) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        DialogScript page(*sheet.GetActivePage());
        auto* managed = static_cast<CListCtrl*>(page.Control(IDC_MANAGED_LIST));
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_CHANGE_MACHINE);
        driver.OnNextDialog([&](DialogScript& d) {
            EXPECT_EQ(d.Text(IDC_MEMBER_ID), "1") << "the last part of 192.168.0.1";
            d.Retype(IDC_MEMBER_ID, "2");
            d.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_ADD_BY_HAND);
        managed->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        driver.OnNextDialog([&](DialogScript& d) {
            d.Retype(IDC_MEMBER_IP, LoopbackAddress(2));
            d.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_CHANGE_MACHINE);
        driver.AnswerMessageBox(IDNO);
        page.Click(IDC_DELETE_MACHINES);
        EXPECT_EQ(managed->GetItemCount(), 2);
        driver.AnswerMessageBox(IDYES);
        page.Click(IDC_DELETE_MACHINES);
        EXPECT_EQ(managed->GetItemCount(), 1);
        s.Click(IDCANCEL);
    });
    sheet.DoModal();
    for (const auto& box : driver.MessageBoxes())
        boxes.push_back((box.caption == "Nestiva4 服务版" ? "" : box.caption) + ":" + box.text);
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         ":请先选择修改的项目！",
                         ":“机器编号”已经存在！",
                         ":“IP地址”已经存在！",
                         "警告:真的删除吗？",
                         "警告:真的删除吗？",
                     }));
    EXPECT_EQ(sheet.m_MachinesChanged, 1) << "a delete marks even when Cancel follows";
    EXPECT_EQ(GetPrivateProfileInt("IPAddr", "Num", 0, folder.CfgPath().c_str()), 2);
}

}  // namespace
