// The goods program's pages: the stock of every good, and the purchases and the stock-takings,
// each record in a table of its own with the table of its items below it.
#include "FeldspinPtr.h"
#include "RecordPages.h"
#include "com/activation.h"
#include "common_reports/CHtmlReport.h"
#include "common_reports/PageText.h"

using reports::HeaderCells;
using reports::PageValues;
using reports::RecordColumns;
using reports::ReportPage;

namespace {

// Opened twice per record, once for the record row and once for its items. ItemsTableStart closes
// the first table and Separator the second, so the two must both be called for each record.
constexpr const char* kRecordTable =
    "<table width=\"96%\" cellspacing=\"1\" cellpadding=\"1\" bordercolor=\"#CCCCCC\">";
constexpr const char* kItemHeaderRow = "<tr bgcolor=\"#FFCC66\" bordercolor=\"#CCCCCC\">";
constexpr const char* kOpenCell = "<td><font size=\"2\">";

// One header cell. The width is a percentage, and 0 leaves the width attribute out. colourFirst
// changes only the order of the attributes in the font tag, not how the label looks.
struct HeaderLabel {
    int width;  // 0: none
    const char* label;
    bool colourFirst = false;
};

// Writes the label as it stands, without escaping, so it must hold no markup characters. A cell of
// {14, label} gets a width of 14%, while {0, label} gets a plain cell.
void LabelCell(ReportPage& page, const HeaderLabel& cell, const char* colour) {
    std::string line =
        cell.width > 0 ? "<td width=\"" + std::to_string(cell.width) + "%\">" : "<td>";
    line += cell.colourFirst ? std::string("<b><font color=\"") + colour + "\" size=\"2\">"
                             : std::string("<b><font size=\"2\" color=\"") + colour + "\">";
    page.Line(line + cell.label + "</font></b></td>");
}

// The record's table up to its record row: an empty row, then the header row, whose cells give
// the colour before the size.
void RecordTableStart(ReportPage& page, std::initializer_list<HeaderLabel> labels) {
    page.Line(kRecordTable);
    page.HeaderRow();
    page.EndRow();
    page.HeaderRow();
    // The elements of an initializer_list are const, so each label is copied before its flag is
    // set.
    for (HeaderLabel label : labels) {
        label.colourFirst = true;
        LabelCell(page, label, "#CCCCCC");
    }
    page.EndRow();
    // The row is left open on purpose: the caller adds the record's cells to it, and
    // ItemsTableStart ends it.
    page.RecordRow();
}

// The end of the record's table, and its items' table up to the first item.
void ItemsTableStart(ReportPage& page, std::initializer_list<HeaderLabel> labels) {
    // Ends the record row that RecordTableStart left open, so all of the record's cells must be
    // written before this call.
    page.EndRow();
    page.Line("</table>");
    page.Line(kRecordTable);
    page.Line(kItemHeaderRow);
    for (const HeaderLabel& label : labels) LabelCell(page, label, "#003399");
    page.EndRow();
}

// The last cell of a row, without a width.
void OpenCell(ReportPage& page, const std::string& value) {
    // The value goes in as markup, so free text has to be escaped by the caller, as CheckPage does
    // with the remark. An empty value becomes a non-breaking space, which keeps the cell from
    // being empty.
    page.CellWith(kOpenCell, value.empty() ? "&nbsp;" : value);
}

// The row under a record's items, and the end of its tables.
void Separator(ReportPage& page) {
    page.Line("<tr bgcolor=\"#FFFFFF\" bordercolor=\"#CCCCCC\">");
    page.Line("<td colspan=\"4\">");
    page.Line("<hr size=\"1\">");
    page.Line("</td>");
    page.EndRow();
    page.Line("</table>");
}

// Ptr can't be deduced from the arguments, so callers name it. The iid serves only the error
// report; the interface asked for follows from Ptr, so the two must match.
template <class Ptr>
Ptr Create(REFCLSID clsid, REFIID iid) {
    Ptr object;
    if (const HRESULT hr = com::CreateInstance(clsid, object); FAILED(hr)) com::RaiseError(hr, iid);
    return object;
}

// Unlike the other two pages here, this one keeps all records in a single table, opened in Head,
// and leaves the end of the page to the inherited Tail.
class StoragePage : public reports::RecordPage {
public:
    // The order here is what Record's indexes refer to: 0 is the name, 1 the quantity. A change in
    // one place needs the same change in the other.
    std::vector<const char*> Columns() const override { return {"CommodityName", "Quantity"}; }
    void Head(ReportPage& page) override {
        page.Head("小商品库存");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(page, {{15, "商品名称"}, {85, "数量"}});
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        page.RecordRow();
        page.TextCell(15, r.Text(0), true);
        page.Cell(85, PageValues::Number(r.Long(1)), true);
        page.EndRow();
    }
};

// The pages of records with items end with the items' tables closed already.
class RecordsWithItemsPage : public reports::RecordPage {
public:
    // Replaces the inherited ending. Separator has closed the last record's table, and with no
    // records none was opened, so only the body and the document remain to be closed.
    void Tail(ReportPage& page) override {
        page.Line("</body>");
        page.Line("</html>");
    }
};

// Runs two further calls per record through items_, one for the total and one for the item list.
// It keeps a reference and a raw connection pointer, so both must outlive the page.
class StockPage : public RecordsWithItemsPage {
public:
    StockPage(const PageValues& values, _Connection* connection)
        : values_(values), connection_(connection) {}
    std::vector<const char*> Columns() const override {
        return {"StockID", "StockDate", "Principal", "BillID", "Vender"};
    }
    // Must run before the first Record, which uses items_ without checking it.
    void Head(ReportPage& page) override {
        // One object for the totals and items of the whole page.
        items_ = Create<Ibus_StockItemOPtr>(CLSID_bus_StockItemO, IID_Ibus_StockItemO);
        page.Head("小商品进货记录");
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        const std::optional<LONG> stockID = r.Long(0);
        // A record without an ID is looked up as 0, while its ID cell still gets the missing
        // value.
        const LONG number = stockID.value_or(0);
        RecordTableStart(page, {{14, "进货编号"},
                                {15, "日期"},
                                {12, "经手人"},
                                {12, "单据编号"},
                                {23, "供应商"},
                                {24, "总额"}});
        page.Cell(14, PageValues::Number(stockID), true);
        page.Cell(15, PageValues::Moment(r.Date(1)), true);
        page.TextCell(12, r.Text(2), true);
        page.TextCell(12, r.Text(3), true);
        page.TextCell(23, r.Text(4), true);
        // The total is asked of the item object, not added up from the rows written below it.
        page.Cell(24, values_.Money(items_.GetTotalMoneyByStockID(number, connection_)), true);
        ItemsTableStart(page,
                        {{14, "商品名称"}, {15, "数量"}, {12, "进价(单价)"}, {0, "总额", true}});
        const _RecordsetPtr items = items_.ListByStockID(number, connection_);
        // With no list or an empty one the loop is skipped, as MoveFirst fails on an empty
        // recordset. Separator still runs, so the table is closed with just its header row.
        if (items && items.GetRecordCount() > 0) {
            items.MoveFirst();
            // Built once, ahead of the loop: its reads follow the recordset's current row as
            // MoveNext advances.
            const RecordColumns item(items, {"CommodityName", "Quantity", "UnitPrice"});
            for (; !items.GetEOF(); items.MoveNext()) {
                const std::optional<SHORT> quantity = item.Short(1);
                const CY price = item.Money(2);
                page.Line("<tr bgcolor=\"#dfdfdf\">");
                page.TextCell(14, item.Text(0), true);
                page.Cell(15, PageValues::Number(quantity), true);
                page.Cell(12, values_.Money(price), true);
                // The row's amount is worked out here: a price of 2.50 and a quantity of 4 give
                // 10.00. A missing quantity counts as 0 in the product, though its own cell gets
                // the missing value.
                OpenCell(page, values_.Money(reports::TimesQuantity(price, quantity.value_or(0))));
                page.EndRow();
            }
        }
        Separator(page);
    }

private:
    const PageValues& values_;
    _Connection* connection_;
    Ibus_StockItemOPtr items_;
};

// Built like StockPage, but it shows no amounts and so needs no PageValues.
class CheckPage : public RecordsWithItemsPage {
public:
    explicit CheckPage(_Connection* connection) : connection_(connection) {}
    std::vector<const char*> Columns() const override {
        return {"CheckID", "CheckDate", "Principal", "Remark"};
    }
    // Creates the object that Record lists the items with, so it has to come first.
    void Head(ReportPage& page) override {
        items_ = Create<Ibus_CheckItemOPtr>(CLSID_bus_CheckItemO, IID_Ibus_CheckItemO);
        page.Head("小商品盘点记录");
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        const std::optional<LONG> checkID = r.Long(0);
        RecordTableStart(page, {{14, "盘点编号"}, {15, "日期"}, {12, "经手人"}, {0, "备注"}});
        page.Cell(14, PageValues::Number(checkID), true);
        page.Cell(15, PageValues::Moment(r.Date(1)), true);
        page.TextCell(12, r.Text(2), true);
        // Escaped here because OpenCell writes its value unchanged. An empty remark stays empty
        // through the escaping and gets OpenCell's placeholder.
        OpenCell(page, reports::Escaped(r.Text(3)));
        ItemsTableStart(page, {{14, "商品名称"}, {15, "盘赢/盘亏"}, {0, "数量"}});
        const _RecordsetPtr items = items_.ListByCheckID(checkID.value_or(0), connection_);
        if (items && items.GetRecordCount() > 0) {
            items.MoveFirst();
            const RecordColumns item(items, {"CommodityName", "CheckResult", "Quantity"});
            for (; !items.GetEOF(); items.MoveNext()) {
                page.Line("<tr bgcolor=\"#dfdfdf\">");
                page.TextCell(14, item.Text(0), true);
                // True gives the label for a surplus, false the one for a shortage. A missing
                // result is taken as false and so reads as a shortage.
                page.Cell(15, item.Bool(1).value_or(false) ? "盘赢" : "盘亏", true);
                OpenCell(page, PageValues::Number(item.Short(2)));
                page.EndRow();
            }
        }
        Separator(page);
    }

private:
    _Connection* connection_;
    Ibus_CheckItemOPtr items_;
};

}  // namespace

SHORT CHtmlReport::WriteStorage(_Recordset* records, const std::string& path) {
    return reports::WriteRecords(records, path, StoragePage());
}

SHORT CHtmlReport::WriteStock(_Recordset* records, const std::string& path) {
    // The page is a temporary that lives until WriteRecords returns, so the values and connection
    // it borrows from this object stay valid throughout.
    return reports::WriteRecords(records, path, StockPage(values_, connection_.get()));
}

SHORT CHtmlReport::WriteCheck(_Recordset* records, const std::string& path) {
    return reports::WriteRecords(records, path, CheckPage(connection_.get()));
}
