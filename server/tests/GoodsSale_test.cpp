// Goods sold at the desk in the three ways of paying: the discount cut to the fen, the total as
// the sum of the rows, the stored-value limit, the records of one sale, the stock of stock-kept
// goods only, and the paying user chosen and gone.
#include <gtest/gtest.h>

#include <QDialog>

#include "CommodityDlgs.h"
#include "DeskAccounts.h"
#include "DeskFixture.h"
#include "FeldspinPtr.h"
#include "common_controls/ColorStatic.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"

namespace {

using ui_testing::DialogScript;

class GoodsSale : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        auto goods = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO);
        goods.Add("001", "可乐", "瓶", Yuan(1.55), VARIANT_TRUE, context.ConnCommodity.get());
        goods.Add("002", "面包", "个", Yuan(3), VARIANT_FALSE, context.ConnCommodity.get());
        goods.Add("003", "香烟", "包", Yuan(10.05), VARIANT_TRUE, context.ConnCommodity.get());
        Execute("Commodity.mdb", "UPDATE ComTab_Storage SET Quantity = 20");
    }
    void Discount(const std::string& userType, short rate) {
        CreateForCall<Ibus_CommodityDiscountOPtr>(CLSID_bus_CommodityDiscountO)
            .Add(userType, rate, context.ConnCommodity.get());
    }
    static CListCtrl* List(DialogScript& script, int id) {
        return static_cast<CListCtrl*>(script.Control(id));
    }
    // The operator's double click on a candidate row: it selects the row and notifies.
    static void DoubleClick(DialogScript& script, int row) {
        CListCtrl* list = List(script, IDC_BUY_CANDIDATES);
        list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        list->onDoubleClick(row);
    }
    static void Pick(DialogScript& script, int row) {
        CListCtrl* list = List(script, IDC_BUY_CANDIDATES);
        list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static void Add(DialogScript& script, int row) {
        Pick(script, row);
        script.Click(IDC_BUY_ADD);
    }
    static std::vector<std::string> Rows(DialogScript& script) {
        CListCtrl* list = List(script, IDC_BUY_BOUGHT);
        std::vector<std::string> rows;
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0) + " " + list->GetItemText(i, 1));
        return rows;
    }
    std::string Sales() {
        return Query("Commodity.mdb",
                     "SELECT CheckOutID, PubTitle, DutyID, CommodityName, UnitPriceAfterDiscount, "
                     "Quantity, PaymentMode, Remark FROM ComTab_Sell ORDER BY ID");
    }
    std::string Stock() {
        return Query("Commodity.mdb",
                     "SELECT CommodityName, Quantity FROM ComTab_Storage ORDER BY CommodityName");
    }
};

TEST_F(GoodsSale, EachWayOfPayingWritesItsRecordsWithTheCutPrices) {
    Discount("", 90);  // every cash sale
    Discount("VIP", 85);
    AddMemberRecord("701", "VIP", 100);
    OpenNormal("702", MinutesAgo(20), 5);
    const std::string sale = std::to_string(LocalTime(2026, 3, 14, 9, 30)) + "|" +
                             context.CurDuty.GetPubTitle().utf8() + "|" +
                             std::to_string(context.CurDuty.GetDutyID()) + "|";
    struct Case {
        const char* type;
        std::int16_t mode;
        const char* id;
        double balance;
        const char* caption;
        const char* question;
        std::vector<std::string> rows;
        double total;
        std::vector<const char*> prices;  // ten-thousandths as stored
    } cases[] = {
        // 1.55 x 90% = 1.395 and 10.05 x 90% = 9.045: cut to the fen.
        {"",
         1,
         "",
         0,
         "购买小商品\t\t现金现结",
         "请支付现金￥14.52，确定购买吗？",
         {"香烟 ￥9.04", "面包 ￥2.70", "可乐 ￥1.39", "可乐 ￥1.39"},
         14.52,
         {"90400", "27000", "13900", "13900"}},
        // 1.3175 and 8.5425.
        {"VIP",
         2,
         "701",
         100,
         "购买小商品\tVIP701\t储值卡现结",
         "将从储值卡中扣去金额￥13.71，确定购买吗？",
         {"香烟 ￥8.54", "面包 ￥2.55", "可乐 ￥1.31", "可乐 ￥1.31"},
         13.71,
         {"85400", "25500", "13100", "13100"}},
        // A type without a discount row pays the full price.
        {"普通用户",
         3,
         "702",
         0,
         "购买小商品\t普通用户702\t结帐时支付",
         "金额为￥16.15，由702用户结帐时一起支付，确定购买吗？",
         {"香烟 ￥10.05", "面包 ￥3.00", "可乐 ￥1.55", "可乐 ￥1.55"},
         16.15,
         {"100500", "30000", "15500", "15500"}},
    };
    const char* names[] = {"香烟", "面包", "可乐", "可乐"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Execute("Commodity.mdb", "DELETE FROM ComTab_Sell");
        CBuyCommodityDlg dialog(context, c.type, c.mode, c.id, Yuan(c.balance));
        driver.AnswerMessageBox(IDYES);
        std::string caption, total;
        std::vector<std::string> rows;
        driver.OnNextDialog([&](DialogScript& script) {
            caption = script.Dialog().Dialog()->windowTitle().toStdString();
            for (int row : {0, 2, 1, 0}) Add(script, row);  // cola, cigarettes, bread, cola
            DoubleClick(script, 0);                         // and one more cola
            List(script, IDC_BUY_BOUGHT)->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            script.Click(IDC_BUY_REMOVE);
            rows = Rows(script);
            total = script.Text(IDC_BUY_TOTAL);
            script.Click(IDOK);
        });
        const auto before = driver.MessageBoxes().size();
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(rows, c.rows);
        EXPECT_NE(std::string(c.question).find(total), std::string::npos) << total;
        EXPECT_EQ(dialog.m_TotalMoney.int64, Yuan(c.total).int64);
        ASSERT_EQ(driver.MessageBoxes().size(), before + 1);
        EXPECT_EQ(driver.MessageBoxes().back().text, c.question);
        EXPECT_EQ(driver.MessageBoxes().back().caption, "询问");
        EXPECT_EQ(driver.MessageBoxes().back().icon, ui::MessageIcon::Question);
        std::string expected;
        if (c.mode == 3) {
            for (int i = 0; i < 4; ++i)
                expected += std::string(i ? ";" : "") + "702|" + names[i] + "|" + c.prices[i] +
                            "|1|" + (i == 1 ? "0" : "-1");
            EXPECT_EQ(Query("Control.mdb",
                            "SELECT UserID, CommodityName, UnitPrice, Quantity, IsChangeStock "
                            "FROM CurTab_Commodity ORDER BY ID"),
                      expected);
            EXPECT_EQ(Sales(), "");
        } else {
            // One sale: one CheckOutID, the second of the sale, on every row.
            for (int i = 0; i < 4; ++i)
                expected += std::string(i ? ";" : "") + sale + names[i] + "|" + c.prices[i] +
                            "|1|" + std::to_string(c.mode) + "|";
            EXPECT_EQ(Sales(), expected);
        }
    }
    // Two sales lowered the stock of the stock-kept goods (the bread has none); the goods booked
    // to the user leave the stock to the check-out.
    EXPECT_EQ(Stock(), "可乐|16;香烟|18");
}

