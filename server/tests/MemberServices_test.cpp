// The member services of the desk: the lost card's checks in their order, the member number
// typed or sent by the card program, and the top-up's amounts.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>

#include <thread>

#include "CMemberCardLostDlg.h"
#include "CMemberPswdDlg.h"
#include "ContextServices.h"
#include "DeskFixture.h"
#include "HarroletPtr.h"
#include "MemberRsvDlgs.h"
#include "common_members/CRsvLargressList.h"
#include "desk/CMemberDrawCashDlg.h"
#include "ipc/window_endpoint.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"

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

// The card program's window: the one sender the member-number dialog listens to.
class CardProgram {
public:
    explicit CardProgram(const char* title = "Mifare")
        : endpoint_(title, "CardProgramStandIn", [](const ipc::WindowMessage&) { return 0; }) {
        EXPECT_TRUE(endpoint_.Open()) << endpoint_.Error();
    }
    // Sends from a thread of its own, as the program would, while the dialog's loop runs.
    void Send(DialogScript& script, const std::string& bytes) {
        bool done = false;
        std::thread sender([&] {
            const auto dialog = ipc::FindWindow(nullptr, "会员编号");
            EXPECT_NE(dialog, 0u);
            ipc::SendCopyData(dialog, endpoint_.Handle(), 0, bytes.data(), bytes.size());
            done = true;
        });
        script.WaitUntil([&] { return done; });
        sender.join();
    }

private:
    ipc::WindowEndpoint endpoint_;
};

TEST_F(MemberServices, CardNumbersStayInTheirSlot) {
    AddMemberRecord("601", "会员", 10);
    CardProgram mifare;
    CardProgram other("Other");
    CMemberIDDlg dialog(context);
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    std::uint32_t flag = 0;
    std::vector<std::string> seen;
    driver.OnNextDialog([&](DialogScript& script) {
        flag = registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MifareOPFlag");
        mifare.Send(script, "");  // nothing to take
        seen.push_back(script.Text(IDC_MEMBER_ID));
        other.Send(script, std::string("601\0", 4));  // not the card program
        seen.push_back(script.Text(IDC_MEMBER_ID));
        mifare.Send(script, "12");
        seen.push_back(script.Text(IDC_MEMBER_ID));
        // Unterminated and long: ten characters at most, and no such member.
        mifare.Send(script, "60112345678901234567");
        seen.push_back(script.Text(IDC_MEMBER_ID));
        EXPECT_TRUE(script.IsOpen());
        mifare.Send(script, std::string("601\0garbage", 11));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(flag, 7u);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "12", "6011234567"}));
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "会员编号无效，请重新输入会员编号！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "该会员不存在，请重新输入会员编号！");
    EXPECT_EQ(dialog.m_strMemberID, "601");
    // The window is withdrawn with the dialog.
    EXPECT_EQ(ipc::FindWindow(nullptr, "会员编号"), 0u);
}

TEST_F(MemberServices, ATypedTenCharacterNumberIsACardNumberAndShortOnesAreRefused) {
    AddMemberRecord("602", "会员", 10);
    CMemberIDDlg dialog(context);
    driver.AnswerMessageBox(IDOK);
    std::string mapped;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Type(IDC_MEMBER_ID, "12");
        script.Click(IDOK);
        script.Retype(IDC_MEMBER_ID, "1234567890");  // no card maps to it
        mapped = script.Text(IDC_MEMBER_ID);
        script.Retype(IDC_MEMBER_ID, "602");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(mapped, "");
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "会员编号无效，请重新输入会员编号！");
    EXPECT_EQ(dialog.m_strMemberID, "602");
}

TEST_F(MemberServices, TheTopUpShowsTheExactAmountsBonusAndRefusesLessThanNothing) {
    AddMemberRecord("603", "会员", 10);
    CRsvLargressList largess(context.GetCfgPath());
    largess.Add({Yuan(100), Yuan(20)});
    CMemberAddRsvDlg dialog(context, largess, "603", Yuan(30));
    driver.AnswerMessageBox(IDOK);
    std::vector<std::string> shown;
    std::string group;
    driver.OnNextDialog([&](DialogScript& script) {
        group = static_cast<QGroupBox*>(script.Control(IDC_ADD_RSV_GROUP))->title().toStdString();
        shown.push_back(script.Text(IDC_ADD_RSV_BALANCE) + " " + script.Text(IDC_ADD_RSV_BONUS) +
                        " " + script.Text(IDC_ADD_RSV_AFTER));
        script.Type(IDC_ADD_RSV_AMOUNT, "100");
        shown.push_back(script.Text(IDC_ADD_RSV_BONUS) + " " + script.Text(IDC_ADD_RSV_AFTER));
        script.Retype(IDC_ADD_RSV_AMOUNT, "99.99");
        shown.push_back(script.Text(IDC_ADD_RSV_BONUS) + " " + script.Text(IDC_ADD_RSV_AFTER));
        script.Retype(IDC_ADD_RSV_AMOUNT, "-5");
        script.Click(IDOK);
        EXPECT_TRUE(script.IsOpen());
        script.Retype(IDC_ADD_RSV_AMOUNT, "100");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"会员增加储值金"});
    EXPECT_EQ(group, "会员 603 顾客");
    EXPECT_EQ(shown, (std::vector<std::string>{"￥30.00 ￥0.00 ￥30.00", "￥20.00 ￥150.00",
                                               "￥0.00 ￥129.99"}));
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "金额不能小于零！");
    EXPECT_EQ(dialog.m_cyAddMoney, Yuan(100).int64);
}

