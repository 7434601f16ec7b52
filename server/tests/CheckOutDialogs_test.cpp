// Checking ordinary users out through the real dialogs: one user (pay, change, bad debt,
// package), several users (the input buffer, totals, a user gone or replaced, a failing
// payment), and the details, small money dialogs and charges around them.
#include <gtest/gtest.h>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>

#include "HarroletPtr.h"

#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include "CBeginFixedTmDlg.h"
#include "CMultiCheckOutDlg.h"
#include "CUserDetailDlg.h"
#include "DeskFixture.h"
#include "NormalCheckOutDlgs.h"
#include "OtherDialogs.h"
#include "PaymentDialogs.h"
#include "RegisterDialogs.h"
#include "common_controls/ColorStatic.h"
#include "desk/CCashCalcDlg.h"
#include "profile/private_profile.h"
#include "ui/date_time_ctrl.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui/tree_ctrl.h"

namespace {

using ui_testing::DialogScript;

class CheckOut : public DeskFixture {
protected:
    std::string CashIncome() {
        return Query("Business.mdb",
                     "SELECT IncomeType, UserID, ResultMoney, FactMoney FROM BusTab_CashIncome");
    }
};

TEST_F(CheckOut, ChangeDueIsShownInRedAndBookedAsKept) {
    OpenNormal("101", MinutesAgo(60), 10);
    CNormalCheckOutDlg dialog(context, services, "101");
    std::string label, amount, group;
    bool calc = true;
    driver.OnNextDialog([&](DialogScript& script) {
        label = script.Text(IDC_CHECK_PAY_LABEL);
        amount = script.Text(IDC_CHECK_AMOUNT);
        group =
            static_cast<QGroupBox*>(script.Control(IDC_CHECK_FACT_GROUP))->title().toStdString();
        calc = script.IsEnabled(IDC_CHECK_CALC);
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/normal_check_out.png");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(label, "找零：");
    EXPECT_EQ(amount, "￥7.00");
    EXPECT_EQ(group, "实际找零");
    EXPECT_FALSE(calc);
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{-700});
    EXPECT_EQ(CashIncome(), "1|101|30000|30000");
    EXPECT_FALSE(User("101"));
    EXPECT_EQ(services.ConnectedSinks(), 0);
    EXPECT_NE(std::find(services.events.begin(), services.events.end(), "DeleteUser"),
              services.events.end());
    EXPECT_TRUE(std::filesystem::exists(OutputFolder() + "/normal_check_out.png"));
}

TEST_F(CheckOut, AChangedActualAmountShowsAsADifferenceOfTheIncome) {
    struct Case {
        const char* id;
        double prepayment;
        const char* typed;
        std::int32_t changeFactPay;
        const char* income;
    } cases[] = {{"201", 0, "2", 1, "30000|20000"},
                 {"202", 0, "2", 0, "30000|30000"},
                 {"203", 10, "8", 1, "30000|20000"}};
    for (const auto& c : cases) {
        OpenNormal(c.id, MinutesAgo(60), c.prepayment);
        context.ChangeFactPay = c.changeFactPay;
        CNormalCheckOutDlg dialog(context, services, c.id);
        bool enabled = false;
        driver.OnNextDialog([&](DialogScript& script) {
            enabled = script.IsEnabled(IDC_CHECK_FACT);
            if (enabled) script.Retype(IDC_CHECK_FACT, c.typed);
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(enabled, c.changeFactPay != 0) << c.id;
        EXPECT_EQ(Query("Business.mdb",
                        std::string("SELECT ResultMoney, FactMoney FROM BusTab_CashIncome "
                                    "WHERE UserID='") +
                            c.id + "'"),
                  c.income)
            << c.id;
    }
    EXPECT_EQ(services.ConnectedSinks(), 0);
}

TEST_F(CheckOut, ABadDebtBooksTheReasonAndNoIncome) {
    WritePrivateProfileString("BadDebts", "Count", "3", context.GetCfgPath().c_str());
    WritePrivateProfileString("BadDebts", "BadDebts0", "多余用户", context.GetCfgPath().c_str());
    WritePrivateProfileString("BadDebts", "BadDebts1", "", context.GetCfgPath().c_str());
    WritePrivateProfileString("BadDebts", "BadDebts2", "免收费用", context.GetCfgPath().c_str());
    OpenNormal("300", MinutesAgo(60), 0);
    CNormalCheckOutDlg dialog(context, services, "300");
    int reasons = 0;
    driver.OnNextDialog([&](DialogScript& script) { script.Click(IDC_CHECK_BAD_DEBTS); });
    driver.OnNextDialog([&](DialogScript& script) {
        reasons = static_cast<QComboBox*>(script.Control(IDC_BAD_DEBTS_REASON))->count();
        script.Retype(IDC_BAD_DEBTS_REASON, "顾客逃单");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(reasons, 2);
    EXPECT_EQ(Count("Business.mdb", "BusTab_CashIncome"), 0);
    EXPECT_EQ(Query("Business.mdb", "SELECT UserID, Reason FROM BusTab_BadDebts"), "300|顾客逃单");
    EXPECT_FALSE(User("300"));
    EXPECT_EQ(services.ConnectedSinks(), 0);
}

TEST_F(CheckOut, AUserWhoLeftMeanwhileIsNotBooked) {
    OpenNormal("400", MinutesAgo(30), 0);
    CNormalCheckOutDlg dialog(context, services, "400");
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers()).Remove("400");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.MessageBoxes().back().text, "该用户不存在！");
    EXPECT_EQ(Count("Business.mdb", "BusTab_CashIncome"), 0);
}

TEST_F(CheckOut, APackageConversionKeepsTheUserOnTheFixedTimer) {
    OpenNormal("500", MinutesAgo(60), 0);
    CNormalCheckOutDlg dialog(context, services, "500");
    std::string cash;
    driver.OnNextDialog([&](DialogScript& script) { script.Click(IDC_CHECK_FIXED_TM); });
    driver.OnNextDialog([&](DialogScript& script) {
        script.Retype(IDC_FIXED_CHARGE, "20");
        cash = script.Text(IDC_FIXED_CASH);
        static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_TIME))
            ->SetTime(timekeeping::NowDate() + 3.0 / 24);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The current use (3.00) and the package (20.00) are paid together.
    EXPECT_EQ(cash, "￥23.00");
    auto user = User("500");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetTimerType(), 6);
    EXPECT_EQ(user.GetTimer(), 180);
    EXPECT_EQ(user.GetAdvPaymentCash().int64, Yuan(20).int64);
    EXPECT_EQ(services.refreshed, std::vector<std::string>{"500"});
}

TEST_F(CheckOut, TheCalculatorStartsAtAHundredAndFollowsTheTyping) {
    CCashCalcDlg dialog(context.CurrencyUtil, Yuan(62.5));
    std::string start, typed, due;
    bool okShown = true;
    driver.OnNextDialog([&](DialogScript& script) {
        due = script.Text(IDC_CALC_DUE);
        start = script.Text(IDC_CALC_CHANGE);
        okShown = script.IsShown(IDOK);
        script.Retype(IDC_CALC_RECEIVED, "50");
        typed = script.Text(IDC_CALC_CHANGE);
        script.Retype(IDC_CALC_RECEIVED, "");
        EXPECT_EQ(script.Text(IDC_CALC_CHANGE), typed);
        script.PressKey(IDC_CALC_RECEIVED, Qt::Key_Escape);
    });
    dialog.DoModal();
    EXPECT_EQ(due, "￥62.50");
    EXPECT_EQ(start, "￥37.50");
    EXPECT_EQ(typed, "￥-12.50");
    EXPECT_FALSE(okShown);
}

class MultiCheckOut : public DeskFixture {
protected:
    void Keys(DialogScript& script, const std::string& keys) {
        for (char key : keys) {
            if (!script.Dialog().Dialog()->focusWidget())
                script.Control(IDC_MULTI_LIST)->setFocus();
            QWidget* target = script.Dialog().Dialog()->focusWidget();
            const int code = key == '\r' ? Qt::Key_Return : key == '\b' ? Qt::Key_Backspace : 0;
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier,
                            code ? QString() : QString(QChar(key)));
            QApplication::sendEvent(target, &press);
        }
    }
    std::vector<std::string> Rows(DialogScript& script) {
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_MULTI_LIST));
        std::vector<std::string> rows;
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0) + " " + list->GetItemText(i, 1) + " " +
                           list->GetItemText(i, 2));
        return rows;
    }
};

