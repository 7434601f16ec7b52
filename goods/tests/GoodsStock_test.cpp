// The purchase through its real dialogs: items added and removed with the running total, the
// refusals, and OK storing the header, the items and the stock in one piece.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <functional>

#include "CMainFrame.h"
#include "CStockDlg.h"
#include "CSubView.h"
#include "GoodsFixture.h"
#include "GoodsIds.h"
#include "clock/clock.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"

namespace {

using goods_testing::GoodsTest;
using ui_testing::DialogScript;
using Rows = std::vector<std::vector<std::string>>;

constexpr std::time_t kOpened = 1773453600;  // 2026-03-14 10:00:00 in Shanghai

struct ItemTyped {
    int goods;  // index in the goods list
    const char* quantity;
    const char* price;
};

class GoodsStock : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        WritePrincipals({"张三", "", "李四"});
        Start();
        AddGoods("001", "可乐", 2.5, true);
        AddGoods("002", "口香糖", 1, false);
    }
    // Over the whole text, as an operator types over a selection: no empty text in between.
    static void Overtype(DialogScript& script, int id, const std::string& text) {
        static_cast<QLineEdit*>(script.Control(id))->selectAll();
        script.Type(id, text);
    }
    // One press of the add button with the item typed and confirmed; the item's shown total.
    std::string AddItem(DialogScript& script, const ItemTyped& item) {
        std::string shown;
        driver.OnNextDialog([&](DialogScript& add) {
            add.SelectIndex(IDC_ITEM_COMMODITY, item.goods);
            Overtype(add, IDC_ITEM_QUANTITY, item.quantity);
            Overtype(add, IDC_ITEM_PRICE, item.price);
            shown = add.Text(IDC_ITEM_TOTAL);
            add.Click(IDOK);
        });
        script.Click(IDC_STOCK_ADD);
        return shown;
    }
    Rows Db(const std::string& sql) const { return folder.Query("Commodity.mdb", sql); }
    Rows Stored() const {
        return Db(
            "SELECT s.StockID, s.Principal, s.BillID, s.Vender, i.CommodityName, "
            "i.Quantity FROM ComTab_Stock s JOIN ComTab_StockItem i ON "
            "i.StockID = s.StockID ORDER BY i.ID");
    }
    Rows Storage() const {
        return Db("SELECT CommodityName, Quantity FROM ComTab_Storage ORDER BY CommodityName");
    }
    void Snap(DialogScript& script, const std::string& name) {
        EXPECT_TRUE(ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/" + name));
    }

    timekeeping::ClockGuard clock{kOpened};
};

TEST_F(GoodsStock, APurchaseStoresItsItemsAndStockAndTheFrameShowsIt) {
    std::vector<std::string> itemTotals;
    std::string opened, total, focused, principals;
    driver.OnNextDialog([&](DialogScript& script) {
        opened = script.Dialog().Dialog()->windowTitle().toStdString() + "|" +
                 script.Text(IDC_STOCK_ID) + "|" + script.Text(IDC_STOCK_TOTAL);
        auto* names = static_cast<CComboBox*>(script.Control(IDC_STOCK_PRINCIPAL));
        for (int i = 0; i < names->GetCount(); ++i) principals += names->GetLBText(i) + ";";
        focused = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_STOCK_BILL_ID)
                      ? "bill"
                      : "elsewhere";
        itemTotals.push_back(AddItem(script, {0, "3", "2.5"}));
        itemTotals.push_back(AddItem(script, {1, "5", "1"}));
        itemTotals.push_back(AddItem(script, {0, "9999", "0"}));
        total = script.Text(IDC_STOCK_TOTAL);
        script.Type(IDC_STOCK_BILL_ID, "B-77");
        script.Type(IDC_STOCK_VENDER, "甲公司");
        Snap(script, "stock-dialog.png");
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_STOCK));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(opened, "进货|1773453600|￥0.00");
    EXPECT_EQ(principals, "张三;李四;");
    EXPECT_EQ(focused, "bill");
    EXPECT_EQ(itemTotals, (std::vector<std::string>{"￥7.50", "￥5.00", "￥0.00"}));
    EXPECT_EQ(total, "￥12.50");
    // The same good twice is two items; the good without stock keeping gets no stock row.
    EXPECT_EQ(Stored(), (Rows{{"1773453600", "张三", "B-77", "甲公司", "可乐", "3"},
                              {"1773453600", "张三", "B-77", "甲公司", "口香糖", "5"},
                              {"1773453600", "张三", "B-77", "甲公司", "可乐", "9999"}}));
    EXPECT_EQ(Storage(), (Rows{{"可乐", "10002"}}));
    EXPECT_EQ(Frame().CurrentNode(), kNodeStock);
    ASSERT_EQ(goods_testing::Shown(MainList()).rows.size(), 1u);
    EXPECT_EQ(goods_testing::Shown(MainList()).rows[0][0], "1773453600");
    EXPECT_EQ(goods_testing::Shown(SubList()).rows, (Rows{{"可乐", "3", "￥2.50", "￥7.50"},
                                                          {"口香糖", "5", "￥1.00", "￥5.00"},
                                                          {"可乐", "9999", "￥0.00", "￥0.00"}}));
}

