// The fixed-period package dialog on its own: the split between stored value and cash, the end
// time and the cafe's limits, and the defaults it keeps in corvala.cfg.
#include <gtest/gtest.h>
#include <QDialog>

#include "CBeginFixedTmDlg.h"
#include "DeskFixture.h"
#include "HarroletPtr.h"
#include "common_controls/ColorStatic.h"
#include "desk/CExtendValidDateDlg.h"
#include "desk/DeskAmounts.h"
#include "profile/private_profile.h"
#include "text/ole_date.h"
#include "ui/date_time_ctrl.h"

namespace {

using ui_testing::DialogScript;

class FixedTm : public DeskFixture {
protected:
    static void SetEnd(DialogScript& script, DATE end) {
        static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_DATE))->SetTime(end);
        static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_TIME))->SetTime(end);
    }
    static COLORREF Colour(DialogScript& script, int id) {
        return static_cast<CColorStatic*>(script.Control(id))->GetTextColor();
    }
};

TEST_F(FixedTm, TheChargeSplitsBetweenStoredValueAndCash) {
    AddMemberRecord("m30", "会员", 30);
    AddMemberRecord("m80", "会员", 80);
    CBeginFixedTmDlg::Settlement none{};
    CBeginFixedTmDlg::Settlement changeDue{};
    changeDue[7] = Yuan(-3);
    struct Case {
        std::int32_t mode;
        const char* user;
        CBeginFixedTmDlg::Settlement amounts;
        bool rsvShown;
        const char* rsvLabel;
        const char* rsv;
        const char* cashLabel;
        const char* cash;
        COLORREF cashColour;
    } cases[] = {
        {0, "n1", none, false, "", "", "现金支付：", "￥50.00", desk::kPayColour},
        {1, "m30", none, true, "储值金支付：", "￥30.00", "现金支付：", "￥20.00",
         desk::kPayColour},
        {1, "m80", none, true, "储值金支付：", "￥50.00", "现金支付：", "￥0.00", desk::kPayColour},
        {1, "m80", changeDue, true, "储值金支付：", "￥50.00", "现金找零：", "￥3.00",
         desk::kChangeColour},
    };
    for (const auto& c : cases) {
        WritePrivateProfileString("FixedTm Defaults", "Charge", "50", context.GetCfgPath().c_str());
        CBeginFixedTmDlg dialog(context, services, c.mode, c.user, c.amounts);
        bool rsvShown = false;
        std::string rsvLabel, rsv, cashLabel, cash, retyped;
        COLORREF colour = 0;
        driver.OnNextDialog([&](DialogScript& script) {
            rsvShown = script.IsShown(IDC_FIXED_RSV);
            rsvLabel = script.Text(IDC_FIXED_RSV_LABEL);
            rsv = script.Text(IDC_FIXED_RSV);
            cashLabel = script.Text(IDC_FIXED_CASH_LABEL);
            cash = script.Text(IDC_FIXED_CASH);
            colour = Colour(script, IDC_FIXED_CASH);
            // Typing the same charge again shows the same split.
            script.Retype(IDC_FIXED_CHARGE, "50");
            retyped = script.Text(IDC_FIXED_CASH);
            script.Click(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(rsvShown, c.rsvShown) << c.user;
        if (c.rsvShown) {
            EXPECT_EQ(rsvLabel, c.rsvLabel) << c.user;
            EXPECT_EQ(rsv, c.rsv) << c.user;
        }
        EXPECT_EQ(cashLabel, c.cashLabel) << c.user;
        EXPECT_EQ(cash, c.cash) << c.user;
        EXPECT_EQ(retyped, c.cash) << c.user;
        EXPECT_EQ(colour, c.cashColour) << c.user;
    }
}

TEST_F(FixedTm, EndTimesAndLimitsAreRefusedWithTheirCaptionAndFocus) {
    context.FixedTmLimit.GreatestPayment = Yuan(100);
    context.FixedTmLimit.GreatestPeriod = 600;
    struct Case {
        const char* charge;
        double hoursAhead;
        const char* text;
        const char* caption;
        int focus;
    } cases[] = {{"10", 0, "请正确设置结束时间！", "结束时间无效", IDC_FIXED_DATE},
                 {"150", 2, "收取费用超出允许范围！", "数据无效", IDC_FIXED_CHARGE},
                 {"10", 11, "时段累计时间超过允许范围！", "数据无效", IDC_FIXED_TIME}};
    for (const auto& c : cases) {
        CBeginFixedTmDlg dialog(context, services, 0, "n1", {});
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        bool focus = false, open = false;
        driver.OnNextDialog([&](DialogScript& script) {
            script.Retype(IDC_FIXED_CHARGE, c.charge);
            SetEnd(script, timekeeping::NowDate() + c.hoursAhead / 24);
            script.Click(IDOK);
            open = script.IsOpen();
            focus = script.Dialog().Dialog()->focusWidget() == script.Control(c.focus);
            script.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.text;
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.text);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, c.caption);
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation) << c.text;
        EXPECT_TRUE(open) << c.text;
        EXPECT_TRUE(focus) << c.text;
    }
    EXPECT_EQ(GetPrivateProfileString("FixedTm Defaults", "Charge", "none", 31,
                                      context.GetCfgPath().c_str()),
              "none");
}

TEST_F(FixedTm, AConfirmedPackageIsTheNextDefault) {
    {
        CBeginFixedTmDlg dialog(context, services, 0, "n1", {});
        driver.OnNextDialog([&](DialogScript& script) {
            script.Retype(IDC_FIXED_CHARGE, "12.5");
            SetEnd(script, timekeeping::NowDate() + 1.0 / 24 + 1.0 / 1440);
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(desk::MinutesUntil(dialog.m_EndTm), 61);
        EXPECT_EQ(dialog.m_cyCashTotal.int64, Yuan(12.5).int64);
    }
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{1250});
    const std::string cfg = folder.Take("corvala.cfg");
    EXPECT_NE(cfg.find("[FixedTm Defaults]\r\nCharge=12.5\r\nDate=2026-03-14\r\nTime=10:31:00\r\n"),
              std::string::npos);
    CBeginFixedTmDlg again(context, services, 0, "n1", {});
    std::string charge;
    DATE date = 0, time = 0;
    driver.OnNextDialog([&](DialogScript& script) {
        charge = script.Text(IDC_FIXED_CHARGE);
        static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_DATE))->GetTime(date);
        static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_TIME))->GetTime(time);
        script.Click(IDCANCEL);
    });
    again.DoModal();
    EXPECT_EQ(charge, "12.5");
    EXPECT_EQ(text::FormatDate(date, "%Y-%m-%d"), "2026-03-14");
    EXPECT_EQ(text::FormatDate(time, "%H:%M"), "10:31");
}

TEST_F(FixedTm, TheValidityExtensionTakesAnyDateAndAValidAmount) {
    CExtendValidDateDlg dialog;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        script.Retype(IDC_EXTEND_AMOUNT, "abc");
        script.Click(IDOK);
        static_cast<CDateTimeCtrl*>(script.Control(IDC_EXTEND_DATE))
            ->SetTime(timekeeping::NowDate() - 400);
        script.Retype(IDC_EXTEND_AMOUNT, "30");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请输入一个货币值。");
    EXPECT_EQ(text::FormatDate(dialog.m_ValidDate, "%Y-%m-%d"), "2025-02-07");
    EXPECT_EQ(dialog.m_cyAmount, Yuan(30).int64);
}

}  // namespace
