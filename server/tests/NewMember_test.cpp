// New members: the member types offered by the settings' count, the validity date of a time
// package, the checks of OK in their order, the card's locked identity, and the 248 bytes of
// the record they hand over.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <cstring>

#include "CardHolders.h"
#include "DeskFixture.h"
#include "NewMemberDlgs.h"
#include "common_cards/GCardHolderRecord.h"
#include "text/gbk.h"
#include "ui/combo_box.h"
#include "ui/date_time_ctrl.h"
#include "ui/screenshot.h"

namespace {

using ui_testing::DialogScript;

class NewMember : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        context.ServerSetting.PubTitle = "本网吧";
    }
    void UserTypes(const std::vector<std::string>& names) {
        WriteUserTypes(context.GetCfgPath(), names);
    }
    static std::vector<std::string> Entries(DialogScript& script, int id) {
        auto* combo = static_cast<CComboBox*>(script.Control(id));
        std::vector<std::string> entries;
        for (int i = 0; i < combo->GetCount(); ++i) entries.push_back(combo->GetLBText(i));
        return entries;
    }
    static GCardHolderRecord Card() {
        GCardHolderRecord card;
        card.CardNumber = "880123";
        card.CardType = 1;
        card.Name = "李四";
        card.CertificateType = "15";
        card.CertificateID = "S2026001";
        card.Company = "城南中学";
        card.Country = "中国";
        card.Detail = "高二";
        card.Password = "card7";
        return card;
    }
};

TEST_F(NewMember, TheMemberTypesFollowTheSettingsCount) {
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> offered;
        bool dateAtOnce;
        bool accountOk;  // the account dialog's OK; the card's is always enabled
    } cases[] = {
        {{"普通用户", "VIP"}, {"VIP", "包时间会员"}, false, true},
        {{"普通用户"}, {"包时间会员"}, true, false},
        // An item that cannot be read is left out; it still counts.
        {{"普通用户", "", "金卡"}, {"金卡", "包时间会员"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.size());
        UserTypes(c.settings);
        for (bool fromCard : {false, true}) {
            std::unique_ptr<CNewMemberBaseDlg> dialog;
            if (fromCard) {
                dialog = std::make_unique<CNewMemberDlg>(context, Card());
            } else {
                dialog = std::make_unique<CNewMemberAccountDlg>(context);
            }
            std::vector<std::string> offered;
            bool dateAtOnce = false, ok = false, dateForPackage = false, dateBack = true;
            driver.OnNextDialog([&](DialogScript& script) {
                offered = Entries(script, IDC_NEWM_TYPE);
                dateAtOnce = script.IsEnabled(IDC_NEWM_VALID_DATE);
                ok = script.IsEnabled(IDOK);
                script.SelectIndex(IDC_NEWM_TYPE, static_cast<int>(offered.size()) - 1);
                dateForPackage = script.IsEnabled(IDC_NEWM_VALID_DATE);
                script.SelectIndex(IDC_NEWM_TYPE, 0);
                dateBack = script.IsEnabled(IDC_NEWM_VALID_DATE);
                script.Click(IDCANCEL);
            });
            EXPECT_EQ(dialog->DoModal(), IDCANCEL);
            EXPECT_EQ(offered, c.offered);
            EXPECT_EQ(dateAtOnce, c.dateAtOnce);
            EXPECT_EQ(ok, fromCard || c.accountOk) << fromCard;
            EXPECT_TRUE(dateForPackage);
            EXPECT_EQ(dateBack, c.dateAtOnce);
        }
    }
}

