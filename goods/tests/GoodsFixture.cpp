/*
 * Starts the goods program on a folder of the test's own, drives its tree and dialogs, and reads
 * its lists back as plain data for comparison. SetUp sets the title alone, so Start has to run
 * before anything touches the frame, the lists or the Add methods. The Add methods pass
 * theHolder's connection to business objects made for the call, and TearDown closes that
 * connection. Sql and the two Write methods work on the folder's database and configuration file
 * instead.
 */
#include "GoodsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>

#include <cmath>
#include <ctime>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CMainView.h"
#include "CSubView.h"
#include "FeldspinPtr.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "common_admin/CVerifyPasswordDlg.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/tree_ctrl.h"

namespace goods_testing {

namespace {

// A failed creation is recorded and the pointer returned all the same, because the ASSERT macros
// cannot be used in a function that returns a value.
template <class Ptr>
Ptr Make(REFCLSID clsid) {
    Ptr object;
    EXPECT_TRUE(SUCCEEDED(com::CreateInstance(clsid, object)));
    return object;
}

}  // namespace

// Rows keep the order in which the control holds them, so a test that does not care about order
// sorts them. An empty list still yields its columns.
ShownList Shown(const CListCtrl& list) {
    ShownList shown;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        shown.columns.emplace_back(list.headerItem()->text(column).toStdString(),
                                   list.columnWidth(column));
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            cells.push_back(list.GetItemText(row, column));
        shown.rows.push_back(cells);
    }
    return shown;
}

