// Every amount the desk takes for an account or a member: below zero it is refused with the
// same words, the dialog stays open with the focus on the field; zero goes through.
#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <memory>

#include "COpenGCardMemberUserDlg.h"
#include "COpenGCardUserDlg.h"
#include "COpenMemberUserDlg.h"
#include "DeskFixture.h"
#include "HarroletPtr.h"
#include "MemberRsvDlgs.h"
#include "NewMemberDlgs.h"
#include "OpenNormalUserDlgs.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_members/CRsvLargressList.h"
#include "desk/CMemberDrawCashDlg.h"
#include "profile/private_profile.h"

namespace {

using ui_testing::DialogScript;

class NegativeAmounts : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        context.ServerSetting.PubTitle = "本网吧";
        const std::string cfg = context.GetCfgPath();
        WritePrivateProfileString("UserType", "Count", "1", cfg.c_str());
    }
    _RecordsetPtr Member(const std::string& id) {
        AddMemberRecord(id, "会员", 10);
        return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .GetByMemberID(id, context.ConnMember.get());
    }
    static GCardHolderRecord Card(const std::string& number) {
        GCardHolderRecord card;
        card.CardNumber = number;
        card.CardType = 1;
        card.Name = "李小明";
        card.CertificateType = "11";
        card.Country = "中国";
        return card;
    }
};

TEST_F(NegativeAmounts, EveryAmountFieldRefusesLessThanZeroAndTakesZero) {
    CRsvLargressList largess(context.GetCfgPath());
    struct Field {
        const char* dialog;
        int id;
        std::function<std::unique_ptr<CDialog>()> make;
    } fields[] = {
        {"开户", IDC_OPEN_ADV_PAYMENT,
         [&] { return std::make_unique<COpenNormalUserDlg>(context, services, "401", 2, 6); }},
        {"一卡通开户", IDC_OPEN_ADV_PAYMENT,
         [&] { return std::make_unique<COpenGCardUserDlg>(context, services, Card("402"), 2); }},
        {"会员开户 储值金", IDC_MEMBER_RSV_ADV,
         [&] {
             return std::make_unique<COpenMemberUserDlg>(context, services, Member("403"), "会员",
                                                         0);
         }},
        {"会员开户 现金", IDC_MEMBER_CASH_ADV,
         [&] {
             return std::make_unique<COpenMemberUserDlg>(context, services, Member("404"), "会员",
                                                         0);
         }},
        {"一卡通会员开户 储值金", IDC_MEMBER_RSV_ADV,
         [&] {
             return std::make_unique<COpenGCardMemberUserDlg>(context, services, Member("405"),
                                                              Card("405"));
         }},
        {"一卡通会员开户 现金", IDC_MEMBER_CASH_ADV,
         [&] {
             return std::make_unique<COpenGCardMemberUserDlg>(context, services, Member("406"),
                                                              Card("406"));
         }},
        {"增加储值金", IDC_ADD_RSV_AMOUNT,
         [&] {
             AddMemberRecord("407", "会员", 10);
             return std::make_unique<CMemberAddRsvDlg>(context, largess, "407", Yuan(10));
         }},
        {"新建会员帐户", IDC_NEWM_DEPOSIT,
         [&] {
             WritePrivateProfileString("UserType", "Count", "2", context.GetCfgPath().c_str());
             return std::make_unique<CNewMemberAccountDlg>(context);
         }},
        {"新建会员", IDC_NEWM_DEPOSIT,
         [&] { return std::make_unique<CNewMemberDlg>(context, Card("409")); }},
        {"提取现金", IDC_DRAW_AMOUNT,
         [&] {
             AddMemberRecord("410", "会员", 10);
             return std::make_unique<CMemberDrawCashDlg>(context.CurrencyUtil,
                                                         context.ConnMember.get(), "410", Yuan(10));
         }},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.dialog);
        auto dialog = field.make();
        const auto before = driver.MessageBoxes().size();
        driver.AnswerMessageBox(IDOK);
        bool open = false, focused = false;
        driver.OnNextDialog([&](DialogScript& script) {
            script.Retype(field.id, "-0.01");
            script.Click(IDOK);
            open = script.IsOpen();
            focused = script.Dialog().Dialog()->focusWidget() == script.Control(field.id);
            script.Retype(field.id, "0");
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog->DoModal(), IDOK);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        ASSERT_EQ(driver.MessageBoxes().size(), before + 1);
        EXPECT_EQ(driver.MessageBoxes().back().text, "金额不能小于零！");
    }
}

}  // namespace