TEST_F(NewMember, TheAccountIsCheckedInOrderAndHandsOverItsRecord) {
    UserTypes({"普通用户", "VIP"});
    AddMemberRecord("601", "VIP", 10);
    CNewMemberAccountDlg dialog(context);
    for (int i = 0; i < 4; ++i) driver.AnswerMessageBox(IDOK);
    struct Step {
        const char* number;
        const char* deposit;
        const char* pub;
        UINT focus;
    } steps[] = {
        {"12", "200", "本网吧", IDC_NEWM_ID},
        {"123", "-0.01", "本网吧", IDC_NEWM_DEPOSIT},
        {"601", "200", "本网吧", IDC_NEWM_ID},
        {"123", "200", "", IDC_NEWM_PUB},
    };
    std::vector<bool> focus;
    std::string number, country, certType, pub;
    bool startsOnNumber = false, numberSelected = false, pswdShown = true;
    std::vector<std::string> certTypes;
    driver.OnNextDialog([&](DialogScript& script) {
        QWidget* edit = script.Control(IDC_NEWM_ID);
        startsOnNumber = script.Dialog().Dialog()->focusWidget() == edit;
        numberSelected = static_cast<QLineEdit*>(edit)->selectedText() == "000001";
        number = script.Text(IDC_NEWM_ID);
        country = script.Text(IDC_NEWM_COUNTRY);
        certType = script.Text(IDC_NEWM_CERT_TYPE);
        pub = script.Text(IDC_NEWM_PUB);
        certTypes = Entries(script, IDC_NEWM_CERT_TYPE);
        pswdShown = script.IsShown(IDC_NEWM_PSWD);
        for (const Step& step : steps) {
            script.Retype(IDC_NEWM_ID, step.number);
            script.Retype(IDC_NEWM_DEPOSIT, step.deposit);
            auto* pubBox = static_cast<CComboBox*>(script.Control(IDC_NEWM_PUB));
            pubBox->setEditText(QString::fromStdString(step.pub));
            script.Click(IDOK);
            EXPECT_TRUE(script.IsOpen()) << step.number;
            focus.push_back(script.Dialog().Dialog()->focusWidget() == script.Control(step.focus));
        }
        static_cast<CComboBox*>(script.Control(IDC_NEWM_PUB))->setEditText("二号店");
        script.Retype(IDC_NEWM_ID, "12a3");  // digits only
        script.Type(IDC_NEWM_NAME, "王小明");
        script.SelectIndex(IDC_NEWM_CERT_TYPE, 1);
        script.Type(IDC_NEWM_CERT_ID, "S123");
        script.Type(IDC_NEWM_COMPANY, "某公司");
        script.Type(IDC_NEWM_DETAIL, "常客");
        script.Type(IDC_NEWM_REMARK, "首次");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.Dialogs().back(), "新建会员帐户");
    EXPECT_TRUE(startsOnNumber);
    EXPECT_TRUE(numberSelected);
    EXPECT_EQ(number, "000001");
    EXPECT_EQ(country, "中国");
    EXPECT_EQ(certType, "身份证");
    EXPECT_EQ(pub, "本网吧");
    EXPECT_EQ(certTypes,
              (std::vector<std::string>{"身份证", "学生证", "军官证", "警官证", "士兵证", "户口薄",
                                        "护照", "台胞证", "回乡证", "其他证件"}));
    EXPECT_FALSE(pswdShown);
    const char* messages[] = {"会员编号无效，请重新输入会员编号！", "金额不能小于零！",
                              "601会员已经存在，请重新填写会员编号！", "开户网吧必须指定！"};
    ASSERT_EQ(driver.MessageBoxes().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(driver.MessageBoxes()[i].text, messages[i]);
        EXPECT_TRUE(focus[i]) << messages[i];
    }

    // The record byte for byte: zeroed, each text in its slot.
    std::string expected(248, '\0');
    auto put = [&](std::size_t at, const std::string& utf8) {
        const std::string gbk = text::GbkFromUtf8(utf8);
        std::memcpy(expected.data() + at, gbk.data(), gbk.size());
    };
    put(0, "123");
    put(13, "VIP");
    put(30, "王小明");
    put(61, "15");
    put(64, "S123");
    put(83, "某公司");
    put(114, "中国");
    put(125, "常客");
    const DATE now = timekeeping::NowDate();
    std::memcpy(expected.data() + 168, &now, 8);
    const std::int64_t deposit = Yuan(200).int64;
    std::memcpy(expected.data() + 176, &deposit, 8);
    put(184, "二号店");
    put(215, "首次");
    EXPECT_EQ(dialog.m_Record.ToBytes(), expected);
    // Nothing is written by the dialog.
    EXPECT_EQ(Count("Member.mdb", "MemTab_Member"), 1);
}

TEST_F(NewMember, ACardMemberKeepsTheCardsIdentityAndPassword) {
    UserTypes({"普通用户", "VIP"});
    CNewMemberDlg dialog(context, Card());
    std::vector<std::string> certTypes, countries, pubs;
    std::vector<bool> enabled;
    bool readOnly = false, depositSelected = false, pswdShown = false;
    std::string shownName, longDeposit;
    driver.OnNextDialog([&](DialogScript& script) {
        certTypes = Entries(script, IDC_NEWM_CERT_TYPE);
        countries = Entries(script, IDC_NEWM_COUNTRY);
        pubs = Entries(script, IDC_NEWM_PUB);
        for (int id : {IDC_NEWM_NAME, IDC_NEWM_CERT_TYPE, IDC_NEWM_CERT_ID, IDC_NEWM_COMPANY,
                       IDC_NEWM_COUNTRY, IDC_NEWM_DETAIL})
            enabled.push_back(script.IsEnabled(id));
        readOnly = static_cast<QLineEdit*>(script.Control(IDC_NEWM_ID))->isReadOnly();
        depositSelected =
            static_cast<QLineEdit*>(script.Control(IDC_NEWM_DEPOSIT))->hasSelectedText();
        pswdShown = script.IsShown(IDC_NEWM_PSWD);
        shownName = script.Text(IDC_NEWM_NAME);
        script.Retype(IDC_NEWM_DEPOSIT, "1234567890");  // 8 characters at most
        longDeposit = script.Text(IDC_NEWM_DEPOSIT);
        script.Retype(IDC_NEWM_DEPOSIT, "50");
        script.Type(IDC_NEWM_REMARK, "新卡");
        script.SelectIndex(IDC_NEWM_TYPE, 1);  // a time package
        static_cast<CDateTimeCtrl*>(script.Control(IDC_NEWM_VALID_DATE))
            ->SetTime(timekeeping::NowDate() + 30);
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/new_member_from_card.png");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.Dialogs().back(), "新建会员");
    EXPECT_EQ(certTypes, std::vector<std::string>{"学生证"});
    EXPECT_EQ(countries, std::vector<std::string>{"中国"});
    EXPECT_EQ(pubs, std::vector<std::string>{"本网吧"});
    EXPECT_EQ(enabled, std::vector<bool>(6, false));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(depositSelected);
    EXPECT_TRUE(pswdShown);
    EXPECT_EQ(shownName, "李四");
    EXPECT_EQ(longDeposit, "12345678");
    const MemberRecord& record = dialog.m_Record;
    EXPECT_EQ(record.MemberID, "880123");
    EXPECT_EQ(record.MemberType, "包时间会员");
    EXPECT_EQ(record.Name, "李四");
    EXPECT_EQ(record.CertificateType, "15");
    EXPECT_EQ(record.CertificateID, "S2026001");
    EXPECT_EQ(record.Company, "城南中学");
    EXPECT_EQ(record.Country, "中国");
    EXPECT_EQ(record.Detail, "高二");
    EXPECT_EQ(record.Pswd, "card7");
    EXPECT_EQ(record.Deposit.int64, Yuan(50).int64);
    EXPECT_EQ(record.PubTitle, "本网吧");
    EXPECT_EQ(record.Remark, "新卡");
    EXPECT_DOUBLE_EQ(record.OpenDate, timekeeping::NowDate());
    EXPECT_EQ(static_cast<int>(dialog.m_ValidDate), static_cast<int>(timekeeping::NowDate() + 30));
}

// The locked fields are the card's as it stands: longer than the typed limits, or a certificate
// code the table does not name, they still make the member, each cut to its slot by the record.
TEST_F(NewMember, TheCardsLockedIdentityIsTakenAsItStands) {
    UserTypes({"普通用户", "VIP"});
    GCardHolderRecord card = Card();
    card.Name = "欧阳一二三四五六七八九十";              // 24 bytes, 20 typed at most
    card.Detail = "一二三四五六七八九十一二三四五六七";  // 34 bytes, 30 typed at most
    card.CertificateType = "42";
    CNewMemberDlg dialog(context, card);
    std::string certType = "?";
    driver.OnNextDialog([&](DialogScript& script) {
        certType = script.Text(IDC_NEWM_CERT_TYPE);
        script.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(certType, "");
    EXPECT_EQ(dialog.m_Record.Name, card.Name);
    EXPECT_EQ(dialog.m_Record.CertificateType, "42");
    const MemberRecord back = MemberRecord::FromBytes(dialog.m_Record.ToBytes());
    EXPECT_EQ(back.Detail, "一二三四五六七八九十一二三四五");  // 30 of a 31-byte slot
    EXPECT_EQ(back.Name, card.Name);
}

// The card fixes the number: a number that is a member already, or no pub, leaves the operator
// only Cancel.
TEST_F(NewMember, ACardsRefusalsKeepItsDialogOpen) {
    AddMemberRecord("880123", "VIP", 10);
    struct Case {
        const char* number;
        const char* pub;
        const char* message;
    } cases[] = {
        {"880123", "本网吧", "880123会员已经存在，请重新填写会员编号！"},
        {"880124", "", "开户网吧必须指定！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        GCardHolderRecord card = Card();
        card.CardNumber = c.number;
        CNewMemberDlg dialog(context, card);
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        bool open = false;
        driver.OnNextDialog([&](DialogScript& script) {
            static_cast<CComboBox*>(script.Control(IDC_NEWM_PUB))->setEditText(c.pub);
            script.Click(IDOK);
            open = script.IsOpen();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(open);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.message);
    }
}

TEST(MemberRecordBytes, TextsAreCutAtACharacterBoundaryAndReadBack) {
    MemberRecord record;
    record.MemberID = "123456789";
    record.Name = "一二三四五六七八九十一二三四五六";  // 32 bytes for a 31-byte slot
    record.Country = "中华人民共和国";                 // 14 bytes for 11
    record.Pswd = "abcdefghij";
    record.Deposit = CY{-12345};
    record.OpenDate = 46095.5;
    const std::string bytes = record.ToBytes();
    ASSERT_EQ(bytes.size(), 248u);
    EXPECT_EQ(bytes.substr(30, 31), text::GbkFromUtf8("一二三四五六七八九十一二三四五") + '\0');
    EXPECT_EQ(bytes.substr(114, 11), text::GbkFromUtf8("中华人民共") + '\0');
    EXPECT_EQ(bytes.substr(246), std::string(2, '\0'));
    const MemberRecord back = MemberRecord::FromBytes(bytes);
    EXPECT_EQ(back.Name, "一二三四五六七八九十一二三四五");
    EXPECT_EQ(back.Country, "中华人民共");
    EXPECT_EQ(back.Pswd, "abcdefghij");
    EXPECT_EQ(back.Deposit.int64, -12345);
    EXPECT_DOUBLE_EQ(back.OpenDate, 46095.5);
    EXPECT_THROW(MemberRecord::FromBytes(bytes.substr(1)), std::invalid_argument);
    std::string damaged = bytes;
    damaged[0] = '\x81';  // a lead byte without its trail
    damaged[1] = '\0';
    EXPECT_THROW(MemberRecord::FromBytes(damaged), std::invalid_argument);
}

}  // namespace
