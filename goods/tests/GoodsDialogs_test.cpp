// The goods program's dialogs through their real controls: the definition of goods and of a
// discount with their refusals and questions, and the three query dialogs' conditions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include "CAddDiscountDlg.h"
#include "CDatabaseHolder.h"
#include "CDefineCommodityDlg.h"
#include "CMainFrame.h"
#include "CMainView.h"
#include "GoodsFixture.h"
#include "GoodsIds.h"
#include "GoodsQueryDlgs.h"
#include "profile/private_profile.h"
#include "ui/combo_box.h"
#include "ui/date_time_ctrl.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"

namespace {

using goods_testing::At;
using goods_testing::GoodsTest;
using goods_testing::RetypeCombo;
using ui_testing::DialogScript;

// Opens the dialogs, either directly or through the frame's commands, and works their real
// controls from a script. The script is queued with the driver before the dialog opens, because
// DoModal and ExecuteCommand return only when the dialog has closed. Values seen while it is open
// are therefore copied into locals and checked afterwards, together with the result, the dialog's
// members and the boxes shown. Where a frame command is used, the main list shows what was stored
// or found. Loops over cases clear the driver after each round where they count its boxes.
class GoodsDialogs : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        Start();
    }
    static QWidget* Focused(DialogScript& script) {
        // Asks the dialog for its own focus widget, which does not depend on the dialog being the
        // active window of the desktop.
        return script.Dialog().Dialog()->focusWidget();
    }
    static std::vector<std::string> Entries(DialogScript& script, int id) {
        // The cast is unchecked, so the id must be that of a combo box.
        auto* combo = static_cast<CComboBox*>(script.Control(id));
        std::vector<std::string> entries;
        for (int i = 0; i < combo->GetCount(); ++i) entries.push_back(combo->GetLBText(i));
        return entries;
    }
    void Snap(DialogScript& script, const std::string& name) {
        // A picture that cannot be saved counts as a test failure, though the script goes on.
        EXPECT_TRUE(ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/" + name));
    }
};

TEST_F(GoodsDialogs, TheGoodsDefinitionOpensWithItsDefaultsAndStoresThroughTheFrame) {
    driver.OnNextDialog([&](DialogScript& script) {
        EXPECT_EQ(script.Dialog().Dialog()->windowTitle().toStdString(), "定义商品");
        EXPECT_EQ(Entries(script, IDC_UNIT_NAME),
                  (std::vector<std::string>{"瓶", "听", "包", "张", "杯"}));
        EXPECT_EQ(script.Text(IDC_UNIT_NAME), "瓶");
        EXPECT_TRUE(static_cast<QCheckBox*>(script.Control(IDC_CHANGE_STOCK))->isChecked());
        EXPECT_EQ(Focused(script), script.Control(IDC_COMMODITY_ID));
        // Digits only, three of them.
        script.Type(IDC_COMMODITY_ID, "1a2345");
        // The letter is dropped, and 4 and 5 no longer fit after the third digit, so 1a2345 leaves
        // 123.
        EXPECT_EQ(script.Text(IDC_COMMODITY_ID), "123");
        script.Type(IDC_COMMODITY_NAME, "冰红茶");
        // This unit is not among the five offered, so the case also shows that a unit may be typed
        // freely.
        RetypeCombo(script, IDC_UNIT_NAME, "罐");
        script.Retype(IDC_UNIT_PRICE, "3.5");
        // Taken before OK, since the dialog is gone after it.
        Snap(script, "define-commodity.png");
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DEFINE_COMMODITY));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(Frame().CurrentNode(), kNodeGoods);
    ASSERT_EQ(MainList().GetItemCount(), 1);
    // The price typed as 3.5 is shown with two decimals, and the stock box left ticked shows as 是.
    EXPECT_EQ(goods_testing::Shown(MainList()).rows[0],
              (std::vector<std::string>{"123", "冰红茶", "罐", "￥3.50", "是"}));
    // Its stock row is there, at 0: the stock node was dropped and queries again.
    Frame().SwitchToNode(kNodeStorage);
    EXPECT_EQ(goods_testing::Shown(MainList()).rows,
              (std::vector<std::vector<std::string>>{{"冰红茶", "0"}}));
}