TEST_F(MultiCheckOut, KeySequencesAddOnlyCompletedNumbers) {
    OpenNormal("123", MinutesAgo(60), 0);
    struct Case {
        const char* keys;
        std::size_t rows;
        const char* buffer;
    } cases[] = {{"12\r", 0, ""},         {"1x23\r", 0, ""},   {"12\b3\r", 0, ""},
                 {"99123\r", 0, "99123"}, {"123\r", 1, "123"}, {"4444412300\r", 0, ""}};
    for (const auto& c : cases) {
        CMultiCheckOutDlg dialog(context, services);
        std::size_t rows = 99;
        std::string buffer;
        if (std::string(c.keys) == "99123\r") driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([&](DialogScript& script) {
            Keys(script, c.keys);
            rows = Rows(script).size();
            buffer = dialog.InputBuffer();
            script.Click(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(rows, c.rows) << c.keys;
        EXPECT_EQ(buffer, c.buffer) << c.keys;
    }
    EXPECT_TRUE(User("123"));
}

TEST_F(MultiCheckOut, TotalsRefusalsAndTheCheckOutOfEveryone) {
    OpenNormal("111", MinutesAgo(100), 0);  // owes 5.00
    OpenNormal("222", MinutesAgo(40), 10);  // gets 8.00 back
    OpenNormal("333", MinutesAgo(60), 0);   // leaves before the check-out
    OpenNormal("444", MinutesAgo(60), 0);   // replaced by a new account of the same number
    std::vector<std::string> rows;
    std::string total, totalLabel, fact;
    CMultiCheckOutDlg dialog(context, services);
    driver.AnswerMessageBox(IDOK);  // already added
    driver.AnswerMessageBox(IDOK);  // nobody has 999
    driver.OnNextDialog([&](DialogScript& script) {
        Keys(script, "111\r222\r111\r999\r333\r444\r");
        totalLabel = script.Text(IDC_MULTI_TOTAL_LABEL);
        total = script.Text(IDC_MULTI_TOTAL);
        rows = Rows(script);
        auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
        users.Remove("333");
        users.Remove("444");
        OpenNormal("444", MinutesAgo(1), 0);
        script.Click(IDC_MULTI_CHECK_OUT);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "111 付款：￥5.00 实际付款：￥5.00", "222 找零：￥8.00 实际找零：￥8.00",
                        "333 付款：￥3.00 实际付款：￥3.00", "444 付款：￥3.00 实际付款：￥3.00"}));
    EXPECT_EQ(totalLabel, "付款总额：");
    EXPECT_EQ(total, "￥3.00");
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "此用户已经加入！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "此用户不存在！");
    EXPECT_EQ(Query("Business.mdb", "SELECT UserID FROM BusTab_CashIncome ORDER BY UserID"),
              "111;222");
    EXPECT_TRUE(User("444"));
    EXPECT_EQ(services.ConnectedSinks(), 0);
    // One announcement per refresh of the totals: one per user added.
    EXPECT_EQ(services.spoken, (std::vector<std::int32_t>{500, -300, 0, 300}));
}

TEST_F(CheckOut, DetailsShowThePropertiesAndCloseTheRunningRecord) {
    OpenNormal("600", MinutesAgo(60), 5, 1, 90);
    User("600").PutPswd("qmtrvlqmtr");
    CUserDetailDlg dialog(context, services, "600");
    std::vector<std::string> properties, uses;
    std::string title;
    driver.OnNextDialog([&](DialogScript& script) {
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_DETAIL_LIST));
        dialog.ShowView(0);
        for (int i = 0; i < list->GetItemCount(); ++i)
            properties.push_back(list->GetItemText(i, 0));
        dialog.ShowView(2);
        for (int i = 0; i < list->GetItemCount(); ++i) uses.push_back(list->GetItemText(i, 1));
        title = script.Text(IDC_DETAIL_TITLE);
        dialog.ShowView(1);
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/user_detail.png");
        script.Dialog().EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(properties, (std::vector<std::string>{
                              "用户编号：600", "用户类型：普通用户", "使用方式：互联网",
                              "开始时间：2026/03/14 08:30", "机器编号：",
                              "定时状态：按时间定,定时时间为90分钟", "登记状态：", "临时口令："}));
    EXPECT_EQ(uses, std::vector<std::string>{"60分钟"});
    EXPECT_EQ(title, " 600 使用记录");
    EXPECT_TRUE(std::filesystem::exists(OutputFolder() + "/user_detail.png"));
}

TEST_F(CheckOut, APrepaymentTopUpCountsTheTimerFromTheBeginAndClampsNegatives) {
    OpenNormal("700", MinutesAgo(45), 5, 1, 0);
    CAddAdvPaymentDlg dialog(context, services, "700");
    std::string clamped;
    bool rsvEnabled = true;
    driver.OnNextDialog([&](DialogScript& script) {
        rsvEnabled = script.IsEnabled(IDC_ADV_RSV);
        script.Retype(IDC_ADV_CASH, "-3");
        clamped = script.Text(IDC_ADV_CASH);
        script.Retype(IDC_ADV_CASH, "20");
        script.Retype(IDC_ADV_MINUTES, "30");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(clamped, "0");
    EXPECT_FALSE(rsvEnabled);
    EXPECT_EQ(User("700").GetTimer(), 75);
    EXPECT_EQ(User("700").GetAdvPaymentCash().int64, Yuan(25).int64);
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{2000});
    EXPECT_EQ(services.events, std::vector<std::string>{"UpdateAdvPayment"});
    EXPECT_EQ(services.ConnectedSinks(), 0);
}

TEST_F(CheckOut, AnOtherChargeIsBookedAsOtherIncomeOfTheDuty) {
    COtherChargeDlg dialog(context);
    std::vector<std::string> items;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        auto* combo = static_cast<QComboBox*>(script.Control(IDC_OTHER_ITEM));
        for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
        script.Retype(IDC_OTHER_ITEM, "复印");
        script.Retype(IDC_OTHER_AMOUNT, "2.5");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(items, (std::vector<std::string>{"收取拖欠金额", "收取打印费用"}));
    EXPECT_EQ(driver.MessageBoxes().back().text, "操作成功！");
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT IncomeType, UserID, UserType, ResultMoney, FactMoney, DutyID = " +
                        std::to_string(context.CurDuty.GetDutyID()) + " FROM BusTab_CashIncome"),
              "7||复印|25000|25000|1");
}

TEST_F(CheckOut, ARefusedOtherChargeIsShownAndNotCalledASuccess) {
    Execute("Business.mdb",
            "CREATE TRIGGER refuse BEFORE INSERT ON BusTab_CashIncome "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    COtherChargeDlg dialog(context);
    bool open = false;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        script.Retype(IDC_OTHER_AMOUNT, "3");
        script.Click(IDOK);
        open = script.IsOpen();
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "操作失败，杂费没有记入！");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
}

TEST_F(CheckOut, StaffKeepTheListAndMembersTakeTheMemberRounding) {
    InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
        .AddStafferUser("9990", context.StafferUserTypeName, MinutesAgo(30),
                        context.ConnControl.get());
    OpenMember("901", "包时间会员", 0);
    std::vector<std::string> staffRows, memberRows;
    for (const char* id : {"9990", "901"}) {
        CUserDetailDlg dialog(context, services, id);
        driver.OnNextDialog([&](DialogScript& script) {
            auto* list = static_cast<CListCtrl*>(script.Control(IDC_DETAIL_LIST));
            dialog.ShowView(0);
            const int before = list->GetItemCount();
            dialog.ShowView(1);
            auto& rows = std::string(id) == "901" ? memberRows : staffRows;
            for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i, 0));
            if (std::string(id) == "9990") {
                EXPECT_EQ(list->GetItemCount(), before);
            }
            script.Dialog().EndDialog(IDCANCEL);
        });
        dialog.DoModal();
    }
    EXPECT_EQ(staffRows.front(), "用户编号：9990");
    ASSERT_EQ(memberRows.size(), 5u);
    EXPECT_EQ(memberRows.back(), "储值金预付款：");
}