TEST_F(GoodsStock, RemovingRowsKeepsTheTotalOfTheRestAndRefusalsStoreNothing) {
    std::vector<std::string> totals;
    bool open = false;
    driver.AnswerMessageBox(IDOK);  // OK with no items
    driver.AnswerMessageBox(IDOK);  // remove with none selected
    driver.OnNextDialog([&](DialogScript& script) {
        script.Click(IDOK);
        script.Click(IDC_STOCK_REMOVE);
        AddItem(script, {0, "2", "3"});
        AddItem(script, {1, "4", "1.5"});
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_STOCK_ITEMS));
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDC_STOCK_REMOVE);
        totals.push_back(script.Text(IDC_STOCK_TOTAL));
        totals.push_back(list->GetItemText(0, 0));
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDC_STOCK_REMOVE);
        totals.push_back(script.Text(IDC_STOCK_TOTAL));
        open = script.IsOpen();
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_STOCK));
    EXPECT_TRUE(open);
    EXPECT_EQ(totals, (std::vector<std::string>{"￥6.00", "口香糖", "￥0.00"}));
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    const char* texts[] = {"请添加进货细目记录！", "请先选择删除的项目！"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(driver.MessageBoxes()[i].text, texts[i]);
        EXPECT_EQ(driver.MessageBoxes()[i].caption, "提示");
        EXPECT_EQ(driver.MessageBoxes()[i].icon, ui::MessageIcon::Exclamation);
    }
    EXPECT_EQ(Db("SELECT COUNT(*) FROM ComTab_Stock"), (Rows{{"0"}}));
    EXPECT_EQ(Storage(), (Rows{{"可乐", "0"}}));
}

// Each row: the quantity typed over the 1, whether the item dialog takes it.
TEST_F(GoodsStock, TheItemDialogTakesQuantitiesFromOneTo9999AndShowsTheTotalAtEachChange) {
    struct Case {
        const char* quantity;
        bool taken;
    };
    const Case cases[] = {{"0", false}, {"10000", false}, {"9999", true}, {"1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        CAddStockItemDlg dialog;
        // A quantity out of range is reported while typing and again at OK.
        if (!c.taken) {
            driver.AnswerMessageBox(IDOK);
            driver.AnswerMessageBox(IDOK);
        }
        std::string total;
        bool open = false;
        driver.OnNextDialog([&](DialogScript& script) {
            Overtype(script, IDC_ITEM_PRICE, "2");
            Overtype(script, IDC_ITEM_QUANTITY, c.quantity);
            total = script.Text(IDC_ITEM_TOTAL);
            if (c.quantity == std::string("1")) Snap(script, "add-stock-item-dialog.png");
            script.Click(IDOK);
            open = script.IsOpen();
        });
        EXPECT_EQ(dialog.DoModal(), c.taken ? IDOK : IDCANCEL);
        EXPECT_EQ(open, !c.taken);
        if (c.taken) {
            EXPECT_EQ(dialog.m_strCommodityName, "可乐");
            EXPECT_EQ(total, c.quantity == std::string("1") ? "￥2.00" : "￥19998.00");
        }
        driver.Clear();
    }
}

TEST_F(GoodsStock, WithNoGoodDefinedTheItemDialogCannotBeConfirmed) {
    Sql("DELETE FROM ComTab_CommodityType");
    bool enabled = true, clicked = true;
    driver.OnNextDialog([&](DialogScript& script) {
        enabled = script.IsEnabled(IDOK);
        Snap(script, "add-stock-item-dialog-empty.png");
        clicked = script.Click(IDOK);
    });
    CAddStockItemDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(clicked);
}

TEST_F(GoodsStock, AFailureInTheSecondItemStoresNothingAndTheRetryStoresOnce) {
    Sql("CREATE TRIGGER planted BEFORE INSERT ON ComTab_StockItem "
        "WHEN NEW.CommodityName = '口香糖' BEGIN SELECT RAISE(ABORT, 'planted'); END");
    driver.AnswerMessageBox(IDOK);  // the failure's box
    bool openAfterFailure = false;
    Rows afterFailure, stockAfterFailure;
    driver.OnNextDialog([&](DialogScript& script) {
        AddItem(script, {0, "4", "2"});
        AddItem(script, {1, "6", "1"});
        script.Click(IDOK);
        openAfterFailure = script.IsOpen();
        afterFailure =
            Db("SELECT (SELECT COUNT(*) FROM ComTab_Stock), "
               "(SELECT COUNT(*) FROM ComTab_StockItem)");
        stockAfterFailure = Storage();
        Sql("DROP TRIGGER planted");
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_STOCK));
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(EscapedErrors(), 1);
    EXPECT_EQ(afterFailure, (Rows{{"0", "0"}}));
    EXPECT_EQ(stockAfterFailure, (Rows{{"可乐", "0"}}));
    EXPECT_EQ(Db("SELECT StockID, COUNT(*) FROM ComTab_StockItem GROUP BY StockID"),
              (Rows{{"1773453600", "2"}}));
    EXPECT_EQ(Storage(), (Rows{{"可乐", "4"}}));
}

TEST_F(GoodsStock, TwoPurchasesOpenedInOneSecondStoreTwoNumbersAndShowTheOneStored) {
    AddPurchase(1773453601, goods_testing::At("2026-03-13 09:00:00"), "李四", {{"可乐", {1, 2}}});
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        driver.OnNextDialog([&](DialogScript& script) {
            AddItem(script, {0, "1", "2"});
            script.Click(IDOK);
        });
        CStockDlg dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        shown.push_back(std::to_string(dialog.m_nStockID) + "|" +
                        dialog.GetDlgItemText(IDC_STOCK_ID));
    }
    // The second finds its number and the next one taken.
    EXPECT_EQ(shown, (std::vector<std::string>{"1773453600|1773453600", "1773453602|1773453602"}));
    EXPECT_EQ(Db("SELECT StockID FROM ComTab_Stock ORDER BY StockID"),
              (Rows{{"1773453600"}, {"1773453601"}, {"1773453602"}}));
}

}  // namespace