// Each row: the code and name typed, the refusal, the control that gets the focus.
TEST_F(GoodsDialogs, TheGoodsDefinitionRefusesAnEmptyNameAndATakenCodeOrName) {
    AddGoods("001", "可乐", 2.5, true);
    struct Case {
        const char* code;
        const char* name;
        const char* refusal;
        // A control id, or 0 where the focus is not checked.
        int focus;
    };
    // The second row clashes in both code and name and expects the notice about the code, which
    // fixes the order of the two checks. The third and fourth rows clash in one of them each.
    const Case cases[] = {
        {"002", "", "商品名称不能为空，请重新填写！", 0},
        {"001", "可乐", "商品编码已经存在，请重新填写！", IDC_COMMODITY_ID},
        {"001", "雪碧", "商品编码已经存在，请重新填写！", IDC_COMMODITY_ID},
        {"002", "可乐", "商品名称已经存在，请重新填写！", IDC_COMMODITY_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal + std::string(" ") + c.code);
        // A new dialog for each case, so nothing typed in one round is left for the next.
        CDefineCommodityDlg dialog;
        driver.AnswerMessageBox(IDOK);
        bool open = false, focused = false;
        std::string kept;
        driver.OnNextDialog([&](DialogScript& script) {
            script.Type(IDC_COMMODITY_ID, c.code);
            script.Type(IDC_COMMODITY_NAME, c.name);
            script.Click(IDOK);
            // Read while the script still runs: after DoModal has returned, the dialog would be
            // closed in either case.
            open = script.IsOpen();
            focused = c.focus == 0 || Focused(script) == script.Control(c.focus);
            kept = script.Text(IDC_COMMODITY_ID) + "|" + script.Text(IDC_COMMODITY_NAME);
        });
        // OK was refused and nothing else was clicked, so the dialog ends as cancelled.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        EXPECT_EQ(kept, std::string(c.code) + "|" + c.name);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.refusal);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "小卖部管理");
        // Without this the next round would find two boxes and fail its count of one.
        driver.Clear();
    }
}

TEST_F(GoodsDialogs, AFailedLookupIsShownOnceAndTheDialogStaysOpenWithItsValues) {
    // With the shared connection closed, looking up whether the code is taken raises an error,
    // which is the failure this test needs.
    theHolder.m_pConn.Close();
    driver.AnswerMessageBox(IDOK);  // the error's box
    bool open = false;
    std::string kept;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Type(IDC_COMMODITY_ID, "009");
        script.Type(IDC_COMMODITY_NAME, "奶茶");
        script.Click(IDOK);
        open = script.IsOpen();
        kept = script.Text(IDC_COMMODITY_ID) + "|" + script.Text(IDC_COMMODITY_NAME);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DEFINE_COMMODITY));
    EXPECT_TRUE(open);
    EXPECT_EQ(kept, "009|奶茶");
    // One escaped error and one box together show that the failure was reported once and not again
    // on the way out.
    EXPECT_EQ(EscapedErrors(), 1);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
    // Nothing was stored and the list did not move.
    EXPECT_EQ(Frame().CurrentNode(), -1);
}