TEST_F(MemberServices, ThePasswordChangesInThreeStepsAndOnTheLoggedOnUserToo) {
    OpenMember("621", "会员", 0);  // password "pw"
    CMemberPswdDlg dialog(context, "621");
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    std::vector<std::string> steps;
    std::string member;
    auto title = [](DialogScript& script) {
        return static_cast<QGroupBox*>(script.Control(IDC_MPSWD_GROUP))->title().toStdString();
    };
    driver.OnNextDialog([&](DialogScript& script) {
        member = script.Text(IDC_MPSWD_MEMBER);
        for (const char* entry : {"px", "pw", "new1", "new2", "new1"}) {
            steps.push_back(title(script));
            script.Type(IDC_MPSWD_EDIT, entry);
            script.Click(IDOK);
            if (script.IsOpen()) {
                EXPECT_EQ(script.Text(IDC_MPSWD_EDIT), "");
            }
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(member, "会员 621 顾客");
    EXPECT_EQ(steps, (std::vector<std::string>{"第一步：验证原会员口令", "第一步：验证原会员口令",
                                               "第二步：输入新会员口令", "第三步：确认新会员口令",
                                               "第三步：确认新会员口令"}));
    ASSERT_EQ(driver.MessageBoxes().size(), 3u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "原口令不正确，请重新输入！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "第二次输入的口令与第一次不符，请重新输入!");
    EXPECT_EQ(driver.MessageBoxes()[2].text, "更改会员口令成功!");
    EXPECT_EQ(CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                  .GetPswd("621", context.ConnMember.get())
                  .utf8(),
              "new1");
    EXPECT_EQ(User("621").GetPswd().utf8(), "new1");
}

TEST_F(MemberServices, ARefusedPasswordWriteIsNoSuccess) {
    AddMemberRecord("622", "会员", 0);
    Execute("Member.mdb",
            "CREATE TRIGGER refuse BEFORE UPDATE OF Pswd ON MemTab_Member "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CMemberPswdDlg dialog(context, "622");
    driver.AnswerMessageBox(IDOK);  // the refused write, at the event loop's boundary
    driver.OnNextDialog([&](DialogScript& script) {
        for (const char* entry : {"pw", "n", "n"}) {
            script.Type(IDC_MPSWD_EDIT, entry);
            script.Click(IDOK);
        }
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // No success notice: the one box is the refused write's.
    EXPECT_EQ(EscapedErrors(), 1);
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(MemberServices, TheWithdrawalIsCutToTheBalanceAndNeverBelowZero) {
    AddMemberRecord("631", "会员", 80);
    struct Case {
        double balance;
        std::vector<const char*> typed;  // one after the other, each read back
        std::vector<std::string> shown;  // the edit, then what is left
        int messages;
    } cases[] = {
        {80, {"50", "100"}, {"50 ￥30.00", "80.00 ￥0.00"}, 1},
        // A balance below zero has nothing to give.
        {-5, {"1"}, {"0.00 ￥-5.00"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        CMemberDrawCashDlg dialog(context.CurrencyUtil, context.ConnMember.get(), "631",
                                  Yuan(c.balance));
        const auto before = driver.MessageBoxes().size();
        for (int i = 0; i < c.messages; ++i) driver.AnswerMessageBox(IDOK);
        std::vector<std::string> shown;
        std::string group, start;
        driver.OnNextDialog([&](DialogScript& script) {
            group = static_cast<QGroupBox*>(script.Control(IDC_DRAW_GROUP))->title().toStdString();
            start = script.Text(IDC_DRAW_BALANCE) + " " + script.Text(IDC_DRAW_REST);
            for (const char* typed : c.typed) {
                script.Retype(IDC_DRAW_AMOUNT, typed);
                shown.push_back(script.Text(IDC_DRAW_AMOUNT) + " " + script.Text(IDC_DRAW_REST));
            }
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(driver.Dialogs().back(), "会员提取现金");
        EXPECT_EQ(group, "会员 631 顾客");
        const std::string balance = c.balance < 0 ? "￥-5.00" : "￥80.00";
        EXPECT_EQ(start, balance + " " + balance);
        EXPECT_EQ(shown, c.shown);
        ASSERT_EQ(driver.MessageBoxes().size(), before + c.messages);
        EXPECT_EQ(driver.MessageBoxes().back().text, "提取现金不能多于储值金!");
        EXPECT_EQ(dialog.m_cyDrawMoney, Yuan(c.balance < 0 ? 0 : 80).int64);
    }
    // The dialog writes nothing.
    EXPECT_EQ(Query("Member.mdb", "SELECT RemainMoney FROM MemTab_Member WHERE MemberID = '631'"),
              "800000");
}

}  // namespace
