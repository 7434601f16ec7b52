// Opening ordinary accounts through the real dialogs: the number, the prepayment and timer, the
// registration the cafe may require, and the fixed-period package with its defaults.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDialog>

#include "CBeginFixedTmDlg.h"
#include "DeskFixture.h"
#include "OpenNormalUserDlgs.h"
#include "RegisterDialogs.h"
#include "desk/CCashCalcDlg.h"
#include "desk/CExtendValidDateDlg.h"
#include "profile/private_profile.h"
#include "ui/date_time_ctrl.h"

namespace {

using ui_testing::DialogScript;

// Drives the account-opening dialogs and then checks what they stored, announced and reported. A
// test sets defaults in the shared context, queues handlers on the driver and only then calls
// DoModal, which runs the handlers in the order in which the dialogs appear. Handlers read the
// controls while a dialog is up and pass what they saw out through captured locals. Afterwards the
// account is read back through User or SQL, and the services double shows the calls it received.
class Opening : public DeskFixture {};

bool Checked(DialogScript& script, int id) {
    return static_cast<QAbstractButton*>(script.Control(id))->isChecked();
}

std::string Cfg(const std::string& path, const char* section, const char* key) {
    return GetPrivateProfileString(section, key, "", 64, path.c_str());
}

TEST_F(Opening, OpensWithTheDefaultsAndAnnouncesThePrepayment) {
    context.ServerSetting.NormalAdvPayment.Amount = Yuan(5);
    context.ServerSetting.NormalTimerType = 1;
    context.ServerSetting.NormalTimer = 30;
    COpenNormalUserDlg dialog(context, services, "123", 2, 6);
    // Starts as the opposite of the expected value, so the test also fails if the handler never
    // runs.
    bool minutesEnabled = false;
    std::string payment;
    driver.OnNextDialog([&](DialogScript& script) {
        minutesEnabled = script.IsEnabled(IDC_TIMER_MINUTES);
        payment = script.Text(IDC_OPEN_ADV_PAYMENT);
        EXPECT_EQ(script.Text(IDC_OPEN_CAPTION), "123");
        script.Retype(IDC_OPEN_ADV_PAYMENT, "10");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(minutesEnabled);
    EXPECT_EQ(payment, "5");
    auto user = User("123");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetTimerType(), 1);
    EXPECT_EQ(user.GetTimer(), 30);
    EXPECT_EQ(user.GetAdvPaymentCash().int64, Yuan(10).int64);
    EXPECT_EQ(user.GetCardType(), 6);
    // The card type sits in the high byte of the timer word.
    EXPECT_EQ(Query("Control.mdb", "SELECT TimerType FROM CurTab_UserProp WHERE UserID='123'"),
              std::to_string(6 * 256 + 1));
    EXPECT_EQ(services.added, std::vector<std::string>{"123"});
    // The announcement counts in hundredths of a yuan: 10 yuan is spoken as 1000.
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{1000});
}

// Kinds 2 and 3 are stored as they are, while 4 selects the same radio as 3 and is stored as 3.
// The minutes field is disabled in each case, yet the default of 45 still reaches the account.
TEST_F(Opening, DefaultTimerKindsSelectTheirRadioAndStillPassTheMinutes) {
    struct Case {
        std::int16_t kind;
        int radio;
        bool minutesEnabled;
        std::int16_t stored;
    } cases[] = {{2, IDC_TIMER_BY_PAYMENT, false, 2},
                 {3, IDC_TIMER_NONE, false, 3},
                 {4, IDC_TIMER_NONE, false, 3}};
    int n = 0;
    for (const auto& c : cases) {
        context.ServerSetting.NormalTimerType = c.kind;
        context.ServerSetting.NormalTimer = 45;
        // Gives the numbers 200, 201 and 202, since a number already in use would be refused in
        // the second pass.
        const std::string id = "20" + std::to_string(n++);
        COpenNormalUserDlg dialog(context, services, id, 1, 6);
        bool radio = false, enabled = true;
        driver.OnNextDialog([&](DialogScript& script) {
            radio = Checked(script, c.radio);
            enabled = script.IsEnabled(IDC_TIMER_MINUTES);
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.kind;
        EXPECT_TRUE(radio) << c.kind;
        EXPECT_EQ(enabled, c.minutesEnabled) << c.kind;
        EXPECT_EQ(User(id).GetTimerType(), c.stored) << c.kind;
        EXPECT_EQ(User(id).GetTimer(), 45) << c.kind;
        EXPECT_EQ(User(id).GetUseMode(), 1) << c.kind;
    }
}

TEST_F(Opening, MinutesOutsideTheDayAndANegativePrepaymentAreRefused) {
    context.ServerSetting.NormalTimerType = 1;
    COpenNormalUserDlg dialog(context, services, "301", 2, 6);
    // One answer for each refusal, queued ahead because the message boxes come up while the
    // handler below is still running.
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    bool focusOnPayment = false;
    driver.OnNextDialog([&](DialogScript& script) {
        // A day has 24 * 60 = 1440 minutes and the limit is inclusive: 1441 brings a message and
        // leaves the dialog open, 1440 passes. The bad prepayment is entered together with valid
        // minutes, so the second message can only be about the amount.
        script.Retype(IDC_TIMER_MINUTES, "1441");
        script.Click(IDOK);
        script.Retype(IDC_TIMER_MINUTES, "1440");
        script.Retype(IDC_OPEN_ADV_PAYMENT, "-1");
        script.Click(IDOK);
        focusOnPayment =
            script.Dialog().Dialog()->focusWidget() == script.Control(IDC_OPEN_ADV_PAYMENT);
        EXPECT_TRUE(script.IsOpen());
        script.Retype(IDC_OPEN_ADV_PAYMENT, "0");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请输入一个在 0 和 1440 之间的整数。");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "金额不能小于零！");
    EXPECT_EQ(driver.MessageBoxes()[1].caption, "Nestiva4 服务版");
    EXPECT_TRUE(focusOnPayment);
    EXPECT_EQ(User("301").GetTimer(), 1440);
    EXPECT_EQ(User("301").GetAdvPaymentCash().int64, 0);
}

// Both ways of opening reach the check for an existing number: plain OK, and the package confirmed
// in its own dialog. DoModal returns IDCANCEL although OK was clicked, so a caller can't take it
// for an opened account.
TEST_F(Opening, ANumberInUseClosesTheDialogAndWritesNothing) {
    OpenNormal("400", MinutesAgo(10), 3);
    for (bool package : {false, true}) {
        COpenNormalUserDlg dialog(context, services, "400", 2, 6);
        driver.AnswerMessageBox(IDOK);
        if (package) {
            driver.OnNextDialog([&](DialogScript& script) { script.Click(IDC_TIMER_FIXED); });
            driver.OnNextDialog([&](DialogScript& script) {
                script.Retype(IDC_FIXED_CHARGE, "10");
                static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_TIME))
                    ->SetTime(timekeeping::NowDate() + 1.0 / 24);
                script.Click(IDOK);
            });
        } else {
            driver.OnNextDialog([&](DialogScript& script) { script.Click(IDOK); });
        }
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(driver.MessageBoxes().back().text, "该用户已经存在！");
    }
    // The first account keeps its 3 yuan and remains the only row, which shows that neither pass
    // overwrote or added anything.
    EXPECT_EQ(User("400").GetAdvPaymentCash().int64, Yuan(3).int64);
    EXPECT_EQ(Count("Control.mdb", "CurTab_UserProp"), 1);
    EXPECT_TRUE(services.added.empty());
}

TEST_F(Opening, RequiredRegistrationCancelledWritesNothingAndAsksAgain) {
    context.MustReg = 1;
    COpenNormalUserDlg dialog(context, services, "500", 2, 6);
    driver.OnNextDialog([&](DialogScript& script) {
        // The click returns only after the registration dialog it opened has closed. IsOpen
        // therefore sees the state after the cancelled registration, and the second click asks for
        // it again.
        script.Click(IDOK);
        EXPECT_TRUE(script.IsOpen());
        script.Click(IDOK);
    });
    driver.OnNextDialog([&](DialogScript& script) { script.Click(IDCANCEL); });
    driver.OnNextDialog([&](DialogScript& script) {
        script.Type(IDC_REG_NAME, "张三");
        script.Type(IDC_REG_CERT_ID, "110101199001011234");
        script.Click(IDOK);
    });
    driver.AnswerMessageBox(IDYES);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"普通用户开户", "身份登记", "身份登记"}));
    auto user = User("500");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetRegistered(), 2);
    // Only the name and the certificate number were typed; the type 11 and the country were filled
    // in without typing. Query joins the columns with a bar.
    EXPECT_EQ(
        Query("Control.mdb",
              "SELECT Name, CertificateType, Country FROM CurTab_Registry WHERE UserID='500'"),
        "张三|11|中国");
    EXPECT_EQ(services.ConnectedSinks(), 0);
    EXPECT_EQ(services.events, std::vector<std::string>{"UpdateRegisterInfo"});
}