TEST_F(GoodsDialogs, GoodsWithoutStockKeepingAreAskedAbout) {
    // No comes first and stores nothing, so the same code and name can be used again for the Yes
    // round.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CDefineCommodityDlg dialog;
        driver.AnswerMessageBox(answer);
        bool open = false;
        driver.OnNextDialog([&](DialogScript& script) {
            script.Type(IDC_COMMODITY_ID, "005");
            script.Type(IDC_COMMODITY_NAME, "网费卡");
            script.Retype(IDC_UNIT_PRICE, "20");
            // The box is ticked when the dialog opens, so one click takes the good out of stock
            // keeping.
            script.Click(IDC_CHANGE_STOCK);
            script.Click(IDOK);
            open = script.IsOpen();
        });
        EXPECT_EQ(dialog.DoModal(), answer == IDYES ? IDOK : IDCANCEL);
        // No returns to the open dialog, and the script then ends without another click; Yes
        // closes it with IDOK.
        EXPECT_EQ(open, answer == IDNO);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "此商品不参与库存盘点，是否继续？");
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "确认");
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Question);
        if (answer == IDYES) {
            EXPECT_EQ(dialog.m_bChangeStock, 0);
            // The amount is held as a whole number of ten-thousandths, so a price of 20 becomes 20
            // * 10000 = 200000.
            EXPECT_EQ(dialog.m_UnitPrice, 200000);
            // The unit was never touched, so this is the entry the dialog opened with.
            EXPECT_EQ(dialog.m_strUnitName, "瓶");
        }
        driver.Clear();
    }
}

TEST_F(GoodsDialogs, TheDiscountListsTheUserTypesAndWrapsItsRate) {
    // Four types are written and three are expected in the list; the second one, 坏的, must be left
    // out.
    WriteUserTypes({"普通用户", "坏的", "会员", "工作人员"}, 1);
    driver.OnNextDialog([&](DialogScript& script) {
        EXPECT_EQ(script.Dialog().Dialog()->windowTitle().toStdString(), "添加折扣设置");
        EXPECT_EQ(Entries(script, IDC_DISCOUNT_USER_TYPE),
                  (std::vector<std::string>{"普通用户", "会员", "工作人员"}));
        EXPECT_EQ(script.Text(IDC_DISCOUNT_USER_TYPE), "普通用户");
        auto* type = static_cast<QComboBox*>(script.Control(IDC_DISCOUNT_USER_TYPE));
        // The combo box is editable, so Qt may report either the box or the line edit inside it as
        // focused.
        EXPECT_TRUE(Focused(script) == type || Focused(script) == type->lineEdit());
        EXPECT_EQ(script.Text(IDC_DISCOUNT_RATE), "80");
        // From the upper end, one step up wraps to 0 and one step down from there wraps back to
        // 100.
        script.Retype(IDC_DISCOUNT_RATE, "100");
        script.PressKey(IDC_DISCOUNT_RATE, Qt::Key_Up);
        EXPECT_EQ(script.Text(IDC_DISCOUNT_RATE), "0");
        script.PressKey(IDC_DISCOUNT_RATE, Qt::Key_Down);
        EXPECT_EQ(script.Text(IDC_DISCOUNT_RATE), "100");
        // A type that is not in the list is accepted and ends up as the stored discount's name.
        RetypeCombo(script, IDC_DISCOUNT_USER_TYPE, "包时间会员");
        Snap(script, "add-discount.png");
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_SET_DISCOUNT));
    EXPECT_EQ(Frame().CurrentNode(), kNodeDiscount);
    EXPECT_EQ(goods_testing::Shown(MainList()).rows,
              (std::vector<std::vector<std::string>>{{"包时间会员", "100%"}}));
}

