// Opening a member's account at the desk: the record list, the presets, the stored-value and
// cash prepayments with their refusals, the package path and the photo button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>

#include "COpenMemberUserDlg.h"
#include "DeskFixture.h"
#include "HarroletPtr.h"
#include "PackageScript.h"
#include "common_binding/Binding.h"
#include "shell/recording_shell.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"

namespace {

using ui_testing::DialogScript;

// Drives the opening dialog directly, without the main frame. A test seeds a member record, passes
// it to the dialog with the fixture's context and services, and queues a script that runs inside
// DoModal(). The results are read back from the user object, from the databases and from services,
// which notes the accounts added and the amounts spoken.
class MemberOpening : public DeskFixture {
protected:
    // Reads the record anew on each call, so the member has to be seeded, points included, before
    // the dialog is constructed.
    _RecordsetPtr Member(const std::string& id) {
        return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .GetByMemberID(id, context.ConnMember.get());
    }
    std::string Remain(const std::string& id) {
        return Query("Member.mdb",
                     "SELECT RemainMoney FROM MemTab_Member WHERE MemberID='" + id + "'");
    }
};

// Turns the two-column record list into "label|value" strings. Works only inside a script, while
// the dialog and its list exist.
std::vector<std::string> Rows(DialogScript& script) {
    auto* list = static_cast<CListCtrl*>(script.Control(IDC_MEMBER_INFO));
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItemText(i, 0) + "|" + list->GetItemText(i, 1));
    return rows;
}

// The member has 30 stored. The dialog proposes the whole 30 as stored-value prepayment and the
// preset 2 as cash. Lowering the first to 12.5 leaves 30 - 12.5 = 17.5 on the record.
TEST_F(MemberOpening, ShowsTheRecordAndOpensFromTheStoredValueAndCash) {
    context.ServerSetting.MemberAdvPayment.Amount = Yuan(2);
    context.ServerSetting.MemberUseMode = 1;
    // The preset timer type and its minutes: type 1 enables the minutes field, and the opened
    // account carries 60.
    context.MemberOpenDefault = {1, 60};
    AddMemberRecord("8001", "金卡会员", 30);
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateMemberDot("8001", 37, context.ConnMember.get());
    COpenMemberUserDlg dialog(context, services, Member("8001"), "金卡会员", 0);
    // Filled by the script while the dialog is open and compared after it has closed, as the
    // controls are gone by then.
    std::vector<std::string> rows;
    std::string caption, rsv, cash;
    int useMode = -1;
    bool minutes = false;
    std::pair<COLORREF, COLORREF> ground;
    driver.OnNextDialog([&](DialogScript& script) {
        rows = Rows(script);
        caption = script.Text(IDC_MEMBER_CAPTION);
        rsv = script.Text(IDC_MEMBER_RSV_ADV);
        cash = script.Text(IDC_MEMBER_CASH_ADV);
        useMode = static_cast<CComboBox*>(script.Control(IDC_MEMBER_USE_MODE))->GetCurSel();
        minutes = script.IsEnabled(IDC_TIMER_MINUTES);
        const auto* list = static_cast<CListCtrl*>(script.Control(IDC_MEMBER_INFO));
        ground = {list->GetBkColor(), list->GetTextBkColor()};
        script.Retype(IDC_MEMBER_RSV_ADV, "12.5");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  "会员编号：|8001", "用户类型：|金卡会员", "|", "    姓名：|顾客", "证件类型：|11",
                  "证件编号：|110101199001011234", "工作单位：|", "    国籍：|中国", "    详细：|",
                  "|", "开户日期：|2026/03/04 09:30", "剩余金额：|￥30.00",
                  "开户网吧：|" + context.ServerSetting.PubTitle, "    备注：|", "    积点：|37"}));
    // The record's rows lie on grey, their text too.
    EXPECT_EQ(ground, std::make_pair(RGB(192, 192, 192), RGB(192, 192, 192)));
    EXPECT_EQ(caption, "8001");
    EXPECT_EQ(rsv, "30");
    EXPECT_EQ(cash, "2");
    // The choice counts from 0 and the setting from 1: mode 1 is shown as choice 0 and stored in
    // the account as 1 again.
    EXPECT_EQ(useMode, 0);
    EXPECT_TRUE(minutes);
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"会员用户开户"});
    auto user = User("8001");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetAdvPaymentRsv().int64, Yuan(12.5).int64);
    EXPECT_EQ(user.GetAdvPaymentCash().int64, Yuan(2).int64);
    EXPECT_EQ(user.GetTimer(), 60);
    EXPECT_EQ(user.GetUseMode(), 1);
    EXPECT_EQ(Query("Control.mdb", "SELECT TimerType FROM CurTab_UserProp WHERE UserID='8001'"),
              "1");                       // card type 0 in the high byte
    EXPECT_EQ(Remain("8001"), "175000");  // in ten-thousandths
    EXPECT_EQ(services.added, std::vector<std::string>{"8001"});
    // In cents, and for the cash part alone: ￥2.00, without the 12.50 taken from the stored value.
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{200});
}

