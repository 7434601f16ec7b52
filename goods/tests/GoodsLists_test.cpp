// The goods program's lists: columns, widths, cells, item data and count texts of each kind, the
// detail list of purchases and stock-takings, and what a failed read does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "CMainView.h"
#include "CSubView.h"
#include "GoodsFixture.h"
#include "GoodsIds.h"
#include "com/ptr.h"
#include "ui/list_ctrl.h"
#include "ui/status_bar.h"

namespace {

using goods_testing::At;
using goods_testing::GoodsTest;
using goods_testing::ShownList;
using Columns = std::vector<std::pair<std::string, int>>;
using Rows = std::vector<std::vector<std::string>>;

// Compares whole lists with literal tables. Rows are sorted first where their order is not part of
// the test; the sort goes by the bytes of the first differing cell, so expected rows have to be
// written in that order.
class GoodsLists : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        Start();
    }
    // The node's list as shown after a fresh query.
    ShownList Fresh(int node) {
        // Without this the node would show the result kept from an earlier display, and records
        // added since would be missing.
        Frame().MainView()->DropAllKept();
        Frame().SwitchToNode(node);
        return goods_testing::Shown(MainList());
    }
    std::string Count() const { return Frame().StatusBar()->GetPaneText(0); }
    void ClickRow(int row) {
        // OnClick goes by the selection, not by a mouse position, so the row is made the only
        // selected one before the handler is called directly.
        MainList().clearSelection();
        MainList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        Frame().MainView()->OnClick();
    }
};

TEST_F(GoodsLists, AnEmptyGoodsTableShowsTheColumnsAndNoRows) {
    const ShownList shown = Fresh(kNodeGoods);
    EXPECT_EQ(shown.columns, (Columns{{"商品编码", 112},
                                      {"商品名称", 126},
                                      {"计价单位", 84},
                                      {"单价", 112},
                                      {"是否参与库存盘点", 112}}));
    EXPECT_TRUE(shown.rows.empty());
    EXPECT_EQ(Count(), "商品数目:0条");
}

// Prices are cut to two decimals, not rounded: 3.456 shows as ￥3.45. The cigarettes are added with
// stock false, so they appear among the goods and are absent from the stock list, which has two
// rows for three goods.
TEST_F(GoodsLists, GoodsDiscountsAndStockShowTheirCells) {
    AddGoods("001", "可乐", 2.5, true);
    AddGoods("002", "香烟", 10, false, "包");
    AddGoods("003", "泡面", 3.456, true, "杯");
    AddDiscount("会员", 80);
    AddDiscount("工作人员", 100);
    AddDiscount("普通用户", 0);
    // Changes a stock row that AddGoods has already brought about; the noodles keep the quantity 0
    // they started with.
    Sql("UPDATE ComTab_Storage SET Quantity = 24 WHERE CommodityName = '可乐'");

    ShownList goods = Fresh(kNodeGoods);
    std::sort(goods.rows.begin(), goods.rows.end());
    EXPECT_EQ(goods.rows, (Rows{{"001", "可乐", "瓶", "￥2.50", "是"},
                                {"002", "香烟", "包", "￥10.00", "否"},
                                {"003", "泡面", "杯", "￥3.45", "是"}}));
    EXPECT_EQ(Count(), "商品数目:3条");

    ShownList discounts = Fresh(kNodeDiscount);
    EXPECT_EQ(discounts.columns, (Columns{{"用户类型", 112}, {"折扣率", 126}}));
    std::sort(discounts.rows.begin(), discounts.rows.end());
    EXPECT_EQ(discounts.rows, (Rows{{"会员", "80%"}, {"工作人员", "100%"}, {"普通用户", "0%"}}));
    EXPECT_EQ(Count(), "记录数目:3条");

    ShownList stock = Fresh(kNodeStorage);
    EXPECT_EQ(stock.columns, (Columns{{"商品名称", 126}, {"数量", 140}}));
    std::sort(stock.rows.begin(), stock.rows.end());
    EXPECT_EQ(stock.rows, (Rows{{"可乐", "24"}, {"泡面", "0"}}));
    EXPECT_EQ(Count(), "记录数目:2条");
}

