// The new member from a card: what the card fills in and locks, the member types of the
// settings with the validity date of a package, and the refusals that keep the dialog open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "CNewMemberDlg.h"
#include "CardHolders.h"
#include "DeskFixture.h"
#include "ui/date_time_ctrl.h"
#include "ui/screenshot.h"

namespace {

using ui_testing::DialogScript;
using Lines = std::vector<std::string>;

Lines Entries(DialogScript& script, int id) {
    auto* combo = static_cast<QComboBox*>(script.Control(id));
    Lines entries;
    for (int i = 0; i < combo->count(); ++i) entries.push_back(combo->itemText(i).toStdString());
    return entries;
}

class NewMemberDialog : public DeskFixture {
protected:
    void UserTypes(const Lines& names) { WriteUserTypes(folder.CfgPath(), names); }
};

TEST_F(NewMemberDialog, TheCardFillsAndLocksTheIdentity) {
    UserTypes({"普通用户", "VIP"});
    context.ServerSetting.PubTitle = "星河网吧";
    CNewMemberDlg dialog(context, Holder("7001", 1));
    Lines types, pubs, texts;
    bool numberReadOnly = false, identityLocked = true, dateBefore = true, dateAfter = false;
    driver.OnNextDialog([&](DialogScript& script) {
        types = Entries(script, IDC_NEW_MEMBER_TYPE);
        pubs = Entries(script, IDC_NEW_MEMBER_PUB);
        for (int id : {IDC_NEW_MEMBER_ID, IDC_NEW_MEMBER_NAME, IDC_NEW_MEMBER_CERT_TYPE,
                       IDC_NEW_MEMBER_CERT_ID, IDC_NEW_MEMBER_COMPANY, IDC_NEW_MEMBER_COUNTRY,
                       IDC_NEW_MEMBER_DETAIL, IDC_NEW_MEMBER_PSWD})
            texts.push_back(script.Text(id));
        numberReadOnly = static_cast<QLineEdit*>(script.Control(IDC_NEW_MEMBER_ID))->isReadOnly();
        for (int id : {IDC_NEW_MEMBER_NAME, IDC_NEW_MEMBER_CERT_TYPE, IDC_NEW_MEMBER_CERT_ID,
                       IDC_NEW_MEMBER_COMPANY, IDC_NEW_MEMBER_COUNTRY, IDC_NEW_MEMBER_DETAIL})
            identityLocked = identityLocked && !script.IsEnabled(id);
        dateBefore = script.IsEnabled(IDC_NEW_MEMBER_VALID);
        script.SelectIndex(IDC_NEW_MEMBER_TYPE, 1);
        dateAfter = script.IsEnabled(IDC_NEW_MEMBER_VALID);
        static_cast<CDateTimeCtrl*>(script.Control(IDC_NEW_MEMBER_VALID))
            ->SetTime(timekeeping::NowDate() + 30);
        script.Retype(IDC_NEW_MEMBER_DEPOSIT, "300");
        script.Retype(IDC_NEW_MEMBER_REMARK, "新卡");
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/new_member_from_card.png");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(types, (Lines{"VIP", "包时间会员"}));
    EXPECT_EQ(pubs, Lines{"星河网吧"});
    EXPECT_EQ(texts, (Lines{"7001", "王小二", "身份证", "110101199001011234", "星河公司", "中国",
                            "常客", "card88"}));
    EXPECT_TRUE(numberReadOnly);
    EXPECT_TRUE(identityLocked);
    EXPECT_FALSE(dateBefore);
    EXPECT_TRUE(dateAfter);
    EXPECT_EQ(dialog.m_strMemberType, "包时间会员");
    EXPECT_EQ(dialog.m_strCertificateType, "11");
    EXPECT_EQ(dialog.m_cyDeposit, Yuan(300).int64);
    EXPECT_EQ(dialog.m_strPubTitle, "星河网吧");
    EXPECT_EQ(dialog.m_strRemark, "新卡");
    EXPECT_EQ(dialog.m_OpenDate, timekeeping::NowDate());
    EXPECT_EQ(static_cast<int>(dialog.m_ValidDate), static_cast<int>(timekeeping::NowDate() + 30));
}

TEST_F(NewMemberDialog, OnlyOrdinaryUsersLeaveThePackage) {
    UserTypes({"普通用户"});
    context.ServerSetting.PubTitle = "星河网吧";
    CNewMemberDlg dialog(context, Holder("7002", 1));
    Lines types;
    bool date = false;
    driver.OnNextDialog([&](DialogScript& script) {
        types = Entries(script, IDC_NEW_MEMBER_TYPE);
        date = script.IsEnabled(IDC_NEW_MEMBER_VALID);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(types, Lines{"包时间会员"});
    EXPECT_TRUE(date);
}

TEST_F(NewMemberDialog, ATakenNumberOrNoPubKeepsTheDialogOpen) {
    AddMemberRecord("7003", "会员", 10);
    context.ServerSetting.PubTitle = "星河网吧";
    CNewMemberDlg taken(context, Holder("7003", 1));
    driver.AnswerMessageBox(IDOK);
    bool open = false;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Click(IDOK);
        open = script.IsOpen();
    });
    EXPECT_EQ(taken.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(driver.MessageBoxes().back().text, "7003会员已经存在，请重新填写会员编号！");

    CNewMemberDlg noPub(context, Holder("7004", 1));
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        static_cast<QComboBox*>(script.Control(IDC_NEW_MEMBER_PUB))->setEditText("");
        script.Click(IDOK);
        open = script.IsOpen();
    });
    EXPECT_EQ(noPub.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(driver.MessageBoxes().back().text, "开户网吧必须指定！");
}

}  // namespace
