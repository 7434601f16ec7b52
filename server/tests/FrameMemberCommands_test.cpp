// The frame's own member commands through the real frame, offscreen: the member record and the
// member password after the member number, by menu command and by key, and the lost card with
// its transfer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>

#include "CMainFrame.h"
#include "CMemberCardLostDlg.h"
#include "CMemberInfoDlg.h"
#include "CMemberPswdDlg.h"
#include "DeskAccounts.h"
#include "MemberRsvDlgs.h"
#include "UserListFixture.h"
#include "common_controls/ColorStatic.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"
#include "ui_testing/ui_test.h"

namespace {

using Texts = std::vector<std::string>;
using ui_testing::DialogScript;

class FrameMembers : public ui_testing::UiTest {
protected:
    FrameMembers() : clock(LocalTime(2026, 3, 14, 9, 30)) {
        ui::SetProgramTitle("Nestiva4 服务版");
        frame = std::make_unique<CMainFrame>(folder.Path(), FrameServices{});
        EXPECT_EQ(frame->OnCreate(), 0);
        // A running duty: the duty check posted at the start reminds of nothing.
        frame->Context().CurDuty.PutDutyName("早班");
        frame->Context().CurDuty.PutPrincipal("张三");
        AddMemberRecord(frame->Context(), "601", "会员", 12.5, 7);
    }
    ~FrameMembers() override { frame->SendMessage(WM_CLOSESERVER); }
    void Number(const std::string& number) {
        driver.OnNextDialog([number](DialogScript& script) {
            script.Type(IDC_MEMBER_ID, number);
            script.Click(IDOK);
        });
    }
    bool PressAlt(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::AltModifier);
        return frame->TranslateAccelerator(&event) != FALSE;
    }
    // The record dialog's rows as "label|value", closed by the given action.
    void ReadRecord(Texts& rows, std::string& title,
                    const std::function<void(DialogScript&)>& close) {
        driver.OnNextDialog([&rows, &title, close](DialogScript& script) {
            auto* list = static_cast<CListCtrl*>(script.Control(IDC_MINFO_LIST));
            for (int i = 0; i < list->GetItemCount(); ++i)
                rows.push_back(list->GetItemText(i, 0) + "|" + list->GetItemText(i, 1));
            title = script.Text(IDC_MINFO_TITLE);
            close(script);
        });
    }

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(FrameMembers, RecordAfterNumberClosesByEscapeOrCloseBox) {
    const Texts expected = {"会员编号：|601",
                            "会员类型：|会员",
                            "开户时间：|2026/03/04 09:30",
                            "开户网吧：|" + frame->Context().ServerSetting.PubTitle,
                            "    金额：|￥12.50",
                            "    姓名：|顾客601",
                            "证件类型：|身份证",
                            "证件编号：|110101199001011234",
                            "单位名称：|",
                            "  国家名：|中国",
                            "详细描述：|",
                            "    备注：|",
                            "    积点：|7"};
    const std::function<void(DialogScript&)> closes[] = {
        [](DialogScript& script) { script.PressKey(IDC_MINFO_LIST, Qt::Key_Escape); },
        [](DialogScript& script) { script.Dialog().Dialog()->close(); },
    };
    int run = 0;
    for (const auto& close : closes) {
        SCOPED_TRACE(run);
        driver.Clear();
        Number("601");
        Texts rows;
        std::string title;
        ReadRecord(rows, title, close);
        // The menu command, then its key.
        if (run++ == 0) {
            EXPECT_TRUE(frame->ExecuteCommand(32795));
        } else {
            EXPECT_TRUE(PressAlt(Qt::Key_7));
        }
        EXPECT_EQ(driver.Dialogs(), (Texts{"会员编号", "查看会员资料"}));
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(title, "601会员资料");
        EXPECT_TRUE(driver.MessageBoxes().empty());
    }
    // Cancelled at the number, nothing more opens.
    driver.Clear();
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDCANCEL); });
    frame->ExecuteCommand(32795);
    EXPECT_EQ(driver.Dialogs(), Texts{"会员编号"});
}

