// Codes typed or swiped at the desk: the caption label, opening and closing by the account's
// kind, the members' branches (package validity, password by balance, the top-up prompt with
// its bonus), a failing top-up that books nothing further, and the one-card rules refusing codes.
#include <gtest/gtest.h>

#include "CVerifyPswdDlg.h"
#include "CodeReaderDesk.h"
#include "DeskFixture.h"
#include "HarroletPtr.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"

namespace {

using ui_testing::DialogScript;

class CodeReaderDeskTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        hooks.setCaption = [this](const std::string& text) { captions.push_back(text); };
        hooks.memberCheckOut = [this](const std::string& id) { checkedOut.push_back(id); };
        hooks.addStoredValue = [this](const std::string&, CY) { return topUp; };
    }
    void Swipe(const std::string& code, std::int16_t useMode = 2) {
        CCodeReaderDesk desk(context, services, bonuses, dotRule, hooks);
        desk.OnNormalUserCmd(code, useMode);
    }
    void AddPackageMember(const std::string& id, DATE validity) {
        AddMemberRecord(id, context.LimitTmUserTypeName, 0);
        CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .Add(id, timekeeping::NowDate() - 10, validity, 0, context.ConnMember.get());
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    CRsvLargressList bonuses;
    CMemberDotRule dotRule;
    CodeReaderDeskHooks hooks;
    std::vector<std::string> captions, checkedOut;
    std::optional<CY> topUp;
};

TEST_F(CodeReaderDeskTest, TheLabelShowsTheDigitsOrThePrompt) {
    CCodeReaderDesk desk(context, services, bonuses, dotRule, hooks);
    desk.OnRefresh("");
    desk.OnRefresh("123");
    EXPECT_EQ(captions, (std::vector<std::string>{"直接划卡...", "123"}));
}

TEST_F(CodeReaderDeskTest, ACodeWith999OpensAStafferAndSwipingItAgainClosesIt) {
    driver.AnswerMessageBox(IDYES);
    Swipe("12999");
    ASSERT_TRUE(User("12999"));
    EXPECT_EQ(User("12999").GetUserType().utf8(), context.StafferUserTypeName);
    EXPECT_EQ(User("12999").GetCardType(), 5);
    EXPECT_EQ(services.added, std::vector<std::string>{"12999"});

    driver.AnswerMessageBox(IDYES);
    Swipe("12999");
    EXPECT_FALSE(User("12999"));
    EXPECT_EQ(services.ConnectedSinks(), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"是否建立12999工作人员帐户？",
                                                 "是否注销12999工作人员帐户？"}));
    EXPECT_EQ(driver.MessageBoxes()[1].caption, "注销工作人员帐户");
    EXPECT_EQ(driver.MessageBoxes()[1].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(CodeReaderDeskTest, OtherCodesOpenTheOrdinaryDialogsAndAMemberGoesToItsCheckOut) {
    driver.OnNextDialog([](DialogScript&) {});
    Swipe("1299");
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"普通用户开户"});
    OpenNormal("1300", MinutesAgo(10), 5);
    driver.OnNextDialog([](DialogScript&) {});
    Swipe("1300");
    EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"普通用户开户", "普通用户结帐"}));
    OpenMember("8001", "会员", 10);
    Swipe("8001");
    EXPECT_EQ(checkedOut, std::vector<std::string>{"8001"});
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(CodeReaderDeskTest, APackageMemberIsRefusedWhenExpiredAndOpenedWhenValid) {
    AddPackageMember("7001", timekeeping::NowDate() - 1);
    driver.AnswerMessageBox(IDOK);
    Swipe("7001");
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，此卡已经过期！"});
    EXPECT_TRUE(driver.Dialogs().empty());  // no password asked
    EXPECT_FALSE(User("7001"));

    driver.Clear();
    AddPackageMember("7002", timekeeping::NowDate() + 30);
    driver.OnNextDialog([](DialogScript& script) {
        script.Retype(IDC_PSWD, "pw");
        script.Click(IDOK);
    });
    driver.AnswerMessageBox(IDYES);
    Swipe("7002");
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"验证口令"});
    EXPECT_EQ(Texts(), std::vector<std::string>{"是否建立7002包时间会员帐户？"});
    ASSERT_TRUE(User("7002"));
    EXPECT_EQ(services.added, std::vector<std::string>{"7002"});
}