TEST_F(GoodsSale, TheListsShowEveryGoodWithItsPictureAndTheTotalInTheBanner) {
    CBuyCommodityDlg dialog(context, "", 1, "", Yuan(0));
    std::vector<std::string> candidates, headings;
    std::vector<int> widths, images;
    COLORREF colour = 0;
    int weight = 0, pictures = 0;
    QSize size;
    bool single = false, multiple = false;
    driver.OnNextDialog([&](DialogScript& script) {
        CListCtrl* from = List(script, IDC_BUY_CANDIDATES);
        CListCtrl* to = List(script, IDC_BUY_BOUGHT);
        for (int i = 0; i < from->GetItemCount(); ++i) {
            candidates.push_back(from->GetItemText(i, 0) + " " + from->GetItemText(i, 1) + " " +
                                 std::to_string(from->GetItemData(i)));
            LVITEM item;
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            from->GetItem(&item);
            images.push_back(item.iImage);
        }
        for (CListCtrl* list : {from, to}) {
            for (int c = 0; c < 2; ++c) {
                HDITEM heading;
                heading.mask = HDI_TEXT | HDI_WIDTH;
                list->GetHeaderCtrl()->GetItem(c, &heading);
                headings.push_back(heading.pszText);
                widths.push_back(heading.cxy);
            }
            EXPECT_TRUE(list->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
            EXPECT_TRUE(list->GetStyle() & LVS_NOSORTHEADER);
        }
        CImageList* small = from->GetImageList(LVSIL_SMALL);
        EXPECT_EQ(small, to->GetImageList(LVSIL_SMALL));
        pictures = small ? small->GetImageCount() : 0;
        size = small ? small->ImageSize() : QSize();
        single = (from->GetStyle() & LVS_SINGLESEL) != 0;
        multiple = (to->GetStyle() & LVS_SINGLESEL) == 0;
        auto* banner = static_cast<CColorStatic*>(script.Control(IDC_BUY_TOTAL));
        colour = banner->GetTextColor();
        weight = banner->GetFontDescription().lfWeight;
        EXPECT_EQ(script.Text(IDC_BUY_TOTAL), "￥0.00");
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(candidates,
              (std::vector<std::string>{"可乐 ￥1.55 1", "面包 ￥3.00 0", "香烟 ￥10.05 1"}));
    EXPECT_EQ(images, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(headings, (std::vector<std::string>{"侯选商品", "单价", "已购商品", "价格(打折后)"}));
    EXPECT_EQ(widths, (std::vector<int>{70, 84, 70, 84}));
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(size, QSize(16, 16));
    EXPECT_TRUE(single);
    EXPECT_TRUE(multiple);
    EXPECT_EQ(colour, RGB(0, 0, 155));
    EXPECT_EQ(weight, 400);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(GoodsSale, TheStoredValueMayBeSpentToTheLastFenAndNoFurther) {
    Discount("VIP", 85);  // cola 1.31
    for (double balance : {2.62, 2.61}) {
        SCOPED_TRACE(balance);
        CBuyCommodityDlg dialog(context, "VIP", 2, "701", Yuan(balance));
        const auto before = driver.MessageBoxes().size();
        if (balance == 2.61) driver.AnswerMessageBox(IDOK);
        std::vector<std::string> rows;
        driver.OnNextDialog([&](DialogScript& script) {
            Add(script, 0);
            Add(script, 0);
            rows = Rows(script);
            script.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        if (balance == 2.62) {
            EXPECT_EQ(rows.size(), 2u);
            EXPECT_EQ(driver.MessageBoxes().size(), before);
        } else {
            EXPECT_EQ(rows, std::vector<std::string>{"可乐 ￥1.31"});
            ASSERT_EQ(driver.MessageBoxes().size(), before + 1);
            EXPECT_EQ(driver.MessageBoxes().back().text, "储值卡金额不够支付小商品费用！");
            EXPECT_EQ(driver.MessageBoxes().back().caption, "警告");
            EXPECT_EQ(driver.MessageBoxes().back().icon, ui::MessageIcon::Exclamation);
        }
    }
    EXPECT_EQ(Sales(), "");
}

TEST_F(GoodsSale, DeleteRemovesTheFirstSelectedRowAndNothingIsWrittenUntilYes) {
    CBuyCommodityDlg dialog(context, "", 1, "", Yuan(0));
    for (int i = 0; i < 3; ++i) driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDNO);
    std::vector<std::string> rows, totals;
    bool open = false;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Click(IDC_BUY_ADD);     // no candidate chosen
        script.Click(IDC_BUY_REMOVE);  // nothing bought
        script.Click(IDOK);            // an empty sale
        for (int row : {0, 1, 2}) Add(script, row);
        CListCtrl* bought = List(script, IDC_BUY_BOUGHT);
        for (int row : {1, 2}) bought->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        script.PressKey(IDC_BUY_BOUGHT, Qt::Key_Delete);
        rows = Rows(script);
        totals.push_back(script.Text(IDC_BUY_TOTAL));
        script.Click(IDOK);  // and No
        open = script.IsOpen();
        // Every row removed: nothing is left of the total.
        for (int i = 0; i < 2; ++i) {
            bought->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            script.PressKey(IDC_BUY_BOUGHT, Qt::Key_Delete);
        }
        totals.push_back(script.Text(IDC_BUY_TOTAL));
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, (std::vector<std::string>{"可乐 ￥1.55", "香烟 ￥10.05"}));
    EXPECT_EQ(totals, (std::vector<std::string>{"￥11.60", "￥0.00"}));
    EXPECT_TRUE(open);
    EXPECT_EQ(dialog.m_TotalMoney.int64, 0);
    ASSERT_EQ(driver.MessageBoxes().size(), 4u);
    const char* hints[] = {"请先选择候选商品！", "请先选择已购商品！", "请先选择购买的商品！"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(driver.MessageBoxes()[i].text, hints[i]);
        EXPECT_EQ(driver.MessageBoxes()[i].caption, "提示");
        EXPECT_EQ(driver.MessageBoxes()[i].icon, ui::MessageIcon::Exclamation);
    }
    EXPECT_EQ(Sales(), "");
    EXPECT_EQ(Stock(), "可乐|20;香烟|20");
}

TEST_F(GoodsSale, GoodsAreNotBookedToAUserWhoLeftWhileTheyWereChosen) {
    OpenNormal("703", MinutesAgo(20), 5);
    CBuyCommodityDlg dialog(context, "普通用户", 3, "703", Yuan(0));
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        Add(script, 0);
        UsersOf(context).Remove("703");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[1].text, "该用户不存在！");
    EXPECT_EQ(Count("Control.mdb", "CurTab_Commodity"), 0);
}

TEST_F(GoodsSale, ThePayingUserIsALoggedOnNumberOfThreeToNineCharacters) {
    OpenNormal("123456789", MinutesAgo(20), 5);
    CSelectUserDlg dialog(context);
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    std::vector<bool> focus;
    bool startsInField = false;
    driver.OnNextDialog([&](DialogScript& script) {
        QWidget* field = script.Control(IDC_SELECT_USER_ID);
        startsInField = script.Dialog().Dialog()->focusWidget() == field;
        for (const char* typed : {"12", "704"}) {
            script.Retype(IDC_SELECT_USER_ID, typed);
            script.Control(IDOK)->setFocus();
            script.Click(IDOK);
            focus.push_back(script.Dialog().Dialog()->focusWidget() == field);
        }
        script.Retype(IDC_SELECT_USER_ID, "1234567890");  // the tenth is not taken
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(startsInField);
    EXPECT_EQ(focus, (std::vector<bool>{true, true}));
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "用户编号无效，请重新输入！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "该用户不存在，请重新输入用户编号！");
    EXPECT_EQ(driver.MessageBoxes()[1].caption, "Nestiva4 服务版");
    EXPECT_EQ(dialog.m_strUserID, "123456789");
}

}  // namespace