TEST_F(CheckOut, AmountsDueAreBlueAndTheCalculatorTakesTheActualAmount) {
    OpenNormal("210", MinutesAgo(60), 0);
    CNormalCheckOutDlg dialog(context, services, "210");
    std::string label, due;
    COLORREF colour = 0;
    bool focusBack = false;
    driver.OnNextDialog([&](DialogScript& script) {
        label = script.Text(IDC_CHECK_PAY_LABEL);
        colour = static_cast<CColorStatic*>(script.Control(IDC_CHECK_AMOUNT))->GetTextColor();
        script.Retype(IDC_CHECK_FACT, "2.5");
        script.Click(IDC_CHECK_CALC);
        focusBack = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_CHECK_FACT);
        script.Click(IDCANCEL);
    });
    driver.OnNextDialog([&](DialogScript& script) {
        due = script.Text(IDC_CALC_DUE);
        script.PressKey(IDC_CALC_RECEIVED, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(label, "付款：");
    EXPECT_EQ(colour, RGB(0, 0, 255));
    EXPECT_EQ(due, "￥2.50");
    EXPECT_TRUE(focusBack);
    EXPECT_TRUE(User("210"));
}

TEST_F(CheckOut, AMemberTopUpTakesNoStoredValue) {
    OpenMember("902", "会员", 5);
    CAddAdvPaymentDlg dialog(context, services, "902");
    bool rsvEnabled = true, cashFocus = false;
    std::string rsvNow;
    driver.OnNextDialog([&](DialogScript& script) {
        rsvEnabled = script.IsEnabled(IDC_ADV_RSV);
        cashFocus = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_ADV_CASH);
        rsvNow = script.Text(IDC_ADV_RSV_NOW);
        script.Retype(IDC_ADV_CASH, "10");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(rsvEnabled);
    EXPECT_TRUE(cashFocus);
    EXPECT_EQ(rsvNow, "目前有储值金预付款：￥5.00");
    EXPECT_EQ(User("902").GetAdvPaymentRsv().int64, Yuan(5).int64);
    EXPECT_EQ(User("902").GetAdvPaymentCash().int64, Yuan(10).int64);
}

TEST_F(CheckOut, RegistrationControlsFollowTheState) {
    struct Case {
        std::int16_t state;
        bool name, verified, refresh, report;
    } cases[] = {{1, true, true, false, false},
                 {3, true, true, false, false},
                 {4, true, true, true, false},
                 {2, false, false, false, true}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = "83" + std::to_string(n++);
        OpenNormal(id, MinutesAgo(5), 0);
        User(id).PutRegistered(c.state);
        CRegisterInfoDlg dialog(context, services, id);
        driver.OnNextDialog([&](DialogScript& script) {
            EXPECT_EQ(script.IsEnabled(IDC_REG_NAME), c.name) << c.state;
            EXPECT_EQ(script.IsEnabled(IDC_REG_VERIFIED), c.verified) << c.state;
            EXPECT_EQ(script.IsEnabled(IDC_REG_REFRESH), c.refresh) << c.state;
            EXPECT_EQ(script.IsEnabled(IDC_REG_REPORT), c.report) << c.state;
            EXPECT_EQ(script.Text(IDC_REG_CERT_TYPE), "身份证");
            EXPECT_EQ(script.Text(IDC_REG_COUNTRY), "中国");
            script.Click(IDCANCEL);
        });
        dialog.DoModal();
    }
}

TEST_F(CheckOut, CleanChoicesAsCodes) {
    struct Case {
        bool clickTemp, clickHistory;
        int button;
        int result;
        std::int16_t code;
    } cases[] = {{false, false, IDOK, IDOK, 3},
                 {true, false, IDOK, IDOK, 1},
                 {false, true, IDOK, IDOK, 2},
                 {true, true, IDOK, IDOK, 0},
                 {false, false, IDCANCEL, IDCANCEL, 0}};
    for (const auto& c : cases) {
        CCleanFileDlg dialog;
        driver.OnNextDialog([&](DialogScript& script) {
            if (c.clickTemp) script.Click(IDC_CLEAN_TEMP);
            if (c.clickHistory) script.Click(IDC_CLEAN_HISTORY);
            script.Click(c.button);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_nChoice, c.code);
    }
}

TEST_F(CheckOut, SmallChoicesReturnWhatTheOperatorChose) {
    CCleanFileDlg clean;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Click(IDC_CLEAN_TEMP);
        script.Click(IDOK);
    });
    EXPECT_EQ(clean.DoModal(), IDOK);
    EXPECT_EQ(clean.m_nChoice, 1);

    CFactPayDlg fact(context.CurrencyUtil, Yuan(-5));
    std::string label, shown;
    driver.OnNextDialog([&](DialogScript& script) {
        label = script.Text(IDC_FACT_LABEL);
        shown = script.Text(IDC_FACT_CURRENT);
        script.Retype(IDC_FACT_NEW, "4");
        script.Click(IDOK);
    });
    EXPECT_EQ(fact.DoModal(), IDOK);
    EXPECT_EQ(label, "当前实际找零：");
    EXPECT_EQ(shown, "￥5.00");
    EXPECT_EQ(fact.m_cyResult.int64, Yuan(-4).int64);

    CChangeMachineIDDlg machine("127.0.0.9", "A01");
    std::string message;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        message = script.Text(IDC_FACT_LABEL);
        script.Click(IDOK);
        script.Click(IDC_MACHINE_NOT_NOW);
    });
    EXPECT_EQ(machine.DoModal(), IDCANCEL);
    EXPECT_EQ(message,
              "IP地址“127.0.0.9”对应的默认机器编号“A01”与列表中项目有冲突，请重新指定机器编号。");
    EXPECT_EQ(driver.MessageBoxes().back().text, "机器编号不能为空！");
}