TEST_F(CodeReaderDeskTest, ThePasswordIsAskedOnlyWhenTheBalanceWasAboveZero) {
    AddMemberRecord("8002", "会员", 0);
    context.RemaindAddRsv = Yuan(10);
    driver.AnswerMessageBox(IDNO);  // no top-up
    driver.OnNextDialog([](DialogScript&) {});
    Swipe("8002");
    EXPECT_EQ(Texts(), std::vector<std::string>{"金额快用完了，是否立即充值？"});
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"会员用户开户"});

    driver.Clear();
    AddMemberRecord("8003", "会员", 20);
    driver.OnNextDialog([](DialogScript&) {});  // the password is not given
    Swipe("8003");
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"验证口令"});
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(CodeReaderDeskTest, ATopUpBooksThePaidAmountAsCashAndTheBonusAsStoredValue) {
    AddMemberRecord("8004", "会员", 5);
    context.RemaindAddRsv = Yuan(10);
    bonuses.Add(RsvLargressItem{Yuan(100), Yuan(20)});
    topUp = Yuan(100);
    driver.AnswerMessageBox(IDYES);
    driver.OnNextDialog([](DialogScript& script) {
        script.Retype(IDC_PSWD, "pw");
        script.Click(IDOK);
    });
    driver.OnNextDialog([](DialogScript&) {});
    Swipe("8004");
    EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"验证口令", "会员用户开户"}));
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserID, UserType, ResultMoney, FactMoney FROM "
                    "BusTab_CashIncome"),
              "4|8004|会员|1000000|1000000");
    EXPECT_EQ(Query("Member.mdb", "SELECT AddMoney, Event FROM MemTab_RsvSale"), "1200000|2");
    EXPECT_EQ(Query("Member.mdb", "SELECT EventMoney, Event FROM MemTab_History"), "1200000|2");
    EXPECT_EQ(Query("Member.mdb", "SELECT RemainMoney FROM MemTab_Member WHERE MemberID='8004'"),
              "1250000");
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{10000});
}

TEST_F(CodeReaderDeskTest, AFailingTopUpIsShownAndBooksNothing) {
    AddMemberRecord("8005", "会员", 5);
    context.RemaindAddRsv = Yuan(10);
    topUp = Yuan(50);
    Execute("Member.mdb",
            "CREATE TRIGGER refuse BEFORE UPDATE ON MemTab_Member "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript&) {});
    Swipe("8005");  // the password dialog follows, as after a declined top-up
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"金额快用完了，是否立即充值？", "增加储值金失败！"}));
    EXPECT_EQ(driver.MessageBoxes()[1].caption, "错误");
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"验证口令"});
    EXPECT_EQ(Count("Business.mdb", "BusTab_CashIncome"), 0);
    EXPECT_EQ(Count("Member.mdb", "MemTab_RsvSale"), 0);
    EXPECT_EQ(Count("Member.mdb", "MemTab_History"), 0);
    EXPECT_TRUE(services.spoken.empty());
}

// A cafe with a one-card system whose rules the test sets (the one-card double).
class CodeReaderRules : public CodeReaderDeskTest {
protected:
    void SetUp() override {
        folder.UseGCardDouble();
        CodeReaderDeskTest::SetUp();
    }
    ~CodeReaderRules() override { ::unsetenv("NESTIVA_GCARD_DOUBLE"); }
};

TEST_F(CodeReaderRules, TheOneCardRulesRefuseCodesThatOpenNoAccount) {
    AddMemberRecord("8101", "会员", 20);
    OpenNormal("1301", MinutesAgo(10), 5);
    const struct {
        const char* rule;
        const char* value;
        std::int32_t card7IsTemp;
        const char* code;
        const char* text;  // empty: no refusal
        const char* caption;
    } cases[] = {
        {"IsAllowed", "0", 1, "1299", "对不起，按国家规定，当前时段不允许营业！", "用户限制"},
        {"IsAllowed", "0", 1, "8101", "对不起，按国家规定，当前时段不允许营业！", "用户限制"},
        // Business hours close no open account: its check-out comes first.
        {"IsAllowed", "0", 1, "1301", "", ""},
        {"AllowNewByKey", "0", 1, "8101", "对不起，会员用户必须使用一卡通！", "使用限制"},
        {"AllowNewByKey", "0", 1, "1299", "", ""},
        {"AllowNewByKey", "1", 0, "1299", "对不起，请使用一卡通卡开户！", "使用限制"},
        {"AllowNewByKey", "1", 0, "12999", "对不起，请使用一卡通卡开户！", "使用限制"},
    };
    for (const auto& c : cases) {
        folder.SetGCardDouble("IsAllowed", "1");
        folder.SetGCardDouble("AllowNewByKey", "1");
        folder.SetGCardDouble(c.rule, c.value);
        context.Card7IsTemp = c.card7IsTemp;
        driver.Clear();
        // A refusal is a box; a code that opens an account, the opening dialog.
        if (*c.text != '\0')
            driver.AnswerMessageBox(IDOK);
        else
            driver.OnNextDialog([](DialogScript&) {});
        Swipe(c.code);
        const std::string what = std::string(c.rule) + "=" + c.value + " " + c.code;
        if (*c.text == '\0') {
            EXPECT_TRUE(driver.MessageBoxes().empty()) << what;
            EXPECT_EQ(driver.Dialogs().size(), 1u) << what;
            continue;
        }
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << what;
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.text) << what;
        EXPECT_EQ(driver.MessageBoxes()[0].caption, c.caption) << what;
        EXPECT_EQ(driver.MessageBoxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION))
            << what;
        EXPECT_TRUE(driver.Dialogs().empty()) << what;
        EXPECT_FALSE(User(c.code)) << what;
    }
    EXPECT_TRUE(services.added.empty());
}

}  // namespace