TEST_F(FrameMembers, RecordBannerAndMissingRecordOrPoints) {
    CServerContext& context = frame->Context();
    // A member without its points row, and a number that is no member.
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add("602", "会员", "无积点", "11", "", "", "中国", "", "", timekeeping::NowDate(), Yuan(1),
             "", "", context.ConnMember.get());
    for (const char* number : {"602", "699"}) {
        SCOPED_TRACE(number);
        CMemberInfoDlg dialog(context, number);
        Texts rows;
        std::string title;
        COLORREF text = 0, background = 0;
        int height = 0, weight = 0;
        ReadRecord(rows, title, [&](DialogScript& script) {
            auto* banner = static_cast<CColorStatic*>(script.Control(IDC_MINFO_TITLE));
            text = banner->GetTextColor();
            background = banner->GetBkColor();
            height = banner->GetFontDescription().lfHeight;
            weight = banner->GetFontDescription().lfWeight;
            script.Click(IDOK);
        });
        dialog.DoModal();
        EXPECT_EQ(title, std::string(number) + "会员资料");
        EXPECT_EQ(text, RGB(255, 255, 255));
        EXPECT_EQ(background, RGB(120, 120, 120));
        EXPECT_EQ(height, -16);
        EXPECT_EQ(weight, 700);
        if (std::string(number) == "602") {
            ASSERT_EQ(rows.size(), 13u);
            EXPECT_EQ(rows.back(), "    积点：|0");
        } else {
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST_F(FrameMembers, PasswordAfterNumberAndLostCardMoves) {
    CServerContext& context = frame->Context();
    Number("601");
    driver.OnNextDialog([](DialogScript& script) {
        for (const char* entry : {"pw", "neu", "neu"}) {
            script.Type(IDC_MPSWD_EDIT, entry);
            script.Click(IDOK);
        }
    });
    driver.AnswerMessageBox(IDOK);
    EXPECT_TRUE(PressAlt(Qt::Key_5));
    EXPECT_EQ(driver.Dialogs(), (Texts{"会员编号", "更改会员口令"}));
    EXPECT_EQ(driver.MessageBoxes().back().text, "更改会员口令成功!");
    EXPECT_EQ(CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                  .GetPswd("601", context.ConnMember.get())
                  .utf8(),
              "neu");

    driver.Clear();
    driver.OnNextDialog([](DialogScript& script) {
        script.Type(IDC_LOST_OLD_ID, "601");
        script.Type(IDC_LOST_NEW_ID, "777");
        script.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    EXPECT_TRUE(frame->ExecuteCommand(ID_MEMBER_CARD_LOST));
    EXPECT_EQ(driver.Dialogs(), Texts{"会员卡挂失"});
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "成功！");
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT MemberID, RemainMoney, Pswd FROM MemTab_Member"),
              (std::vector<Texts>{{"777", "125000", "neu"}}));
}

// The one-card rules forbid member requests from the keyboard: the opening and the password
// command are off, by menu and by key.
class FrameMembersKeyless : public ui_testing::UiTest {
protected:
    FrameMembersKeyless() {
        folder.UseGCardDouble();
        folder.SetGCardDouble("AllowNewByKey", "0");
    }
    ~FrameMembersKeyless() override { ::unsetenv("NESTIVA_GCARD_DOUBLE"); }
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{LocalTime(2026, 3, 14, 9, 30)};
};

TEST_F(FrameMembersKeyless, TheOpeningAndPasswordCommandsFollowTheOneCardRules) {
    CMainFrame frame(folder.Path());
    ASSERT_EQ(frame.OnCreate(), 0);
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    EXPECT_FALSE(frame.IsCommandEnabled(32794));
    EXPECT_FALSE(frame.IsCommandEnabled(32813));
    EXPECT_TRUE(frame.IsCommandEnabled(32795));
    for (Qt::Key key : {Qt::Key_5, Qt::Key_1}) {
        QKeyEvent alt(QEvent::KeyPress, key, Qt::AltModifier);
        frame.TranslateAccelerator(&alt);
    }
    frame.ExecuteCommand(32794);
    frame.ExecuteCommand(32813);
    EXPECT_TRUE(driver.Dialogs().empty());
    frame.SendMessage(WM_CLOSESERVER);
}

}  // namespace