TEST_F(CheckOut, TemporaryCardRegistrationChecksTheNumberThenTheName) {
    struct Case {
        const char* number;
        const char* name;
        const char* refusal;
    } cases[] = {{"1101011990010112", "张三", "“证件编号”无效，请重新填写！"},
                 {"110101199013011234", "张三", "“证件编号”无效，请重新填写！"},
                 {"110101199001001234", "张三", "“证件编号”无效，请重新填写！"},
                 {"110101199001011234", "", "“姓名”必须填写！"},
                 {"110101199001011234", "张三", nullptr}};
    for (const auto& c : cases) {
        CTempCardRegisterDlg dialog(context);
        driver.Clear();
        driver.AnswerMessageBox(c.refusal ? IDOK : IDYES);
        driver.OnNextDialog([&](DialogScript& script) {
            script.Type(IDC_REG_CERT_ID, c.number);
            script.Type(IDC_REG_NAME, c.name);
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), c.refusal ? IDCANCEL : IDOK) << c.number;
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text,
                  c.refusal ? c.refusal : "登记后信息将不能被修改，请仔细核对是否填写正确！")
            << c.number;
    }
}

TEST_F(CheckOut, ConfirmingARegistrationReportsItForTheUsersMachine) {
    OpenNormal("800", MinutesAgo(5), 0);
    PlaceOnMachine("800", "A08");
    CRegisterInfoDlg dialog(context, services, "800");
    bool refresh = true, report = true;
    driver.AnswerMessageBox(IDYES);
    driver.OnNextDialog([&](DialogScript& script) {
        refresh = script.IsEnabled(IDC_REG_REFRESH);
        report = script.IsEnabled(IDC_REG_REPORT);
        script.Type(IDC_REG_NAME, "李四");
        script.Type(IDC_REG_CERT_ID, "X");
        script.Click(IDC_REG_VERIFIED);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(refresh);
    EXPECT_FALSE(report);
    EXPECT_EQ(User("800").GetRegistered(), 2);
    EXPECT_EQ(services.reported, std::vector<std::string>{"A08"});
    EXPECT_EQ(services.ConnectedSinks(), 0);

    CRegisterInfoDlg again(context, services, "800");
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        EXPECT_FALSE(script.IsEnabled(IDC_REG_NAME));
        EXPECT_EQ(script.Text(IDC_REG_NAME), "李四");
        script.Click(IDC_REG_REPORT);
        EXPECT_TRUE(script.IsOpen());
        script.Click(IDCANCEL);
    });
    again.DoModal();
    EXPECT_EQ(driver.MessageBoxes().back().text, "登记信息已经发出！");
    EXPECT_EQ(services.reported, (std::vector<std::string>{"A08", "A08"}));
}