// Confirming the package also completes the opening: the first handler never clicks OK, yet
// DoModal returns IDOK.
TEST_F(Opening, APackageOpensWithItsMinutesAndTheCardTypeInTheTimerWord) {
    COpenNormalUserDlg dialog(context, services, "600", 2, 3);
    driver.OnNextDialog([&](DialogScript& script) { script.Click(IDC_TIMER_FIXED); });
    std::string cashLabel, cash;
    bool rsvShown = true;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Retype(IDC_FIXED_CHARGE, "10");
        cashLabel = script.Text(IDC_FIXED_CASH_LABEL);
        cash = script.Text(IDC_FIXED_CASH);
        rsvShown = script.IsShown(IDC_FIXED_RSV);
        // The end is split over two controls, the day in one and the time in the other; 120.0 /
        // 1440 of a day is two hours.
        static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_DATE))
            ->SetTime(timekeeping::NowDate());
        static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_TIME))
            ->SetTime(timekeeping::NowDate() + 120.0 / 1440);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(cashLabel, "现金支付：");
    EXPECT_EQ(cash, "￥10.00");
    EXPECT_FALSE(rsvShown);
    auto user = User("600");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetTimer(), 120);
    EXPECT_EQ(user.GetTimerType(), 6);
    EXPECT_EQ(user.GetAdvPaymentCash().int64, Yuan(10).int64);
    EXPECT_EQ(Query("Control.mdb", "SELECT TimerType FROM CurTab_UserProp WHERE UserID='600'"),
              std::to_string(3 * 256 + 6));
    // The package path asks no registration and announces only the package's cash.
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{1000});
    const std::string cfg = context.GetCfgPath();
    // The confirmed entries are saved as defaults. The end of 11:30:00 is the fixture's 09:30 plus
    // the 120 minutes.
    EXPECT_EQ(Cfg(cfg, "FixedTm Defaults", "Charge"), "10");
    EXPECT_EQ(Cfg(cfg, "FixedTm Defaults", "Date"), "2026-03-14");
    EXPECT_EQ(Cfg(cfg, "FixedTm Defaults", "Time"), "11:30:00");
}