// Each row: the rate typed, whether OK takes it, the notice otherwise.
TEST_F(GoodsDialogs, TheDiscountTakesRatesFromZeroToAHundredForATypeWithoutOne) {
    // Gives 会员 a discount beforehand, so that the fourth case meets a type that already has one.
    AddDiscount("会员", 90);
    struct Case {
        const char* type;
        const char* rate;
        const char* notice;  // null: accepted
    };
    // 普通用户 is accepted with 0 and again with 100, so closing the dialog with OK does not store a
    // discount by itself. 101 is the first rate past the upper end, and an empty type is accepted
    // as it stands.
    const Case cases[] = {
        {"普通用户", "0", nullptr},
        {"普通用户", "100", nullptr},
        {"普通用户", "101", "请输入一个在 0 和 100 之间的整数。"},
        {"会员", "50", "“会员”对应的折扣已经存在，请重新填写！"},
        {"", "50", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.rate);
        CAddDiscountDlg dialog;
        // An answer is queued just for the cases that show a box, so none is left waiting when OK
        // is accepted.
        if (c.notice != nullptr) driver.AnswerMessageBox(IDOK);
        bool typeFocused = false;
        driver.OnNextDialog([&](DialogScript& script) {
            RetypeCombo(script, IDC_DISCOUNT_USER_TYPE, c.type);
            script.Retype(IDC_DISCOUNT_RATE, c.rate);
            script.Click(IDOK);
            auto* combo = static_cast<QComboBox*>(script.Control(IDC_DISCOUNT_USER_TYPE));
            // Looked at for each case but checked just for the duplicate type, where the focus
            // must go back to the type.
            typeFocused = Focused(script) == combo->lineEdit() || Focused(script) == combo;
        });
        EXPECT_EQ(dialog.DoModal(), c.notice == nullptr ? IDOK : IDCANCEL);
        if (c.notice == nullptr) {
            EXPECT_EQ(dialog.m_nDiscountRate, std::stoi(c.rate));
            EXPECT_EQ(dialog.m_strUserType, c.type);
        } else {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u);
            EXPECT_EQ(driver.MessageBoxes()[0].text, c.notice);
            if (std::string(c.type) == "会员") EXPECT_TRUE(typeFocused);
        }
        driver.Clear();
    }
    // No user types at all: the list is empty and a type can still be typed.
    CAddDiscountDlg dialog;
    driver.OnNextDialog([&](DialogScript& script) {
        EXPECT_TRUE(Entries(script, IDC_DISCOUNT_USER_TYPE).empty());
        script.Type(IDC_DISCOUNT_USER_TYPE, "学生");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strUserType, "学生");
}