TEST_F(MultiCheckOut, AFailingPaymentStopsThereAndKeepsTheRest) {
    OpenNormal("111", MinutesAgo(60), 0);
    OpenNormal("222", MinutesAgo(60), 0);
    OpenNormal("333", MinutesAgo(60), 0);
    Execute("Business.mdb",
            "CREATE TRIGGER refuse222 BEFORE INSERT ON BusTab_User WHEN NEW.UserID = '222' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CMultiCheckOutDlg dialog(context, services);
    std::vector<std::string> left;
    bool open = false;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        Keys(script, "111\r222\r333\r");
        script.Click(IDC_MULTI_CHECK_OUT);
        open = script.IsOpen();
        left = Rows(script);
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(left, (std::vector<std::string>{"222 付款：￥3.00 实际付款：￥3.00",
                                              "333 付款：￥3.00 实际付款：￥3.00"}));
    EXPECT_EQ(driver.MessageBoxes().back().icon, ui::MessageIcon::Stop);
    EXPECT_FALSE(User("111"));
    EXPECT_TRUE(User("222"));
    EXPECT_TRUE(User("333"));
    EXPECT_EQ(Query("Business.mdb", "SELECT UserID FROM BusTab_CashIncome"), "111");
    EXPECT_EQ(services.ConnectedSinks(), 0);
}

TEST_F(MultiCheckOut, ActualPaymentsChangeOnlyTheActualTotalAndRowsCanBeDeleted) {
    OpenNormal("111", MinutesAgo(100), 0);
    OpenNormal("222", MinutesAgo(40), 10);
    OpenMember("900", "会员", 0);
    CMultiCheckOutDlg dialog(context, services);
    std::string total, factLabel, factTotal, afterDelete;
    std::vector<std::string> rows;
    driver.AnswerMessageBox(IDOK);   // a member is refused
    driver.AnswerMessageBox(IDOK);   // no row selected
    driver.AnswerMessageBox(IDYES);  // delete
    driver.OnNextDialog([&](DialogScript& script) {
        Keys(script, "111\r222\r900\r");
        script.Click(IDC_MULTI_CHANGE_FACT);
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_MULTI_LIST));
        list->onDoubleClick(1);
        total = script.Text(IDC_MULTI_TOTAL);
        factLabel = script.Text(IDC_MULTI_FACT_LABEL);
        factTotal = script.Text(IDC_MULTI_FACT_TOTAL);
        rows = Rows(script);
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDC_MULTI_DELETE);
        afterDelete = script.Text(IDC_MULTI_TOTAL);
        script.Click(IDCANCEL);
    });
    driver.OnNextDialog([&](DialogScript& script) {
        script.Retype(IDC_FACT_NEW, "10");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.MessageBoxes().size(), 3u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "只有“普通用户”才能参与多人结帐！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "请先选择用户！");
    EXPECT_EQ(driver.MessageBoxes()[2].text, "真的删除吗？");
    EXPECT_EQ(driver.MessageBoxes()[2].caption, "警告");
    EXPECT_EQ(total, "￥3.00");
    EXPECT_EQ(factLabel, "实际找零总额：");
    EXPECT_EQ(factTotal, "￥5.00");
    EXPECT_EQ(rows[1], "222 找零：￥8.00 实际找零：￥10.00");
    EXPECT_EQ(afterDelete, "￥8.00");
    // Cancel checks nobody out.
    EXPECT_EQ(Count("Business.mdb", "BusTab_CashIncome"), 0);
    EXPECT_TRUE(User("111"));
}

TEST_F(CheckOut, DetailViewsOfAmountsGoodsRegistrationAndPhoto) {
    OpenNormal("650", MinutesAgo(60), 5);
    AddGoods("650", "可乐", 2.5, 2);
    User("650").UpdateRegisterInfo("650", "王五", "94", "P123", "公司", "中国", "", 2,
                                   context.ConnControl.get());
    std::filesystem::create_directories(folder.PathOf("Photos"));
    CUserDetailDlg dialog(context, services, "650");
    std::vector<std::string> amounts, goods, registration;
    int photoColumns = 0, photoRows = -1;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_DETAIL_LIST));
        auto texts = [&] {
            std::vector<std::string> rows;
            for (int i = 0; i < list->GetItemCount(); ++i)
                rows.push_back(list->GetItemText(i, 0) + list->GetItemText(i, 1) +
                               (list->GetColumnCount() > 2 ? "|" + list->GetItemText(i, 2) : ""));
            return rows;
        };
        dialog.ShowView(1);
        amounts = texts();
        dialog.ShowView(3);
        goods = texts();
        dialog.ShowView(4);
        registration = texts();
        dialog.ShowView(5);  // no photo yet
        QImage photo(16, 16, QImage::Format_RGB32);
        photo.fill(Qt::darkGray);
        photo.save(QString::fromStdString(folder.PathOf("Photos/650.jpg")), "JPG");
        dialog.ShowView(5);
        photoColumns = list->GetColumnCount();
        photoRows = list->GetItemCount();
        script.Dialog().EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(amounts, (std::vector<std::string>{"上机费用：￥3.00", "小商品费用：￥5.00",
                                                 "消费总额：￥8.00", "现金预付款：￥5.00"}));
    EXPECT_EQ(goods, std::vector<std::string>{"可乐￥2.50|2"});
    EXPECT_EQ(registration,
              (std::vector<std::string>{"姓名：王五", "证件类型：护照", "证件编号：P123",
                                        "工作单位：公司", "国家：中国", "详细："}));
    ASSERT_FALSE(driver.MessageBoxes().empty());
    EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起，该会员没有照片！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提醒");
    EXPECT_EQ(photoColumns, 2);
    EXPECT_EQ(photoRows, 0);
}

}  // namespace