TEST_F(Opening, ACancelledPackageSelectsTheDefaultTimerAgain) {
    context.ServerSetting.NormalTimerType = 2;
    COpenNormalUserDlg dialog(context, services, "700", 2, 6);
    bool byPayment = false, fixed = true, minutes = true;
    driver.OnNextDialog([&](DialogScript& script) {
        // By the time this click returns, the package dialog has opened and been cancelled, so the
        // reads below see the restored choice: kind 2, by payment, with the minutes disabled.
        script.Click(IDC_TIMER_FIXED);
        byPayment = Checked(script, IDC_TIMER_BY_PAYMENT);
        fixed = Checked(script, IDC_TIMER_FIXED);
        minutes = script.IsEnabled(IDC_TIMER_MINUTES);
        EXPECT_TRUE(script.IsOpen());
        script.Click(IDCANCEL);
    });
    driver.OnNextDialog([&](DialogScript& script) { script.Click(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(byPayment);
    EXPECT_FALSE(fixed);
    EXPECT_FALSE(minutes);
    EXPECT_FALSE(User("700"));
}

TEST_F(Opening, TheUserNumberTakesAtMostNineCharacters) {
    COpenUserIDDlg dialog;
    driver.OnNextDialog([&](DialogScript& script) {
        // Ten characters are typed; the tenth is dropped, and OK accepts the nine that are left.
        script.Type(IDC_OPEN_USER_ID, "1234567890");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strUserID, "123456789");
}

}  // namespace
