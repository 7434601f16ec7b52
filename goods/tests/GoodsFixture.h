// The goods program started on a program folder of the test's own, its frame at hand, and the
// goods records put in through the goods business objects on the program's own connection.
#pragma once

#include <QPoint>

#include <memory>
#include <string>
#include <vector>

#include "CCommodityApp.h"
#include "com/types.h"
#include "common_testing/InstalledFolder.h"
#include "ui_testing/ui_test.h"

class CMainFrame;
class CListCtrl;

namespace goods_testing {

// A list as the operator reads it: headings with widths, then the rows' cells.
struct ShownList {
    std::vector<std::pair<std::string, int>> columns;
    std::vector<std::vector<std::string>> rows;
};
ShownList Shown(const CListCtrl& list);

// An OLE date of a local time "YYYY-MM-DD HH:MM:SS".
DATE At(const std::string& localTime);
CY Yuan(double yuan);
// Empties an editable combo box's text and types the text, as the operator would.
void RetypeCombo(ui_testing::DialogScript& script, int id, const std::string& text);

class GoodsTest : public ui_testing::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program: the empty administrator's password typed.
    void Start();
    CMainFrame& Frame() const;
    CListCtrl& MainList() const;
    CListCtrl& SubList() const;
    void SelectNode(int node);
    // A right click on the tree at a point of its viewport.
    void RightClickTree(const QPoint& point);
    QPoint NodePoint(int node) const;

    // Records through the goods business objects.
    void AddGoods(const std::string& id, const std::string& name, double price, bool stock,
                  const std::string& unit = "瓶") const;
    void AddDiscount(const std::string& userType, short rate) const;
    void AddPurchase(
        LONG stockID, DATE when, const std::string& principal,
        const std::vector<std::pair<std::string, std::pair<short, double>>>& items) const;
    void AddSale(const std::string& name, double price, short quantity, short paymentMode,
                 LONG checkOutID = 7, LONG dutyID = 1000, DATE dutyDate = 0,
                 const std::string& pubTitle = "网吧") const;
    void AddCheck(LONG checkID, DATE when, const std::string& principal,
                  const std::vector<std::tuple<std::string, bool, short>>& items) const;
    void Sql(const std::string& statement) const;
    // corvala.cfg's user types and persons in charge.
    void WriteUserTypes(const std::vector<std::string>& names, int damaged = -1) const;
    void WritePrincipals(const std::vector<std::string>& names) const;

    process_testing::InstalledFolder folder;
    std::unique_ptr<CCommodityApp> app;
};

}  // namespace goods_testing
