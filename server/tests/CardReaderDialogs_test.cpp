// The one-card holder record as the reader sends it, and the dialogs around the card reader:
// the wait for a new member's card, and the card password change.
#include <gtest/gtest.h>
#include <QDialog>

#include <cstring>

#include "ContextServices.h"
#include "DeskFixture.h"
#include "common_cards/GCardHolderRecord.h"
#include "desk/CardReaderDlgs.h"
#include "registry/registry.h"
#include "text/gbk.h"

namespace {

using ui_testing::DialogScript;

class CardReader : public DeskFixture {};

std::uint32_t Flag() {
    return registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MifareOPFlag");
}

TEST(GCardHolderRecordBytes, FieldsSitAtTheirOffsetsBothWays) {
    std::string bytes(352, '\0');
    auto put = [&](std::size_t at, const std::string& utf8) {
        const std::string gbk = text::GbkFromUtf8(utf8);
        std::memcpy(bytes.data() + at, gbk.data(), gbk.size());
    };
    put(0, "4123456789");
    bytes[11] = 3;
    const DATE open = 46000.5, birth = 40000.0, guardianBirth = 30000.25;
    std::memcpy(bytes.data() + 16, &open, 8);
    put(32, "PUB01");
    put(43, "星河网吧");
    put(74, "李小明");
    put(105, "11");
    put(108, "110101201001011234");
    put(127, "实验小学");
    put(158, "中国");
    put(189, "三年级");
    std::memcpy(bytes.data() + 224, &birth, 8);
    put(232, "secret");
    bytes[243] = 1;
    put(244, "李大明");
    bytes[275] = 0;
    std::memcpy(bytes.data() + 280, &guardianBirth, 8);
    put(288, "11");
    put(291, "110101198001011234");
    put(310, "父子");
    put(321, "13800000000");

    const auto record = GCardHolderRecord::FromBytes(bytes);
    EXPECT_EQ(record.CardNumber, "4123456789");
    EXPECT_EQ(record.CardType, 3);
    EXPECT_EQ(record.OpenDate, open);
    EXPECT_EQ(record.PubCode, "PUB01");
    EXPECT_EQ(record.PubName, "星河网吧");
    EXPECT_EQ(record.Name, "李小明");
    EXPECT_EQ(record.CertificateType, "11");
    EXPECT_EQ(record.CertificateID, "110101201001011234");
    EXPECT_EQ(record.Company, "实验小学");
    EXPECT_EQ(record.Country, "中国");
    EXPECT_EQ(record.Detail, "三年级");
    EXPECT_EQ(record.Birthday, birth);
    EXPECT_EQ(record.Password, "secret");
    EXPECT_EQ(record.Sex, 1);
    EXPECT_EQ(record.GuardianName, "李大明");
    EXPECT_EQ(record.GuardianBirthday, guardianBirth);
    EXPECT_EQ(record.GuardianCertificateID, "110101198001011234");
    EXPECT_EQ(record.GuardianRelation, "父子");
    EXPECT_EQ(record.GuardianPhone, "13800000000");
    EXPECT_EQ(record.ToBytes(), bytes);
}

TEST(GCardHolderRecordBytes, WrongSizesUnterminatedSlotsAndNonGbkTexts) {
    EXPECT_THROW(GCardHolderRecord::FromBytes(std::string(351, '\0')), std::invalid_argument);
    EXPECT_THROW(GCardHolderRecord::FromBytes(std::string(353, '\0')), std::invalid_argument);
    // A full slot without its terminator ends at the slot's end, not in the next field.
    std::string bytes(352, '\0');
    std::memset(bytes.data(), '7', 11);
    bytes[11] = 6;
    EXPECT_EQ(GCardHolderRecord::FromBytes(bytes).CardNumber, "77777777777");
    bytes[74] = static_cast<char>(0x81);  // a lead byte with no second byte
    EXPECT_THROW(GCardHolderRecord::FromBytes(bytes), std::invalid_argument);
    // Writing cuts a long name at a character boundary inside its 31 bytes.
    GCardHolderRecord record;
    record.Name = std::string(20, 'a') + "张三李四王五";
    const auto written = GCardHolderRecord::FromBytes(record.ToBytes());
    EXPECT_EQ(written.Name, std::string(20, 'a') + "张三李四王");
}

TEST_F(CardReader, LeavingEitherWaitMakesTheReaderIdle) {
    struct Case {
        const char* name;
        std::function<void(DialogScript&)> leave;
    } cases[] = {
        {"cancel button", [](DialogScript& s) { s.Click(IDCANCEL); }},
        {"escape", [](DialogScript& s) { s.PressKey(IDC_WAIT_CARD_TEXT, Qt::Key_Escape); }},
        {"close request", [](DialogScript& s) { s.Dialog().Dialog()->close(); }},
    };
    for (const auto& c : cases) {
        WriteMifareOPFlag(2);
        CWaitCardDlg wait;
        std::string text;
        driver.OnNextDialog([&](DialogScript& script) {
            text = script.Text(IDC_WAIT_CARD_TEXT);
            c.leave(script);
        });
        EXPECT_EQ(wait.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(Flag(), 1u) << c.name;
        EXPECT_EQ(text, "请把网吧一卡通卡放入感应区...");
    }
    WriteMifareOPFlag(6);
    CWaitCardPswdDlg pswdWait;
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDCANCEL); });
    EXPECT_EQ(pswdWait.DoModal(), IDCANCEL);
    EXPECT_EQ(Flag(), 1u);
    // Confirming the card is on the reader leaves the flag for the reader at 6.
    WriteMifareOPFlag(6);
    CWaitCardPswdDlg confirmed;
    driver.OnNextDialog([](DialogScript& script) {
        EXPECT_EQ(script.Text(IDC_WAIT_CARD_TEXT), "请把卡置于感应区内后按确定！");
        script.Click(IDOK);
    });
    EXPECT_EQ(confirmed.DoModal(), IDOK);
    EXPECT_EQ(Flag(), 6u);
    EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"等待刷卡", "等待刷卡", "等待刷卡",
                                                          "等待刷卡", "等待刷卡"}));
}