// The limit lies exactly at the balance: with 10 stored, 10.01 is refused and 10 accepted, leaving
// 0. Each refusal keeps the dialog open and puts the focus on the field to correct, so one script
// can try all entries.
TEST_F(MemberOpening, TheStoredValueIsRefusedOneCentOverAndNegativeAmountsPerField) {
    AddMemberRecord("8002", "会员", 10);
    COpenMemberUserDlg dialog(context, services, Member("8002"), "会员", 0);
    // One answer for each of the three refusals, queued before the dialog opens.
    for (int i = 0; i < 3; ++i) driver.AnswerMessageBox(IDOK);
    std::vector<bool> focus;
    driver.OnNextDialog([&](DialogScript& script) {
        auto focused = [&](int id) {
            return script.Dialog().Dialog()->focusWidget() == script.Control(id);
        };
        script.Retype(IDC_MEMBER_RSV_ADV, "10.01");
        script.Click(IDOK);
        focus.push_back(focused(IDC_MEMBER_RSV_ADV));
        script.Retype(IDC_MEMBER_RSV_ADV, "-1");
        script.Click(IDOK);
        focus.push_back(focused(IDC_MEMBER_RSV_ADV));
        // Put right first, so that the negative cash amount is the only reason left for a refusal.
        script.Retype(IDC_MEMBER_RSV_ADV, "10");
        script.Retype(IDC_MEMBER_CASH_ADV, "-0.5");
        script.Click(IDOK);
        focus.push_back(focused(IDC_MEMBER_CASH_ADV));
        EXPECT_TRUE(script.IsOpen());
        script.Retype(IDC_MEMBER_CASH_ADV, "0");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.MessageBoxes().size(), 3u);
    EXPECT_EQ(driver.MessageBoxes()[0].text,
              "储值卡金额不够支付预付款，请重新填写“储值金预付款”！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "金额不能小于零！");
    EXPECT_EQ(driver.MessageBoxes()[2].text, "金额不能小于零！");
    EXPECT_EQ(focus, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(User("8002").GetAdvPaymentRsv().int64, Yuan(10).int64);
    EXPECT_EQ(Remain("8002"), "0");
}

// A member may open with cash alone: the account gets 5 in cash, and the 10 on the record stays as
// it is (100000). A second opening for the same member is then refused.
TEST_F(MemberOpening, CashOnlyAndAnOpenAccountClosingTheDialog) {
    context.MemberOpenDefault = {4, 0};
    AddMemberRecord("8003", "会员", 10);
    {
        COpenMemberUserDlg dialog(context, services, Member("8003"), "会员", 0);
        bool none = false, minutes = true;
        driver.OnNextDialog([&](DialogScript& script) {
            // Preset type 4 selects the choice without a timer, for which the minutes field is
            // disabled. The account opened with this choice reports timer type 3.
            none = static_cast<QAbstractButton*>(script.Control(IDC_TIMER_NONE))->isChecked();
            minutes = script.IsEnabled(IDC_TIMER_MINUTES);
            script.Retype(IDC_MEMBER_RSV_ADV, "0");
            script.Retype(IDC_MEMBER_CASH_ADV, "5");
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(none);
        EXPECT_FALSE(minutes);
        EXPECT_EQ(User("8003").GetTimerType(), 3);
        EXPECT_EQ(User("8003").GetAdvPaymentRsv().int64, 0);
        EXPECT_EQ(Remain("8003"), "100000");
    }
    COpenMemberUserDlg again(context, services, Member("8003"), "会员", 0);
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
    // The script presses OK and nothing else; after the message the dialog ends by itself, and as
    // cancelled. The first account keeps its 5 in cash and no second one is announced to services.
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.MessageBoxes().back().text, "该用户已经存在！");
    EXPECT_EQ(User("8003").GetAdvPaymentCash().int64, Yuan(5).int64);
    EXPECT_EQ(services.added.size(), 1u);
}

TEST_F(MemberOpening, TheCallersCardTypeIsStoredInTheTimerWordsHighByte) {
    // The desk passes 0, the card programs and the code reader 6; both by prepayment.
    context.MemberOpenDefault = {2, 0};
    // The stored word is card type * 256 + timer type: 0 * 256 + 2 = 2 and 6 * 256 + 2 = 1538.
    const struct {
        const char* id;
        BYTE cardType;
        const char* timerWord;
    } cases[] = {{"8010", 0, "2"}, {"8016", 6, "1538"}};
    for (const auto& c : cases) {
        AddMemberRecord(c.id, "会员", 10);
        COpenMemberUserDlg dialog(context, services, Member(c.id), "会员", c.cardType);
        driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.id;
        auto user = User(c.id);
        ASSERT_TRUE(user) << c.id;
        EXPECT_EQ(user.GetCardType(), c.cardType) << c.id;
        EXPECT_EQ(
            Query("Control.mdb",
                  std::string("SELECT TimerType FROM CurTab_UserProp WHERE UserID='") + c.id + "'"),
            c.timerWord)
            << c.id;
    }
}

TEST_F(MemberOpening, APackageOpensWithItsMinutesAndNoCardTypeOrAnnouncement) {
    AddMemberRecord("8004", "会员", 50);
    COpenMemberUserDlg dialog(context, services, Member("8004"), "会员", 0);
    // Choosing the fixed timer opens the package dialog, answered by the script queued next. This
    // script presses no OK, because confirming the package also completes the opening.
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDC_TIMER_FIXED); });
    // Passes 90 * 60 + 20 = 5420 seconds. The account below gets 90 whole minutes, the odd 20
    // seconds being dropped. The price of 20 comes from the stored 50 and leaves 30.
    driver.OnNextDialog([](DialogScript& script) { ConfirmPackage(script, "20", 90 * 60 + 20); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    auto user = User("8004");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetTimerType(), 6);
    EXPECT_EQ(user.GetTimer(), 90);
    EXPECT_EQ(user.GetAdvPaymentRsv().int64, Yuan(20).int64);
    EXPECT_EQ(Remain("8004"), "300000");
    EXPECT_EQ(services.added, std::vector<std::string>{"8004"});
    // The package dialog announces its cash (none here); the opening adds nothing.
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{0});
    EXPECT_EQ(Query("Control.mdb", "SELECT TimerType FROM CurTab_UserProp WHERE UserID='8004'"),
              "6");
}

TEST_F(MemberOpening, ThePhotoButtonStartsTheViewerWithTheNumberOrSaysThereIsNone) {
    auto shell = std::make_shared<shell::RecordingShell>();
    // Replaces the shell before the dialog opens, so that starting the viewer is recorded instead
    // of launching a program.
    shell::ScopedShell scoped(shell);
    AddMemberRecord("8005", "会员", 5);
    COpenMemberUserDlg dialog(context, services, Member("8005"), "会员", 0);
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        // The first click finds no photo and brings up the message. The file is then put in place,
        // and the second click, in the same dialog, finds it: the lookup happens at each click.
        script.Click(IDC_MEMBER_PHOTO);
        folder.Put("Photos/8005.jpg", "jpeg");
        script.Click(IDC_MEMBER_PHOTO);
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起，该会员没有照片！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提醒");
    const auto requests = shell->Requests();
    // One request from two clicks, so the click without a photo started nothing.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, "Photo.exe");
    EXPECT_EQ(requests[0].parameters, "8005");
    EXPECT_EQ(requests[0].folder, context.ProgramFolder);
    EXPECT_FALSE(User("8005"));
}

}  // namespace
