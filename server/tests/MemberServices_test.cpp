// The member services of the desk: the lost card's checks in their order.
#include <gtest/gtest.h>

#include <QDialog>

#include "CMemberCardLostDlg.h"
#include "DeskFixture.h"

namespace {

using ui_testing::DialogScript;

class MemberServices : public DeskFixture {};

TEST_F(MemberServices, TheLostCardIsCheckedInOrderAndTheNewNumberMayTakeATransfer) {
    AddMemberRecord("601", "会员", 10);
    AddMemberRecord("602", "会员", 10);
    OpenMember("603", "会员", 0);
    struct Step {
        const char* lost;
        const char* fresh;
        const char* message;  // empty: no message box
        int focus;
    } steps[] = {
        {"60", "777", "遗失的会员卡卡号输入不正确！", IDC_LOST_OLD_ID},
        {"601", "77", "新的会员卡卡号输入不正确！", IDC_LOST_NEW_ID},
        // A logged-on member is refused before anything else is looked at.
        {"603", "777", "该会员正在使用，无法挂失！", IDC_LOST_OLD_ID},
        {"604", "777", "遗失的会员卡卡号不存在！", IDC_LOST_OLD_ID},
        {"601", "602", "新的会员号已经存在，是否作转帐处理？", IDC_LOST_NEW_ID},
    };
    CMemberCardLostDlg dialog(context);
    for (std::size_t i = 0; i + 1 < std::size(steps); ++i) driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDNO);
    driver.AnswerMessageBox(IDYES);
    std::vector<bool> focus;
    bool startsOnLost = false;
    driver.OnNextDialog([&](DialogScript& script) {
        startsOnLost = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_LOST_OLD_ID);
        for (const auto& step : steps) {
            script.Retype(IDC_LOST_OLD_ID, step.lost);
            script.Retype(IDC_LOST_NEW_ID, step.fresh);
            script.Click(IDOK);
            EXPECT_TRUE(script.IsOpen()) << step.lost;
            focus.push_back(script.Dialog().Dialog()->focusWidget() == script.Control(step.focus));
        }
        script.Click(IDOK);  // the transfer, agreed this time
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(startsOnLost);
    ASSERT_EQ(driver.MessageBoxes().size(), std::size(steps) + 1);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(driver.MessageBoxes()[i].text, steps[i].message);
        EXPECT_TRUE(focus[i]) << steps[i].message;
    }
    EXPECT_EQ(driver.MessageBoxes()[4].caption, "提示");
    EXPECT_EQ(driver.MessageBoxes()[4].icon, ui::MessageIcon::Question);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "Nestiva4 服务版");
    EXPECT_EQ(dialog.m_strLostID, "601");
    EXPECT_EQ(dialog.m_strNewID, "602");
}

TEST_F(MemberServices, ANewNumberThatIsNoMemberClosesWithoutAQuestionAndOnlyDigitsAreTaken) {
    AddMemberRecord("611", "会员", 10);
    CMemberCardLostDlg dialog(context);
    driver.OnNextDialog([&](DialogScript& script) {
        script.Type(IDC_LOST_OLD_ID, "6a1b1");
        script.Type(IDC_LOST_NEW_ID, "1234567890");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(dialog.m_strLostID, "611");
    EXPECT_EQ(dialog.m_strNewID, "123456789");
}

}  // namespace