TEST_F(GoodsDialogs, TheQueryDialogsOpenWithEverythingLeftOut) {
    // The empty name in the middle must not appear in the list, so two people follow the entry 全部.
    WritePrincipals({"张三", "", "李四"});
    AddGoods("001", "可乐", 2.5, true);
    AddGoods("002", "雪碧", 2.5, true);
    {
        CQueryStockDlg dialog;
        driver.OnNextDialog([&](DialogScript& script) {
            EXPECT_EQ(script.Dialog().Dialog()->windowTitle().toStdString(), "查询进货记录");
            EXPECT_EQ(Entries(script, IDC_QUERY_PRINCIPAL),
                      (std::vector<std::string>{"全部", "张三", "李四"}));
            // The dates are ignored at first, so both pickers are disabled until the box is
            // cleared.
            EXPECT_TRUE(
                static_cast<QCheckBox*>(script.Control(IDC_QUERY_IGNORE_DATES))->isChecked());
            EXPECT_FALSE(script.IsEnabled(IDC_QUERY_BEGIN));
            EXPECT_FALSE(script.IsEnabled(IDC_QUERY_END));
            EXPECT_EQ(Focused(script), script.Control(IDC_QUERY_STOCK_ID));
            // Clicked twice, to see the pickers follow the box both ways and to leave the dates
            // ignored for the OK below.
            script.Click(IDC_QUERY_IGNORE_DATES);
            EXPECT_TRUE(script.IsEnabled(IDC_QUERY_BEGIN));
            script.Click(IDC_QUERY_IGNORE_DATES);
            EXPECT_FALSE(script.IsEnabled(IDC_QUERY_END));
            Snap(script, "query-stock.png");
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Untouched fields give 0 or an empty text, which stands for no condition; the entry 全部
        // comes out as an empty text as well.
        EXPECT_EQ(dialog.m_nStockID, 0);
        // The joined text is empty only if each of the three parts is, so one comparison covers
        // them.
        EXPECT_EQ(dialog.m_strPrincipal + dialog.m_strBillID + dialog.m_strVender, "");
        EXPECT_EQ(dialog.m_BeginDate, 0);
        EXPECT_EQ(dialog.m_EndDate, 0);
    }
    {
        CQueryCheckDlg dialog;
        driver.OnNextDialog([&](DialogScript& script) {
            EXPECT_EQ(script.Dialog().Dialog()->windowTitle().toStdString(), "查询盘点记录");
            EXPECT_EQ(Focused(script), script.Control(IDC_QUERY_CHECK_ID));
            Snap(script, "query-check.png");
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nCheckID, 0);
        EXPECT_EQ(dialog.m_strPrincipal, "");
        EXPECT_EQ(dialog.m_BeginDate + dialog.m_EndDate, 0);
    }
    {
        CQuerySellDlg dialog;
        driver.OnNextDialog([&](DialogScript& script) {
            EXPECT_EQ(script.Dialog().Dialog()->windowTitle().toStdString(), "查询销售记录");
            std::vector<std::string> goods = Entries(script, IDC_QUERY_COMMODITY);
            // The first entry, 全部, keeps its place and the goods after it are sorted, so the test
            // does not depend on their order in the list.
            std::sort(goods.begin() + 1, goods.end());
            EXPECT_EQ(goods, (std::vector<std::string>{"全部", "可乐", "雪碧"}));
            EXPECT_EQ(Entries(script, IDC_QUERY_PUB_TITLE).size(), 2u);
            EXPECT_EQ(Entries(script, IDC_QUERY_PAYMENT),
                      (std::vector<std::string>{"全部", "现金现结", "储值卡现结", "结帐时支付",
                                                "IC卡在线支付"}));
            auto* pub = static_cast<QComboBox*>(script.Control(IDC_QUERY_PUB_TITLE));
            EXPECT_TRUE(Focused(script) == pub || Focused(script) == pub->lineEdit());
            Snap(script, "query-sell.png");
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_strPubTitle + dialog.m_strCommodityName, "");
        // The first payment entry, 全部, gives 0, so the modes themselves count from 1.
        EXPECT_EQ(dialog.m_nPaymentMode, 0);
        EXPECT_EQ(dialog.m_BeginDutyDate + dialog.m_EndDutyDate, 0);
    }
}

TEST_F(GoodsDialogs, TheInstallationsPubTitleIsTheSecondPubEntry) {
    // The title is written to the installation's file before the dialog is made, so that the
    // dialog finds it when it fills its list.
    profile::ProfileBatch batch;
    batch.WriteString("Install", "PubTitle", "星河网吧");
    ASSERT_TRUE(batch.Commit(folder.PathOf("install.cfg").c_str(), true));
    CQuerySellDlg dialog;
    driver.OnNextDialog([&](DialogScript& script) {
        EXPECT_EQ(Entries(script, IDC_QUERY_PUB_TITLE),
                  (std::vector<std::string>{"全部", "星河网吧"}));
        script.SelectIndex(IDC_QUERY_PUB_TITLE, 1);
        // Counted with 全部 as 0, entry 4 is IC卡在线支付, and the dialog gives the same number as the
        // payment mode.
        script.SelectIndex(IDC_QUERY_PAYMENT, 4);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strPubTitle, "星河网吧");
    EXPECT_EQ(dialog.m_nPaymentMode, 4);
}

// Each row: the days set in the two pickers; the dates the dialog gives.
TEST_F(GoodsDialogs, ADateRangeCoversWholeDaysAndMayRunBackwards) {
    struct Case {
        const char* begin;
        const char* end;
    };
    // The first range lies within one day with the end earlier than the begin, the second spans a
    // month, and the third ends ten days before it begins. The dialog takes the third as well and
    // does not swap its ends.
    const Case cases[] = {{"2026-03-14 15:20:00", "2026-03-14 08:00:00"},
                          {"2026-03-01 00:00:00", "2026-03-31 23:59:59"},
                          {"2026-03-20 12:00:00", "2026-03-10 12:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        CQueryCheckDlg dialog;
        driver.OnNextDialog([&](DialogScript& script) {
            script.Click(IDC_QUERY_IGNORE_DATES);
            static_cast<CDateTimeCtrl*>(script.Control(IDC_QUERY_BEGIN))->SetTime(At(c.begin));
            static_cast<CDateTimeCtrl*>(script.Control(IDC_QUERY_END))->SetTime(At(c.end));
            script.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // A DATE counts days, with the time as the fraction, so floor gives midnight: 15:20 on the
        // 14th becomes 00:00 on the 14th.
        EXPECT_EQ(dialog.m_BeginDate, std::floor(At(c.begin)));
        // The end is carried to the last millisecond of its day: 86400 seconds less 0.001 is
        // 86399.999, or 23:59:59.999. It is compared with a tolerance because the fraction is a
        // rounded double.
        EXPECT_NEAR((dialog.m_EndDate - std::floor(At(c.end))) * 86400.0, 86399.999, 1e-6);
    }
}

// Each row: the number typed (then one digit more, which a full edit refuses); the number
// given, or the notice.
TEST_F(GoodsDialogs, TheNumberEditReadsUpToTheLargest32BitNumber) {
    struct Case {
        const char* typed;
        LONG number;
        const char* notice;
    };
    // 2147483647 is the largest LONG, and the row after it is one more. Both have ten digits, so
    // the length of the edit cannot keep the larger one out and OK has to refuse it.
    const Case cases[] = {{"", 0, nullptr},
                          {"0012", 12, nullptr},
                          {"2147483647", 2147483647, nullptr},
                          {"2147483648", 0, "请输入一个整数。"},
                          {"9999999999", 0, "请输入一个整数。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CQueryStockDlg dialog;
        if (c.notice != nullptr) driver.AnswerMessageBox(IDOK);
        std::string kept;
        driver.OnNextDialog([&](DialogScript& script) {
            script.Type(IDC_QUERY_STOCK_ID, c.typed);
            script.Type(IDC_QUERY_STOCK_ID, "1");  // an eleventh digit is refused
            script.Click(IDOK);
            kept = script.Text(IDC_QUERY_STOCK_ID);
        });
        // Ten characters fill the edit, so the extra 1 is lost there; shorter entries take it.
        const bool full = std::string(c.typed).size() == 10;
        EXPECT_EQ(dialog.DoModal() == IDOK, c.notice == nullptr);
        if (c.notice == nullptr) {
            // A full edit gives the row's number. In the shorter rows the extra digit counts: the
            // empty entry becomes 1, and 0012 becomes 00121, which reads as 121.
            EXPECT_EQ(dialog.m_nStockID, full ? c.number : std::stol(std::string(c.typed) + "1"));
        } else {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u);
            EXPECT_EQ(driver.MessageBoxes()[0].text, c.notice);
            // The refused entry stays in the edit as typed, without the eleventh digit.
            EXPECT_EQ(kept, c.typed);
        }
        driver.Clear();
    }
}

TEST_F(GoodsDialogs, QueriesFindTheirRecordsThroughTheFrame) {
    WritePrincipals({"张三", "李四"});
    AddGoods("001", "可乐", 2.5, true);
    AddGoods("002", "雪碧", 2.5, true);
    // Two of the purchases fall on the 15th, one of them in its last second, so the query for that
    // day finds both only if its end reaches past 23:59:59.
    AddPurchase(1001, At("2026-03-14 09:05:00"), "张三", {{"可乐", {1, 1}}});
    AddPurchase(1002, At("2026-03-15 09:05:00"), "李四", {{"可乐", {1, 1}}});
    AddPurchase(1003, At("2026-03-15 23:59:59"), "张三", {});
    AddCheck(2001, At("2026-03-14 20:00:00"), "李四", {});
    AddCheck(2002, At("2026-03-16 20:00:00"), "张三", {});
    AddSale("可乐", 2.5, 1, 1, 7, 1000, At("2026-03-14 08:00:00"));
    AddSale("雪碧", 2.5, 1, 2, 8, 1001, At("2026-03-15 08:00:00"));
    // A sale under another pub title; it must still be found while the pub entry is left at 全部.
    AddSale("可乐", 2.5, 1, 4, 9, 1001, At("2026-03-15 08:00:00"), "别家网吧");

    using Script = std::function<void(DialogScript&)>;
    auto day = [](const char* begin, const char* end) {
        // The two pointers are captured by value because the script runs long after this call has
        // returned; they point to literals, which stay valid.
        return [begin, end](DialogScript& script) {
            // The pickers are disabled until the dates are no longer ignored, so this click comes
            // before the times are set.
            script.Click(IDC_QUERY_IGNORE_DATES);
            static_cast<CDateTimeCtrl*>(script.Control(IDC_QUERY_BEGIN))->SetTime(At(begin));
            static_cast<CDateTimeCtrl*>(script.Control(IDC_QUERY_END))->SetTime(At(end));
        };
    };
    struct Case {
        const char* what;
        UINT command;
        Script script;
        std::vector<std::string> firstColumn;
    };
    // For one day the times run from 12:00 back to 06:00 and still find both purchases of the
    // 15th, since whole days count. From the 16th back to the 14th no day fits, so the list is
    // empty and no notice is expected.
    const Case cases[] = {
        {"purchases as opened", ID_QUERY_STOCK, [](DialogScript&) {}, {"1001", "1002", "1003"}},
        {"one day of purchases",
         ID_QUERY_STOCK,
         day("2026-03-15 12:00:00", "2026-03-15 06:00:00"),
         {"1002", "1003"}},
        {"purchases backwards",
         ID_QUERY_STOCK,
         day("2026-03-16 12:00:00", "2026-03-14 12:00:00"),
         {}},
        {"one purchase by number",
         ID_QUERY_STOCK,
         [](DialogScript& s) { s.Type(IDC_QUERY_STOCK_ID, "1002"); },
         {"1002"}},
        {"purchases of one person",
         ID_QUERY_STOCK,
         [](DialogScript& s) { s.SelectIndex(IDC_QUERY_PRINCIPAL, 1); },
         {"1001", "1003"}},
        {"stock-takings as opened", ID_QUERY_CHECK, [](DialogScript&) {}, {"2001", "2002"}},
        {"one day of stock-takings",
         ID_QUERY_CHECK,
         day("2026-03-16 00:00:00", "2026-03-16 00:00:00"),
         {"2002"}},
        {"sales as opened", ID_QUERY_SELL, [](DialogScript&) {}, {"可乐", "可乐", "雪碧"}},
        {"sales of a duty day",
         ID_QUERY_SELL,
         day("2026-03-15 12:00:00", "2026-03-15 12:00:00"),
         {"可乐", "雪碧"}},
        {"sales paid online",
         ID_QUERY_SELL,
         [](DialogScript& s) { s.SelectIndex(IDC_QUERY_PAYMENT, 4); },
         {"可乐"}},
        {"sales of one good",
         ID_QUERY_SELL,
         [](DialogScript& s) {
             auto* goods = static_cast<CComboBox*>(s.Control(IDC_QUERY_COMMODITY));
             // The entry is found by its exact text, since its place in the list is not fixed by
             // the test.
             s.SelectIndex(IDC_QUERY_COMMODITY, goods->FindStringExact(-1, "雪碧"));
         },
         {"雪碧"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.OnNextDialog([&](DialogScript& script) {
            c.script(script);
            // OK is clicked here for each case, so the case scripts just set their conditions.
            script.Click(IDOK);
        });
        ASSERT_TRUE(Frame().ExecuteCommand(c.command));
        std::vector<std::string> shown;
        for (const auto& row : goods_testing::Shown(MainList()).rows) shown.push_back(row[0]);
        // Sorting makes the comparison independent of the order of the rows, so the expected
        // columns must be written in byte order: 可乐 before 雪碧.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.firstColumn);
    }
}

}  // namespace