// The text has to follow the format exactly, since the result of strptime is not looked at.
DATE At(const std::string& localTime) {
    std::tm tm{};
    strptime(localTime.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    return timekeeping::OleDateFromLocal(tm);
}

// CY counts ten-thousandths, so 2.5 becomes 25000. Rounding matters because a product such as
// 3.456 * 10000 may land just below 34560, where a plain cast would give 34559.
CY Yuan(double yuan) { return CY{static_cast<LONGLONG>(std::llround(yuan * 10000))}; }

void RetypeCombo(ui_testing::DialogScript& script, int id, const std::string& text) {
    auto* combo = static_cast<QComboBox*>(script.Control(id));
    // lineEdit() is null unless the combo box is editable. Clearing first keeps the typed text
    // from joining what the dialog put there.
    combo->lineEdit()->selectAll();
    combo->lineEdit()->del();
    script.Type(id, text);
}

void GoodsTest::SetUp() { ui::SetProgramTitle(kCommodityTitle); }

void GoodsTest::TearDown() {
    // The program goes first, while the connection its objects may still use is open.
    app.reset();
    theHolder.Close();
}

void GoodsTest::Start() {
    // Queued before InitInstance, because the password dialog appears inside that call.
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    app = std::make_unique<CCommodityApp>(folder.Path());
    ASSERT_TRUE(app->InitInstance());
    // Forgets the start-up dialog, so that driver.Dialogs() lists what the test itself opened.
    driver.Clear();
    app->Frame()->MainWindow()->showNormal();
    app->Frame()->MainWindow()->resize(1000, 700);
    // Several rounds, since handling one resize can post further layout events, and the tests read
    // settled positions and heights.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

CMainFrame& GoodsTest::Frame() const { return *app->Frame(); }
CListCtrl& GoodsTest::MainList() const { return Frame().MainView()->GetListCtrl(); }
CListCtrl& GoodsTest::SubList() const { return Frame().SubView()->GetListCtrl(); }
void GoodsTest::SelectNode(int node) { Frame().LeftView()->SelectNode(node); }

QPoint GoodsTest::NodePoint(int node) const {
    CTreeCtrl& tree = Frame().LeftView()->GetTreeCtrl();
    // On the item's text, right of its button and icon.
    const QRect item = tree.visualItemRect(Frame().LeftView()->NodeItem(node));
    return QPoint(item.left() + 26, item.center().y());
}

void GoodsTest::RightClickTree(const QPoint& point) {
    CTreeCtrl& tree = Frame().LeftView()->GetTreeCtrl();
    // sendEvent delivers the event before it returns, so a test queues the popup's answer before
    // calling this.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree.viewport()->mapToGlobal(point));
    QApplication::sendEvent(tree.viewport(), &event);
}

void GoodsTest::AddGoods(const std::string& id, const std::string& name, double price, bool stock,
                         const std::string& unit) const {
    Make<Ibus_CommodityOPtr>(CLSID_bus_CommodityO)
        .Add(id, name, unit, Yuan(price), stock ? VARIANT_TRUE : VARIANT_FALSE,
             theHolder.m_pConn.get());
}

void GoodsTest::AddDiscount(const std::string& userType, short rate) const {
    Make<Ibus_CommodityDiscountOPtr>(CLSID_bus_CommodityDiscountO)
        .Add(userType, rate, theHolder.m_pConn.get());
}

// Each item is a name with its quantity and unit price: {"可乐", {24, 1.5}} adds 36.00 to the total.
// The items are tied to the purchase by stockID, which also gives the bill number, 1001 becoming
// B-1001.
void GoodsTest::AddPurchase(
    LONG stockID, DATE when, const std::string& principal,
    const std::vector<std::pair<std::string, std::pair<short, double>>>& items) const {
    Make<Ibus_StockOPtr>(CLSID_bus_StockO)
        .Add(stockID, when, principal, "B-" + std::to_string(stockID), "供应商甲",
             theHolder.m_pConn.get());
    const auto stockItems = Make<Ibus_StockItemOPtr>(CLSID_bus_StockItemO);
    for (const auto& [name, line] : items)
        stockItems.Add(stockID, name, line.first, Yuan(line.second), theHolder.m_pConn.get());
}

void GoodsTest::AddSale(const std::string& name, double price, short quantity, short paymentMode,
                        LONG checkOutID, LONG dutyID, DATE dutyDate,
                        const std::string& pubTitle) const {
    // Zero stands for no date given. The sale itself is booked 0.1 day, or 2 hours 24 minutes,
    // later, so the default 08:00 gives 10:24.
    const DATE day = dutyDate != 0 ? dutyDate : At("2026-03-14 08:00:00");
    Make<Ibus_SellOPtr>(CLSID_bus_SellO)
        .Add(checkOutID, pubTitle, dutyID, day, day + 0.1, name, Yuan(price), quantity, paymentMode,
             "", VARIANT_FALSE, theHolder.m_pConn.get());
}

void GoodsTest::AddCheck(LONG checkID, DATE when, const std::string& principal,
                         const std::vector<std::tuple<std::string, bool, short>>& items) const {
    Make<Ibus_CheckOPtr>(CLSID_bus_CheckO)
        .Add(checkID, when, principal, "月底", theHolder.m_pConn.get());
    const auto checkItems = Make<Ibus_CheckItemOPtr>(CLSID_bus_CheckItemO);
    for (const auto& [name, surplus, quantity] : items)
        checkItems.Add(checkID, name, surplus ? VARIANT_TRUE : VARIANT_FALSE, quantity,
                       theHolder.m_pConn.get());
}

void GoodsTest::Sql(const std::string& statement) const {
    ASSERT_TRUE(folder.Execute("Commodity.mdb", statement)) << statement;
}

void GoodsTest::WriteUserTypes(const std::vector<std::string>& names, int damaged) const {
    profile::ProfileBatch batch;
    batch.WriteString("UserType", "Count", std::to_string(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string key = "UserType" + std::to_string(i);
        // The default -1 matches no index. With three names and damaged 1, Count is still 3 and
        // UserType0 and UserType2 hold records, while UserType1 gets a fixed text that WriteRecord
        // did not produce.
        if (static_cast<int>(i) == damaged) {
            batch.WriteString("UserType", key, "0102");
        } else {
            WriteRecord(batch, "UserType", key.c_str(), UserTypeItem{.Name = names[i]});
        }
    }
    ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
}

void GoodsTest::WritePrincipals(const std::vector<std::string>& names) const {
    profile::ProfileBatch batch;
    batch.WriteString("Principal", "Count", std::to_string(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        batch.WriteString("Principal", "Principal" + std::to_string(i), names[i]);
    ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
}

}  // namespace goods_testing
