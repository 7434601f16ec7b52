// The stock-taking through its real dialog: the book stock to choose from, the items with their
// refusals, and OK storing the record, its items and the corrected stock in one piece.
#include <gtest/gtest.h>

#include <QDialog>

#include "CMainFrame.h"
#include "CStockCheckDlg.h"
#include "GoodsFixture.h"
#include "GoodsIds.h"
#include "clock/clock.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"

namespace {

using goods_testing::GoodsTest;
using ui_testing::DialogScript;
using Rows = std::vector<std::vector<std::string>>;

// Drives the stock-taking dialog by script and then reads the tables, and in some tests the frame,
// to see what was stored. Taking numbers come from the clock, which is held at this second, so the
// expected numbers can be written out. A script chooses a good, enters a direction and a quantity,
// adds the item and presses OK; the record, its items and the changed stock must then appear
// together or not at all. Answers to refusals and questions are queued before the dialog opens. A
// script that ends with the dialog open cancels it.
constexpr std::time_t kOpened = 1773453600;  // 2026-03-14 10:00:00 in Shanghai

// One item as the operator enters it. The direction is the index in the combo box and not the
// value stored: a surplus is stored as -1 and a shortage as 0.
struct ItemEntered {
    int storageRow;  // -1: none chosen
    int direction;   // 0 surplus, 1 shortage
    const char* quantity;
};

class GoodsStockCheck : public GoodsTest {
protected:
    // The principals contain an empty name, which the dialog must not offer. 口香糖 is added without
    // a stock row, so the stock list has two rows: 0 is 可乐 with 10 and 1 is 薯片 with 5. The tests
    // name goods by these row numbers.
    void SetUp() override {
        GoodsTest::SetUp();
        WritePrincipals({"张三", "", "李四", "Bob"});
        Start();
        AddGoods("001", "可乐", 2.5, true);
        AddGoods("002", "口香糖", 1, false);
        AddGoods("003", "薯片", 4, true);
        Sql("UPDATE ComTab_Storage SET Quantity = 10 WHERE CommodityName = '可乐'");
        Sql("UPDATE ComTab_Storage SET Quantity = 5 WHERE CommodityName = '薯片'");
    }
    // The cast is not checked, so id must be that of a list control.
    static CListCtrl* List(DialogScript& script, int id) {
        return static_cast<CListCtrl*>(script.Control(id));
    }
    // Goes over all the rows and clears the others, so one good is chosen at a time whatever was
    // selected before.
    static void Choose(DialogScript& script, int row) {
        CListCtrl* storage = List(script, IDC_CHECK_STORAGE);
        for (int i = 0; i < storage->GetItemCount(); ++i)
            storage->SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    // A storageRow of -1 leaves the selection as it is; for no good at all it has to come before a
    // first choice. Add is clicked last, so a refusal needs its answer queued before Enter is
    // called.
    static void Enter(DialogScript& script, const ItemEntered& item) {
        if (item.storageRow >= 0) Choose(script, item.storageRow);
        script.SelectIndex(IDC_CHECK_DIRECTION, item.direction);
        script.Retype(IDC_CHECK_QUANTITY, item.quantity);
        script.Click(IDC_CHECK_ADD);
    }
    static Rows Items(DialogScript& script) {
        return goods_testing::Shown(*List(script, IDC_CHECK_ITEMS)).rows;
    }
    // May be a child of the control meant: a combo box gives the focus to its inner edit.
    static QWidget* Focused(DialogScript& script) {
        return script.Dialog().Dialog()->focusWidget();
    }
    Rows Db(const std::string& sql) const { return folder.Query("Commodity.mdb", sql); }
    Rows Checks() const {
        return Db("SELECT CheckID, Principal, Remark FROM ComTab_Check ORDER BY CheckID");
    }
    // Ordered by ID and so in the order of storing, which the tests expect to be the order of
    // entering.
    Rows CheckItems() const {
        return Db(
            "SELECT CheckID, CommodityName, CheckResult, Quantity FROM ComTab_CheckItem "
            "ORDER BY ID");
    }
    // The book stock after the takings; it may be negative.
    Rows Storage() const {
        return Db("SELECT CommodityName, Quantity FROM ComTab_Storage ORDER BY CommodityName");
    }

    // A member, so the time is set before SetUp starts the frame and stays set for each dialog of
    // the test.
    timekeeping::ClockGuard clock{kOpened};
};

// The plain course with one surplus and one shortage, followed from the opening of the dialog to
// the tables and the lists of the frame. The strings and rows are copied out by the script because
// the dialog is gone when the command returns.
TEST_F(GoodsStockCheck, ATakingCorrectsTheBookStockAndTheFrameShowsIt) {
    std::string opened, principals, afterChoice;
    goods_testing::ShownList storage;
    Rows items;
    driver.OnNextDialog([&](DialogScript& script) {
        opened = script.Dialog().Dialog()->windowTitle().toStdString() + "|" +
                 script.Text(IDC_CHECK_ID) + "|" + script.Text(IDC_CHECK_GOOD) + "|" +
                 script.Text(IDC_CHECK_DIRECTION) + "|" + script.Text(IDC_CHECK_QUANTITY) + "|" +
                 script.Text(IDC_CHECK_PRINCIPAL);
        auto* names = static_cast<CComboBox*>(script.Control(IDC_CHECK_PRINCIPAL));
        for (int i = 0; i < names->GetCount(); ++i) principals += names->GetLBText(i) + ";";
        storage = goods_testing::Shown(*List(script, IDC_CHECK_STORAGE));
        // Choosing a row puts its name in place of the prompt, before anything is added.
        Choose(script, 1);
        afterChoice = script.Text(IDC_CHECK_GOOD);
        Enter(script, {0, 0, "3"});
        // A shortage larger than the book stock is taken as counted.
        Enter(script, {1, 1, "7"});
        script.Type(IDC_CHECK_REMARK, "月底盘点");
        items = Items(script);
        EXPECT_TRUE(ui::SaveWindowPng(script.Dialog().Dialog(),
                                      OutputFolder() + "/stock-check-dialog.png"));
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_STOCK_CHECK));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // The fields as they stand on opening: the number taken from the clock, the prompt to choose a
    // good, surplus, quantity 1, and the first name of the sorted list.
    EXPECT_EQ(opened, "盘点|1773453600|<< 请选择库存商品|盘赢|1|Bob");
    // In the order of their GBK bytes: 李 (C0EE) before 张 (D5C5).
    EXPECT_EQ(principals, "Bob;李四;张三;");
    EXPECT_EQ(storage.columns,
              (std::vector<std::pair<std::string, int>>{{"库存商品", 105}, {"数量", 70}}));
    EXPECT_EQ(storage.rows, (Rows{{"可乐", "10"}, {"薯片", "5"}}));
    EXPECT_EQ(afterChoice, "薯片");
    EXPECT_EQ(items, (Rows{{"可乐", "盘赢", "3"}, {"薯片", "盘亏", "7"}}));
    EXPECT_EQ(Checks(), (Rows{{"1773453600", "Bob", "月底盘点"}}));
    EXPECT_EQ(CheckItems(),
              (Rows{{"1773453600", "可乐", "-1", "3"}, {"1773453600", "薯片", "0", "7"}}));
    // Each item changes the book stock by its quantity: 10 + 3 = 13 for the surplus, 5 - 7 = -2
    // for the shortage.
    EXPECT_EQ(Storage(), (Rows{{"可乐", "13"}, {"薯片", "-2"}}));
    // After OK the frame goes to the takings by itself and shows the new record with its items,
    // without a click by the test.
    EXPECT_EQ(Frame().CurrentNode(), kNodeCheck);
    ASSERT_EQ(goods_testing::Shown(MainList()).rows.size(), 1u);
    EXPECT_EQ(goods_testing::Shown(MainList()).rows[0][0], "1773453600");
    EXPECT_EQ(goods_testing::Shown(SubList()).rows,
              (Rows{{"可乐", "盘赢", "3"}, {"薯片", "盘亏", "7"}}));
}

// The refusals come in the order in which the answers are queued. None of them changes the items,
// and as OK is never pressed, no taking is stored.
TEST_F(GoodsStockCheck, EachRefusalSaysWhyAndKeepsTheDialogAsItWas) {
    driver.AnswerMessageBox(IDOK);  // add with no good chosen
    driver.AnswerMessageBox(IDOK);  // the same good again
    driver.AnswerMessageBox(IDOK);  // remove with none selected
    Rows afterRefusals, afterRemove;
    driver.OnNextDialog([&](DialogScript& script) {
        Enter(script, {-1, 0, "2"});
        Enter(script, {0, 0, "2"});
        // The same good with another direction and quantity. It is refused by name alone, and the
        // first entry stays with 盘赢 and 2.
        Enter(script, {0, 1, "4"});
        afterRefusals = Items(script);
        script.Click(IDC_CHECK_REMOVE);
        Enter(script, {1, 1, "1"});
        CListCtrl* items = List(script, IDC_CHECK_ITEMS);
        // Both items are selected and go with one click. No question is asked: the three boxes
        // counted below are the three refusals.
        for (int row = 0; row < 2; ++row) items->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDC_CHECK_REMOVE);
        afterRemove = Items(script);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_STOCK_CHECK));
    EXPECT_EQ(afterRefusals, (Rows{{"可乐", "盘赢", "2"}}));
    EXPECT_TRUE(afterRemove.empty());
    ASSERT_EQ(driver.MessageBoxes().size(), 3u);
    struct Seen {
        const char* text;
        const char* caption;
        ui::MessageIcon icon;
    };
    const Seen seen[] = {{"请先选择库存商品！", kCommodityTitle, ui::MessageIcon::None},
                         {"“可乐”盘点结果已经存在！", kCommodityTitle, ui::MessageIcon::None},
                         {"请先选择删除的项目！", "提示", ui::MessageIcon::Exclamation}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(driver.MessageBoxes()[i].text, seen[i].text);
        EXPECT_EQ(driver.MessageBoxes()[i].caption, seen[i].caption);
        EXPECT_EQ(driver.MessageBoxes()[i].icon, seen[i].icon);
    }
    EXPECT_TRUE(Checks().empty());
}

// Each row: what is typed where, the notice of the refusal (none: taken), the control focused.
TEST_F(GoodsStockCheck, TheQuantityAndTheHeaderAreValidatedAtAddAndAtOk) {
    const std::string thirty(30, 'a');
    struct Case {
        int id;
        std::string text;
        std::string notice;
    };
    // Pairs on both sides of each limit: 999 and 1000 for the quantity, thirty bytes and more for
    // the texts. Sixteen Chinese characters are 32 bytes of GBK and are refused although they are
    // fewer than thirty characters.
    const Case cases[] = {
        {IDC_CHECK_QUANTITY, "0", ui::NoticeEnterIntegerBetween(1, 999)},
        {IDC_CHECK_QUANTITY, "1000", ui::NoticeEnterIntegerBetween(1, 999)},
        {IDC_CHECK_QUANTITY, "999", ""},
        {IDC_CHECK_REMARK, thirty + "b", ui::NoticeEnterNoMoreThan(30)},
        // Thirty bytes of GBK: fifteen Chinese characters.
        {IDC_CHECK_REMARK, "一二三四五六七八九十一二三四五", ""},
        {IDC_CHECK_PRINCIPAL, "一二三四五六七八九十一二三四五六", ui::NoticeEnterNoMoreThan(30)},
        {IDC_CHECK_PRINCIPAL, thirty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        driver.Clear();
        const bool refused = !c.notice.empty();
        // Refused at add, and again at OK.
        if (refused) {
            driver.AnswerMessageBox(IDOK);
            driver.AnswerMessageBox(IDOK);
        }
        Rows items;
        bool focused = false, open = false;
        driver.OnNextDialog([&](DialogScript& script) {
            if (c.id == IDC_CHECK_PRINCIPAL) {
                // The principal is a combo box and is typed into through its own helper, not with
                // Retype.
                goods_testing::RetypeCombo(script, c.id, c.text);
            } else {
                script.Retype(c.id, c.text);
            }
            Choose(script, 0);
            script.Click(IDC_CHECK_ADD);
            items = Items(script);
            QWidget* control = script.Control(c.id);
            // For the principal the focus is in the edit inside the combo box, so a child of the
            // control counts as well.
            focused = Focused(script) == control || control->isAncestorOf(Focused(script));
            script.Click(IDOK);
            open = script.IsOpen();
        });
        CStockCheckDlg dialog;
        // A refused case stays open to the end of its script and is cancelled; a taken one was
        // closed by OK with its one item, so no question about missing items comes up.
        EXPECT_EQ(dialog.DoModal(), refused ? IDCANCEL : IDOK);
        EXPECT_EQ(open, refused);
        if (refused) {
            EXPECT_TRUE(items.empty());
            EXPECT_TRUE(focused);
            ASSERT_EQ(driver.MessageBoxes().size(), 2u);
            EXPECT_EQ(driver.MessageBoxes()[0].text, c.notice);
        } else {
            EXPECT_EQ(items.size(), 1u);
        }
    }
    // Three cases were taken and stored one item each: 999 from the quantity case and the default
    // 1 from the remark and the principal, 1001 together. The refused cases added nothing.
    EXPECT_EQ(Db("SELECT COUNT(*), SUM(Quantity) FROM ComTab_CheckItem"), (Rows{{"3", "1001"}}));
}

TEST_F(GoodsStockCheck, ATakingWithoutItemsIsStoredOnlyWhenTheOperatorSaysYes) {
    // The answers are used in this order: No to the first OK, Yes to the second. After No the
    // dialog must still be open, or the second click would have nothing to press.
    driver.AnswerMessageBox(IDNO);
    driver.AnswerMessageBox(IDYES);
    bool openAfterNo = false;
    driver.OnNextDialog([&](DialogScript& script) {
        script.Click(IDOK);
        openAfterNo = script.IsOpen();
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_STOCK_CHECK));
    EXPECT_TRUE(openAfterNo);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "无盘点细目记录，是否保存？");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提示");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Question);
    EXPECT_EQ(Checks(), (Rows{{"1773453600", "Bob", ""}}));
    EXPECT_TRUE(CheckItems().empty());
    // A taking without items has nothing to correct, so both quantities stay as SetUp left them.
    EXPECT_EQ(Storage(), (Rows{{"可乐", "10"}, {"薯片", "5"}}));
    EXPECT_EQ(Frame().CurrentNode(), kNodeCheck);
    EXPECT_TRUE(goods_testing::Shown(SubList()).rows.empty());
}

// The trigger lets the first item through and stops the second, so a store without a transaction
// would leave a record, one item and a changed stock behind.
TEST_F(GoodsStockCheck, AFailureInTheSecondItemStoresNothingAndTheRetryStoresOnce) {
    Sql("CREATE TRIGGER planted BEFORE INSERT ON ComTab_CheckItem "
        "WHEN NEW.CommodityName = '薯片' BEGIN SELECT RAISE(ABORT, 'planted'); END");
    driver.AnswerMessageBox(IDOK);  // the failure's box
    bool openAfterFailure = false;
    Rows afterFailure, stockAfterFailure;
    driver.OnNextDialog([&](DialogScript& script) {
        Enter(script, {0, 1, "4"});
        Enter(script, {1, 0, "6"});
        script.Click(IDOK);
        openAfterFailure = script.IsOpen();
        // Read while the dialog is still open, between the failure and the retry; after the second
        // OK the traces of a half-stored taking could no longer be told apart.
        afterFailure =
            Db("SELECT (SELECT COUNT(*) FROM ComTab_Check), "
               "(SELECT COUNT(*) FROM ComTab_CheckItem)");
        stockAfterFailure = Storage();
        // With the trigger gone, the second OK repeats the store with the items still in the
        // dialog; nothing is entered again.
        Sql("DROP TRIGGER planted");
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_STOCK_CHECK));
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(EscapedErrors(), 1);
    EXPECT_EQ(afterFailure, (Rows{{"0", "0"}}));
    // 可乐 is back at 10: its shortage of 4 was undone together with the record.
    EXPECT_EQ(stockAfterFailure, (Rows{{"可乐", "10"}, {"薯片", "5"}}));
    EXPECT_EQ(Db("SELECT CheckID, COUNT(*) FROM ComTab_CheckItem GROUP BY CheckID"),
              (Rows{{"1773453600", "2"}}));
    // Each correction is made once: 10 - 4 = 6 and 5 + 6 = 11. Had the failed try counted too, 可乐
    // would stand at 2.
    EXPECT_EQ(Storage(), (Rows{{"可乐", "6"}, {"薯片", "11"}}));
}

// A number already in use is passed over, one step at a time. The first dialog gets 1773453600;
// the second starts from the same second, finds that number and the planted 1773453601 taken, and
// gets 1773453602.
TEST_F(GoodsStockCheck, TwoTakingsOpenedInOneSecondStoreTwoNumbersAndShowTheOneStored) {
    AddCheck(1773453601, goods_testing::At("2026-03-13 09:00:00"), "李四", {});
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        driver.OnNextDialog([&](DialogScript& script) {
            Enter(script, {0, 0, "1"});
            script.Click(IDOK);
        });
        CStockCheckDlg dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // Read after OK: both the member and the text in the dialog must give the number that was
        // stored, not the one with which the dialog opened.
        shown.push_back(std::to_string(dialog.m_nCheckID) + "|" +
                        dialog.GetDlgItemText(IDC_CHECK_ID));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1773453600|1773453600", "1773453602|1773453602"}));
    EXPECT_EQ(Db("SELECT CheckID FROM ComTab_Check ORDER BY CheckID"),
              (Rows{{"1773453600"}, {"1773453601"}, {"1773453602"}}));
}

}  // namespace