// The total is summed from the items: 24 * 1.50 + 2 * 0.25 = 36.50, and 0.00 for a purchase
// without items. Times lose their seconds without rounding, so 18:30:59 shows as 18:30. Null texts
// become empty cells.
TEST_F(GoodsLists, PurchasesShowTheirTotalsAndEmptyTextsForNull) {
    AddPurchase(1001, At("2026-03-14 09:05:00"), "张三",
                {{"可乐", {24, 1.5}}, {"雪碧", {2, 0.25}}});
    AddPurchase(1002, At("2026-03-15 18:30:59"), "李四", {});
    Sql("UPDATE ComTab_Stock SET Principal = NULL, BillID = NULL, Vender = NULL "
        "WHERE StockID = 1002");
    ShownList shown = Fresh(kNodeStock);
    EXPECT_EQ(shown.columns, (Columns{{"进货编号", 70},
                                      {"日期", 126},
                                      {"经手人", 84},
                                      {"单据编号", 112},
                                      {"供应商", 112},
                                      {"总额", 84}}));
    std::sort(shown.rows.begin(), shown.rows.end());
    EXPECT_EQ(shown.rows,
              (Rows{{"1001", "2026/03/14 09:05", "张三", "B-1001", "供应商甲", "￥36.50"},
                    {"1002", "2026/03/15 18:30", "", "", "", "￥0.00"}}));
    EXPECT_EQ(Count(), "记录数目:2条");
    // The row data has to be the purchase's own number, since the row order is left open and the
    // details are looked up for the selected record.
    for (int row = 0; row < MainList().GetItemCount(); ++row)
        EXPECT_EQ(std::to_string(MainList().GetItemData(row)), MainList().GetItemText(row, 0));
}

// Modes 0 and 4 lie just outside the three named ones and show an empty cell instead of failing.
TEST_F(GoodsLists, SalesNameOnlyTheirThreePaymentModes) {
    struct Case {
        short mode;
        const char* name;
    };
    const Case cases[] = {
        {0, ""}, {1, "现金现结"}, {2, "会员储值卡现结"}, {3, "结帐时结算"}, {4, ""}};
    // The mode is worked into the other values so that a row can be recognised in any order: mode
    // 2 gets quantity 3, total 7.50 and checkout number 72.
    for (const Case& c : cases)
        AddSale("可乐", 2.5, static_cast<short>(c.mode + 1), c.mode, 70 + c.mode);
    // Covers a null remark, which has to look the same as the empty one AddSale writes.
    Sql("UPDATE ComTab_Sell SET Remark = NULL WHERE PaymentMode = 4");
    Sql("UPDATE ComTab_Sell SET Remark = '赠送' WHERE PaymentMode = 1");
    const ShownList shown = Fresh(kNodeSell);
    EXPECT_EQ(shown.columns, (Columns{{"商品名称", 105},
                                      {"单价", 70},
                                      {"数量", 70},
                                      {"总金额", 84},
                                      {"结算方式", 105},
                                      {"结算时间", 126},
                                      {"结帐编号", 70},
                                      {"备注", 175},
                                      {"班次标识", 84}}));
    ASSERT_EQ(shown.rows.size(), 5u);
    for (const auto& row : shown.rows) {
        // Gets the mode back from the checkout number, 72 - 70 = 2, and picks the expected total
        // and name by it.
        const int mode = std::stoi(row[6]) - 70;
        SCOPED_TRACE(mode);
        const std::string quantity = std::to_string(mode + 1);
        const char* totals[] = {"￥2.50", "￥5.00", "￥7.50", "￥10.00", "￥12.50"};
        EXPECT_EQ(row, (std::vector<std::string>{"可乐", "￥2.50", quantity, totals[mode],
                                                 cases[mode].name, "2026/03/14 10:24", row[6],
                                                 mode == 1 ? "赠送" : "", "1000"}));
    }
    EXPECT_EQ(Count(), "记录数目:5条");
    // Each row carries its sale's number.
    const auto ids = folder.Query("Commodity.mdb", "SELECT ID FROM ComTab_Sell ORDER BY ID");
    std::vector<std::string> data;
    for (int row = 0; row < MainList().GetItemCount(); ++row)
        data.push_back(std::to_string(MainList().GetItemData(row)));
    std::sort(data.begin(), data.end());
    std::vector<std::string> expected;
    for (const auto& id : ids) expected.push_back(id[0]);
    EXPECT_EQ(data, expected);
}