TEST_F(CardReader, PasswordChangeChecksTheRepetitionAndFillsTheRecord) {
    CGCardPswdDlg dialog;
    driver.AnswerMessageBox(IDOK);
    bool focusOnOld = false, focusOnNew = false, stillOpen = false;
    driver.OnNextDialog([&](DialogScript& script) {
        auto* focus = script.Dialog().Dialog()->focusWidget();
        focusOnOld = focus == script.Control(IDC_GCARD_OLD_PSWD);
        script.Type(IDC_GCARD_NEW_PSWD, "abc123");
        script.Type(IDC_GCARD_NEW_PSWD2, "abc124");
        script.Click(IDOK);
        stillOpen = script.IsOpen();
        focusOnNew = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_GCARD_NEW_PSWD);
        script.Retype(IDC_GCARD_NEW_PSWD2, "abc123");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(focusOnOld);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focusOnNew);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "验证新口令没有通过！");
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"更改一卡通口令"});
    // The old password was left empty: an empty slot, then the new one.
    std::string expected(22, '\0');
    std::memcpy(expected.data() + 11, "abc123", 6);
    EXPECT_EQ(std::string(dialog.m_Record.data(), 22), expected);
}

TEST_F(CardReader, ThePasswordFieldsTakeTenCharactersEach) {
    CGCardPswdDlg dialog;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Type(IDC_GCARD_OLD_PSWD, "12345678901");
        EXPECT_EQ(script.Text(IDC_GCARD_OLD_PSWD), "1234567890");
        script.Type(IDC_GCARD_NEW_PSWD, "0987654321");
        script.Type(IDC_GCARD_NEW_PSWD2, "0987654321");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(std::string(dialog.m_Record.data(), 11), std::string("1234567890\0", 11));
    EXPECT_EQ(std::string(dialog.m_Record.data() + 11, 11), std::string("0987654321\0", 11));
}

}  // namespace