// Goes through purchases, stock-takings and then two nodes without details in one run, so that
// each switch meets a detail list left by the step before. A purchase without items still shows
// the four headings; a node that has no details shows no columns at all.
TEST_F(GoodsLists, OnlyPurchaseAndStockTakingRowsFillTheDetailList) {
    AddGoods("001", "可乐", 2.5, true);
    AddPurchase(1001, At("2026-03-14 09:05:00"), "张三",
                {{"可乐", {24, 1.5}}, {"雪碧", {2, 0.25}}});
    AddPurchase(1002, At("2026-03-14 10:05:00"), "张三", {});
    AddCheck(2001, At("2026-03-20 21:00:00"), "王五", {{"可乐", true, 3}, {"雪碧", false, 1}});
    Sql("UPDATE ComTab_Check SET Principal = NULL, Remark = NULL WHERE CheckID = 2001");
    AddSale("可乐", 2.5, 1, 1);

    Frame().SwitchToNode(kNodeStock);
    for (int row = 0; row < MainList().GetItemCount(); ++row) {
        ClickRow(row);
        ShownList items = goods_testing::Shown(SubList());
        EXPECT_EQ(items.columns,
                  (Columns{{"商品名称", 126}, {"数量", 84}, {"进价(单价)", 112}, {"总计", 112}}));
        std::sort(items.rows.begin(), items.rows.end());
        // The item data says which purchase the row is, since the order of the two rows is not
        // fixed.
        if (MainList().GetItemData(row) == 1001) {
            EXPECT_EQ(items.rows, (Rows{{"可乐", "24", "￥1.50", "￥36.00"},
                                        {"雪碧", "2", "￥0.25", "￥0.50"}}));
        } else {
            EXPECT_TRUE(items.rows.empty());
        }
    }
    // The first selected row counts, whichever was clicked.
    MainList().clearSelection();
    MainList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    MainList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Frame().MainView()->OnClick();
    // Rows 0 and 1 are both selected, and row 0 decides: two items if it is purchase 1001, none if
    // it is 1002.
    EXPECT_EQ(SubList().GetItemCount(), MainList().GetItemData(0) == 1001 ? 2 : 0);
    // Switching empties it; the main list's count text is not touched by the details.
    Frame().SwitchToNode(kNodeCheck);
    EXPECT_EQ(SubList().GetColumnCount(), 0);
    const ShownList checks = goods_testing::Shown(MainList());
    EXPECT_EQ(checks.columns,
              (Columns{{"盘点编号", 84}, {"时间", 126}, {"经手人", 112}, {"备注", 210}}));
    EXPECT_EQ(checks.rows, (Rows{{"2001", "2026/03/20 21:00", "", ""}}));
    ClickRow(0);
    ShownList items = goods_testing::Shown(SubList());
    EXPECT_EQ(items.columns, (Columns{{"商品名称", 126}, {"盘赢/盘亏", 84}, {"数量", 84}}));
    std::sort(items.rows.begin(), items.rows.end());
    EXPECT_EQ(items.rows, (Rows{{"可乐", "盘赢", "3"}, {"雪碧", "盘亏", "1"}}));
    // The stock-taking count stays 1 although its detail list holds two rows.
    EXPECT_EQ(Count(), "记录数目:1条");
    // No other node fills it.
    for (int node : {kNodeGoods, kNodeSell}) {
        Frame().SwitchToNode(node);
        ClickRow(0);
        EXPECT_EQ(SubList().GetColumnCount(), 0) << node;
        EXPECT_EQ(SubList().GetItemCount(), 0) << node;
    }
}

// Quantity is a number the record cannot do without, so a null there throws, unlike the null texts
// of purchases and remarks, which show as empty cells. Kept results are dropped first so that the
// switch has to read the table.
TEST_F(GoodsLists, ANullWhereARecordMustHoldAValueFailsTheFill) {
    AddSale("可乐", 2.5, 1, 1);
    Sql("UPDATE ComTab_Sell SET Quantity = NULL");
    Frame().MainView()->DropAllKept();
    EXPECT_THROW(Frame().SwitchToNode(kNodeSell), com::ComError);
}

}  // namespace
