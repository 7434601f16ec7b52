/*
 * Writes the report pages: each public method turns a recordset, or a list control, into one HTML
 * file and answers 1 or 0. Most methods build a short-lived page object that names the columns it
 * needs and draws the head, the rows and, where it has one, the totals row, then hand it to
 * WriteRecords. The user page and the list page run their own loop instead: open the file, build a
 * piece, flush it, and close after the tail. Page objects borrow the value formatter and code
 * tables of the CHtmlReport and gather running sums, so one page object serves one call. The
 * numbers passed to a record's getters are positions in that page's own column list, so the list
 * and the reads must change together.
 */
#include "common_reports/CHtmlReport.h"

#include <iostream>
#include <vector>

#include "RecordPages.h"
#include "YarrickPtr.h"
#include "com/activation.h"
#include "common_reports/PageText.h"
#include "common_reports/ReportFile.h"
#include "common_reports/ReportPage.h"
#include "common_reports/ReportValues.h"
#include "text/paths.h"
#include "ui/list_ctrl.h"

using reports::Escaped;
using reports::HeaderCells;
using reports::PageValues;
using reports::RecordColumns;
using reports::RecordPage;
using reports::Report;
using reports::ReportPage;
using reports::WriteRecords;

namespace {

// Cash income rows with two sums, due and received. The sums start at zero in the object and grow
// with each record, so a second run over the same object would carry the first run's totals along.
class CashIncomePage : public RecordPage {
public:
    CashIncomePage(const PageValues& values, const codes::CodeTables& codes)
        : values_(values), codes_(codes) {}
    // Record reads by position here: 1 and 2 are the amounts, 6 the duty number, 7 the duty date,
    // 8 the cafe. Inserting a name anywhere but at the end shifts every later read without a
    // compile error.
    std::vector<const char*> Columns() const override {
        return {"IncomeType", "ResultMoney", "FactMoney", "Tm",      "UserID",
                "UserType",   "DutyID",      "DutyDate",  "PubTitle"};
    }
    void Head(ReportPage& page) override {
        page.Head("现金收入记录");
        page.DataTable();
        page.HeaderRow();
        // The widths are per cents and add up to 100 (17+9+9+13+9+9+9+8+17). Record and Totals
        // repeat them in this order, so a changed column has to be changed in all three places.
        HeaderCells(page, {{17, "收入来源"},
                           {9, "应收款"},
                           {9, "实收款"},
                           {13, "结算时间"},
                           {9, "班次日期"},
                           {9, "班次标识"},
                           {9, "用户编号"},
                           {8, "用户类型"},
                           {17, "网吧名称"}});
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        // A NULL amount reads as zero. The comparison below works on the raw currency value, a
        // count of ten-thousandths: 12.50 is 125000 and 10.00 is 100000, so that pair turns red.
        // No rounding takes part, so even a difference too small for the two shown decimals
        // counts.
        const CY due = r.Money(1);
        const CY received = r.Money(2);
        page.RecordRow();
        // A NULL type is looked up as code 0, so the cell is always written and the columns stay
        // in line.
        page.Cell(17, codes_.GetIncomeTypeName(r.Short(0).value_or(0)));
        // Amounts that differ show in red, so the difference catches the eye.
        if (due.int64 != received.int64) {
            page.RedCell(9, values_.Money(due));
            page.RedCell(9, values_.Money(received));
        } else {
            page.Cell(9, values_.Money(due));
            page.Cell(9, values_.Money(received));
        }
        page.Cell(13, PageValues::Moment(r.Date(3)));
        page.Cell(9, PageValues::Day(r.Date(7)));
        page.Cell(9, PageValues::Number(r.Long(6)));
        page.TextCell(9, r.Text(4));
        page.TextCell(8, r.Text(5));
        page.TextCell(17, r.Text(8));
        page.EndRow();
        // The sums add the exact amounts, not the shown texts. AddMoney raises a ComError when a
        // sum leaves the currency's range instead of wrapping to a wrong total.
        due_ = reports::AddMoney(due_, due);
        received_ = reports::AddMoney(received_, received);
    }
    void Totals(ReportPage& page) override {
        page.TotalsRow(17);
        page.Cell(9, values_.Money(due_));
        page.Cell(9, values_.Money(received_));
        // Six blanks follow the label and the two sums, which makes nine cells, as many as a
        // record row has.
        for (int width : {13, 9, 9, 9, 8, 17}) page.BlankCell(width);
        page.EndRow();
    }

private:
    const PageValues& values_;
    const codes::CodeTables& codes_;
    CY due_{0};
    CY received_{0};
};

// Goods sales. The amount of a sale is not read from the records but worked out from price and
// quantity, and the total is the sum of those products.
class SellPage : public RecordPage {
public:
    SellPage(const PageValues& values, const codes::CodeTables& codes)
        : values_(values), codes_(codes) {}
    std::vector<const char*> Columns() const override {
        return {"CommodityName", "PubTitle",    "DealTm",     "UnitPriceAfterDiscount",
                "Quantity",      "PaymentMode", "CheckOutID", "DutyID"};
    }
    void Head(ReportPage& page) override {
        page.Head("小商品销售记录");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(page, {{11, "商品名称"},
                           {8, "单价"},
                           {8, "数量"},
                           {8, "总金额"},
                           {13, "结算方式"},
                           {16, "结算时间"},
                           {10, "结帐编号"},
                           {9, "班次标识"},
                           {17, "网吧名称"}});
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        const CY price = r.Money(3);
        // Kept optional so that a NULL quantity can show as an empty cell while it counts as 0 in
        // the amount. A price of 2.50 with quantity 3 gives 7.50; with a NULL quantity it gives
        // 0.00 and leaves the total as it was.
        const std::optional<SHORT> quantity = r.Short(4);
        const CY amount = reports::TimesQuantity(price, quantity.value_or(0));
        page.RecordRow();
        page.TextCell(11, r.Text(0), true);
        page.Cell(8, values_.Money(price), true);
        // The optional SHORT widens to an optional LONG on the way in, and an empty one stays
        // empty, which Number shows as an empty text and Cell then as "&nbsp;".
        page.Cell(8, PageValues::Number(quantity), true);
        page.Cell(8, values_.Money(amount), true);
        page.Cell(13, codes_.GetPaymentModeName(r.Short(5).value_or(0)), true);
        page.Cell(16, PageValues::Moment(r.Date(2)), true);
        page.Cell(10, PageValues::Number(r.Long(6)), true);
        page.Cell(9, PageValues::Number(r.Long(7)), true);
        page.TextCell(17, r.Text(1), true);
        page.EndRow();
        total_ = reports::AddMoney(total_, amount);
    }
    void Totals(ReportPage& page) override {
        page.TotalsRow(11);
        // Price and quantity have no total, so two blanks keep the sum under the fourth column,
        // the amount. The five blanks after it complete the nine cells.
        page.BlankFontCell(8);
        page.BlankFontCell(8);
        page.Cell(8, values_.Money(total_));
        for (int width : {13, 16, 10, 9, 17}) page.BlankFontCell(width);
        page.EndRow();
    }

private:
    const PageValues& values_;
    const codes::CodeTables& codes_;
    CY total_{0};
};

// Event rows. The page has no sums and borrows nothing, as its moments, days and numbers come from
// static functions, so it can be made without arguments.
class EventPage : public RecordPage {
public:
    std::vector<const char*> Columns() const override {
        return {"EventName",  "Principal", "Remark",   "PubTitle",
                "EventLevel", "Tm",        "DutyDate", "DutyID"};
    }
    void Head(ReportPage& page) override {
        page.Head("事件记录");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(page, {{11, "事件名称"},
                           {7, "关注级别"},
                           {13, "时间"},
                           {11, "负责人"},
                           {16, "备注"},
                           {10, "班次标识"}});
        // The last two header cells are spelled out as whole lines, so their widths sit inside the
        // markup. Record repeats them as 12 and 20, which bring the row to 100 per cent.
        page.Line(
            "<td width=\"12%\" bgcolor=\"#003399\"><b><font size=\"2\" "
            "color=\"#CCCCCC\">班次日期</font></b></td>");
        page.Line(
            "<td width=\"20%\" bgcolor=\"#003399\"><b><font size=\"2\" "
            "color=\"#CCCCCC\">网吧名称</font></b></td>");
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        page.RecordRow();
        page.TextCell(11, r.Text(0));
        page.Cell(7, PageValues::Number(r.Short(4)));
        page.Cell(13, PageValues::Moment(r.Date(5)));
        page.TextCell(11, r.Text(1));
        page.TextCell(16, r.Text(2));
        page.Cell(10, PageValues::Number(r.Long(7)));
        page.Cell(12, PageValues::Day(r.Date(6)));
        page.TextCell(20, r.Text(3));
        page.EndRow();
    }
};

// Bad debt rows. The computer and the goods amounts stand side by side and are not summed; there
// is no totals row.
class BadDebtsPage : public RecordPage {
public:
    explicit BadDebtsPage(const PageValues& values) : values_(values) {}
    std::vector<const char*> Columns() const override {
        return {"UserID", "UserType",        "Reason",         "PubTitle", "BeginTm",
                "EndTm",  "ComputerConsume", "ServiceConsume", "DutyID"};
    }
    void Head(ReportPage& page) override {
        page.Head("坏帐记录");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(page, {{8, "用户编号"},
                           {8, "用户类型"},
                           {12, "坏帐原因"},
                           {13, "开始时间"},
                           {13, "结束时间"},
                           {10, "上机消费金额"},
                           {11, "小卖部消费金额"},
                           {9, "班次编号"},
                           {16, "网吧名称"}});
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        page.RecordRow();
        // With the last argument true an empty value is written as "&nbsp;", so a NULL user type
        // or reason, or an end time that is NULL, still leaves a cell with its border.
        page.TextCell(8, r.Text(0), true);
        page.TextCell(8, r.Text(1), true);
        page.TextCell(12, r.Text(2), true);
        page.Cell(13, PageValues::Moment(r.Date(4)), true);
        page.Cell(13, PageValues::Moment(r.Date(5)), true);
        page.Cell(10, values_.Money(r.Money(6)), true);
        page.Cell(10, values_.Money(r.Money(7)), true);
        page.Cell(10, PageValues::Number(r.Long(8)), true);
        page.TextCell(16, r.Text(3), true);
        page.EndRow();
    }

private:
    const PageValues& values_;
};

// Machine uses of the staff. Like the event page it keeps no state and has no totals.
class StafferUsePage : public RecordPage {
public:
    std::vector<const char*> Columns() const override {
        return {"UserID", "PubTitle", "BeginTm", "EndTm", "DutyDate", "DutyID"};
    }
    void Head(ReportPage& page) override {
        page.Head("工作人员使用记录");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(
            page, {{15, "工作人员用户编号"}, {14, "开始时间"}, {14, "结束时间"}, {10, "班次标识"}});
        // These two cells carry widths 13 and 34 in their own markup, and Record has to use the
        // same numbers for the duty date and the cafe.
        page.Line(
            "<td width=\"13%\" bgcolor=\"#003399\"><font size=\"2\" "
            "color=\"#CCCCCC\"><b>班次日期</b></font></td>");
        page.Line(
            "<td width=\"34%\" bgcolor=\"#003399\"><font size=\"2\" "
            "color=\"#CCCCCC\"><b>网吧名称</b></font></td>");
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        page.RecordRow();
        page.TextCell(15, r.Text(0));
        page.Cell(14, PageValues::Moment(r.Date(2)));
        page.Cell(14, PageValues::Moment(r.Date(3)));
        page.Cell(10, PageValues::Number(r.Long(5)));
        page.Cell(13, PageValues::Day(r.Date(4)));
        page.TextCell(34, r.Text(1));
        page.EndRow();
    }
};

// A NULL event becomes 0, which lies outside the named codes 1 to 4, so it has no name, just like
// an unknown code.
std::string RsvSaleEventText(std::optional<SHORT> event) {
    return reports::RsvSaleEventName(event.value_or(0));
}

// The stored-value sales and consumptions: member, moment, amount, duty, cafe, and a total.
class MemberMoneyPage : public RecordPage {
public:
    // The flag picks between the two layouts: true for sales, with six columns, false for
    // consumptions, with five. Columns, Head, Record and Totals each test it and must agree on the
    // number of cells.
    MemberMoneyPage(const PageValues& values, bool sale) : values_(values), sale_(sale) {}
    std::vector<const char*> Columns() const override {
        // The event comes last so that positions 0 to 4 mean the same in both lists and Record can
        // share those reads. Position 5 exists for sales only and may be read only when the flag
        // is set.
        if (sale_) return {"MemberID", "PubTitle", "EventTm", "AddMoney", "DutyID", "Event"};
        return {"MemberID", "PubTitle", "EventTm", "AddMoney", "DutyID"};
    }
    void Head(ReportPage& page) override {
        page.Head(sale_ ? "会员储值卡销售记录" : "会员储值卡消费记录");
        page.DataTable();
        page.HeaderRow();
        if (sale_) {
            HeaderCells(page, {{10, "会员编号"},
                               {14, "时间"},
                               {9, "金额"},
                               {15, "收入方式"},
                               {9, "班次标识"},
                               {39, "网吧名称"}});
        } else {
            HeaderCells(
                page,
                {{10, "会员编号"}, {14, "时间"}, {10, "金额"}, {10, "班次标识"}, {52, "网吧名称"}});
        }
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        const CY amount = r.Money(3);
        page.RecordRow();
        page.TextCell(10, r.Text(0), true);
        page.Cell(14, PageValues::Moment(r.Date(2)), true);
        // Sales give one per cent each from the amount and the duty number, and 13 from the cafe,
        // to make room for the 15 of the event column: 9+15+9+39 equals 10+10+52.
        page.Cell(sale_ ? 9 : 10, values_.Money(amount), true);
        if (sale_) page.Cell(15, RsvSaleEventText(r.Short(5)), true);
        page.Cell(sale_ ? 9 : 10, PageValues::Number(r.Long(4)), true);
        // Cell writes its value as it stands, so the cafe's name is escaped here; the effect is
        // that of TextCell.
        page.Cell(sale_ ? 39 : 52, Escaped(r.Text(1)), true);
        page.EndRow();
        total_ = reports::AddMoney(total_, amount);
    }
    void Totals(ReportPage& page) override {
        page.TotalsRow(10);
        page.BlankCell(14);
        page.Cell(sale_ ? 9 : 10, values_.Money(total_));
        if (sale_) {
            // The blanks stand for event, duty and cafe; a consumption has no event column and
            // needs two. With the label, the blank time and the sum this gives six or five cells.
            for (int width : {15, 9, 39}) page.BlankCell(width);
        } else {
            for (int width : {10, 52}) page.BlankCell(width);
        }
        page.EndRow();
    }

private:
    const PageValues& values_;
    bool sale_;
    CY total_{0};
};

// How a page draws the hand-over block: the hand-over page and the summary page show the same
// rows and values and differ only in the openings of their rows and cells.
struct DutyBlockForm {
    // The texts below are openings only. What they leave open is closed by fixed text elsewhere,
    // so a new opening must open the same tags in the same order as the ones it replaces.
    const char* title;
    // The header's second row: the four cash cells; its third row and that row's cells.
    const char* cashHeaderCell;
    const char* advanceHeaderRow;
    const char* advanceHeaderCell;
    // A duty's first two rows, the cells of the first (two columns wide) and of the second.
    const char* dutyRow;
    const char* spanCell;
    const char* cell;
    // The rule under the header and under each duty.
    const char* ruleRow;
    // The rule's cell has to span all eight columns of the block.
    const char* ruleCell;
    // Counted cash that differs from the cash due shows in red.
    bool red;
    // An empty value as "&nbsp;", so the cell keeps its border.
    bool nbsp;
    // A duty not handed over yet has no counted cash and gets no rows.
    bool skipOpen;
};

// The values are matched to the fields by position alone. Two neighbouring texts, or two of the
// three flags at the end, can be swapped and still compile, so keep them in the order of the
// struct.
constexpr DutyBlockForm kExchangeDutyForm{
    "交接班记录",
    "<td rowspan=\"2\" width=\"12%\"><b><font size=\"2\" color=\"#CCCCCC\">",
    "<tr>",
    "<td bgcolor=\"#003399\" width=\"12%\"><b><font size=\"2\" color=\"#CCCCCC\">",
    "<tr bgcolor=\"#dfdfdf\" bordercolor=\"#CCCCCC\">",
    "<td colspan=\"2\"><font size=\"2\">",
    "<td><font size=\"2\">",
    "<tr bgcolor=\"#FFFFFF\" bordercolor=\"#CCCCCC\">",
    "<td colspan=\"8\">",
    true,
    false,
    true};

// With the open duty kept and red switched off, a duty that has no count yet appears in the
// summary without being marked as a difference.
constexpr DutyBlockForm kDutySummaryForm{
    "统计报表",
    "<td rowspan=\"2\"><b><font size=\"2\" color=\"#CCCCCC\">",
    "<tr bgcolor=\"#003399\" bordercolor=\"#CCCCCC\">",
    "<td><b><font size=\"2\" color=\"#CCCCCC\">",
    "<tr bgcolor=\"#dfdfdf\">",
    "<td colspan=\"2\" bordercolor=\"#CCCCCC\"><font size=\"2\">",
    "<td bordercolor=\"#CCCCCC\"><font size=\"2\">",
    "<tr bgcolor=\"#FFFFFF\">",
    "<td colspan=\"8\" bordercolor=\"#CCCCCC\">",
    false,
    true,
    false};

// The hand-over block: a four-row header, then three rows for every duty.
class DutyBlockPage : public RecordPage {
public:
    // The form is kept by reference. The two forms of this file are constants that live as long as
    // the program; a temporary form would leave the reference dangling.
    DutyBlockPage(const PageValues& values, const DutyBlockForm& form)
        : values_(values), form_(form) {}
    std::vector<const char*> Columns() const override {
        return {"DutyID",
                "DutyDate",
                "DutyName",
                "CashOnHand",
                "CashRemainToNextDuty",
                "FactCashOnHand",
                "RemainedCashAdvPayment",
                "RemainedRsvAdvPayment",
                "CurCashAdvPayment",
                "CurRsvAdvPayment",
                "Principal"};
    }
    // The heading table is closed by page.Head, then the block opens a table of its own, since it
    // has other attributes than the common data table. It stays open for the duty rows.
    void Head(ReportPage& page) override {
        page.Head(form_.title);
        page.Line("<table width=\"96%\" cellspacing=\"1\" cellpadding=\"1\">");
        BlockHeader(page);
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        // A negative counted amount is the sign of an open duty. Zero is a real count and gets its
        // rows, and a NULL also reads as zero. The test comes before anything is written, so a
        // skipped duty leaves no part of a row behind.
        const CY counted = r.Money(5);
        if (form_.skipOpen && counted.int64 < 0) return;
        const std::optional<LONG> dutyID = r.Long(0);
        const CY onHand = r.Money(3);
        const CY left = r.Money(4);
        // CellWith has no switch for empty values, so the replacement by "&nbsp;" happens here,
        // and only for the form that asks for it.
        const auto cell = [&](const char* opening, const std::string& value) {
            page.CellWith(opening, value.empty() && form_.nbsp ? "&nbsp;" : value);
        };

        page.Line(form_.dutyRow);
        // Date and duty name share one cell and are joined without a space, the date in front.
        // Only the name needs escaping.
        cell(form_.spanCell, PageValues::Day(r.Date(1)) + Escaped(r.Text(2)));
        // The duty number doubles as the moment of taking over: 1083371400 is 2004-05-01 08:30 in
        // Shanghai time. A NULL number gives an empty text here, not the start of 1970.
        cell(form_.spanCell, dutyID ? PageValues::HandOverTime(*dutyID) : std::string());
        cell(form_.spanCell, Escaped(r.Text(10)));
        cell(form_.spanCell, PageValues::Number(dutyID));
        page.EndRow();

        page.Line(form_.dutyRow);
        // The opening is chosen once and used for both the due and the counted cash, so the two
        // cells turn red together. The comparison is exact, on the raw currency values.
        const char* first = form_.red && onHand.int64 != counted.int64
                                ? "<td bgcolor=\"#FF9999\"><font size=\"2\">"
                                : form_.cell;
        cell(first, values_.Money(onHand));
        cell(first, values_.Money(counted));
        cell(form_.cell, values_.Money(left));
        // Counted 500.00 with 200.00 left books in 300.00; counted 100.00 with 200.00 left books
        // in 0.00, not a negative amount.
        cell(form_.cell, values_.Money(reports::CashBookedIn(counted, left)));
        // Cash and stored value of the previous duty, then cash and stored value of this one, in
        // the order of the header's third row. With the four cells before them they fill the eight
        // columns.
        for (std::size_t column : {6, 7, 8, 9}) cell(form_.cell, values_.Money(r.Money(column)));
        page.EndRow();
        Rule(page, 1);
    }

protected:
    // Builds three header rows over eight columns. Row one is four cells of two columns. In row
    // two the four cash cells reach down over two rows and two cells span two columns each, so row
    // three holds only the four cells under those two.
    void BlockHeader(ReportPage& page) {
        const auto cells = [&](const char* opening, std::initializer_list<const char*> labels) {
            for (const char* label : labels) {
                // The closing tags are fixed, so every opening passed in must open the cell, then
                // bold, then font.
                page.Line(std::string(opening) + label + "</font></b></td>");
            }
        };
        constexpr const char* kSpan = "<td colspan=\"2\"><b><font size=\"2\" color=\"#CCCCCC\">";
        page.HeaderRow();
        cells(kSpan, {"班次", "交接班时间", "班次负责人", "班次编号"});
        page.EndRow();
        page.HeaderRow();
        cells(form_.cashHeaderCell, {"应留存现金", "点得现金", "留下现金", "进帐现金"});
        cells(kSpan, {"前班未结帐预付款", "本班未结帐预收款"});
        page.EndRow();
        page.Line(form_.advanceHeaderRow);
        cells(form_.advanceHeaderCell, {"现金", "储值金", "现金", "储值金"});
        page.EndRow();
        Rule(page, 2);
    }

    const PageValues& values_;

private:
    // Draws a line across the block as a row of its own: size 2 under the header, size 1 after
    // each duty.
    void Rule(ReportPage& page, int size) {
        page.Line(form_.ruleRow);
        page.Line(form_.ruleCell);
        page.Line("<hr align=\"left\" width=\"100%\" size=\"" + std::to_string(size) + "\">");
        page.Line("</td>");
        page.EndRow();
    }

    const DutyBlockForm& form_;
};

// The summary page of a scope: its seventeen figures, then the hand-over block of every duty,
// the open one too.
class DutySummaryPage : public DutyBlockPage {
public:
    // The title is copied, but the figures are kept by reference, so the caller's vector must
    // outlive the page. There must be exactly kSummaryFigureCount of them, which WriteDutySummary
    // checks beforehand.
    DutySummaryPage(const PageValues& values, std::string_view title,
                    const std::vector<std::string>& statistics)
        : DutyBlockPage(values, kDutySummaryForm), title_(title), statistics_(statistics) {}

    // Left empty because WriteHead builds and flushes the whole head itself.
    void Head(ReportPage&) override {}
    // The heading with the figures' header, the figures, and the block's header: three pieces.
    bool WriteHead(ReportPage& page, reports::ReportFile& file) override {
        // HeadStart stops inside the row of the heading table. The cell, the end of the row and
        // the end of the table therefore have to follow here before the figures' table can open.
        page.HeadStart("统计报表");
        page.Line(
            "<td><b><font color=\"#000066\">统计报表 </font></b><font size=\"2\" "
            "color=\"#660000\">" +
            Escaped(title_) + "</font><hr></td>");
        page.EndRow();
        page.Line("</table>");
        page.Line(
            "<table width=\"96%\" cellpadding=\"1\" cellspacing=\"1\" bordercolor=\"#CCCCCC\" "
            "border=\"1\">");
        page.Line("<tr bgcolor=\"#FFCC66\" bordercolor=\"#CCCCCC\">");
        page.Line(
            "<td colspan=\"2\"><b><font size=\"2\" color=\"#003399\">统计数据</font></b></td>");
        page.EndRow();
        page.HeaderRow();
        page.Line(
            "<td width=\"24%\" ><b><font size=\"2\" color=\"#CCCCCC\">统计项目</font></b></td>");
        page.Line(
            "<td width=\"76%\" ><b><font size=\"2\" color=\"#CCCCCC\">统计数据</font></b></td>");
        page.EndRow();
        // Each piece is flushed before the next is built, and the first failed write ends the head
        // with false.
        if (!page.Flush(file)) return false;

        for (std::size_t i = 0; i < kSummaryFigureCount; ++i) {
            page.Line(std::string("<tr bgcolor=\"") + kFigures[i].colour +
                      "\" bordercolor=\"#CCCCCC\">");
            page.Cell(24, kFigures[i].label);
            // The index pairs the figure with its label and colour in kFigures and is not checked
            // here. The text goes out as given, already formatted by the caller.
            page.Cell(76, statistics_[i]);
            page.EndRow();
        }
        if (!page.Flush(file)) return false;

        // The figures' table ends here and the block gets a new one, which is left open for the
        // duties' rows.
        page.Line("</table>");
        page.Line("<br>");
        page.Line("<table width=\"96%\" cellspacing=\"1\" cellpadding=\"1\">");
        page.Line("<tr bgcolor=\"#003399\">");
        page.Line(
            "<td colspan=\"8\" bgcolor=\"#FFCC66\" bordercolor=\"#CCCCCC\"><b><font size=\"2\" "
            "color=\"#003399\">交接班记录</font></b></td>");
        page.EndRow();
        BlockHeader(page);
        return page.Flush(file);
    }

private:
    // A label and its row colour. The position in the table below is the only link to the caller's
    // figures, so moving an entry puts a figure under the wrong label.
    struct Figure {
        const char* label;
        const char* colour;
    };
    // The figures by their index: the income by type, the cash totals, the stored-value and
    // goods totals, the duties' cash.
    static constexpr Figure kFigures[kSummaryFigureCount] = {
        {"普通用户消费应收款", "#dfdfdf"},     {"普通用户消费实收款", "#dfdfdf"},
        {"会员现金消费应收款", "#dfdfdf"},     {"会员现金消费实收款", "#dfdfdf"},
        {"会员储值卡预收金实收款", "#dfdfdf"}, {"包时间卡销售实收款", "#dfdfdf"},
        {"小商品销售(现结)实收款", "#dfdfdf"}, {"其他收入实收款", "#dfdfdf"},
        {"会员提取现金", "#dfdfdf"},           {"应收现金总额", "#CCCCFF"},
        {"实收现金总额", "#CCCCFF"},           {"储值卡消费总额", "#CCCCCC"},
        {"小卖部销售总额", "#CCCCCC"},         {"交接班应留现金总额", "#FFCCFF"},
        {"交接班实际点得现金总额", "#FFCCFF"}, {"交接班留给下一班现金总额", "#FFCCFF"},
        {"交接班入帐现金总额", "#FFCCFF"},
    };

    std::string title_;
    const std::vector<std::string>& statistics_;
};

}  // namespace

// The pages borrow values_ and codes_ from this object. Amount texts that values_ has formatted
// stay remembered for as long as the object lives.
CHtmlReport::CHtmlReport(Ibus_CurrencyCPtr currency, _Connection* connection,
                         const std::string& programFolder)
    : values_(std::move(currency)),
      connection_(connection),
      codes_(programFolder + "/" + text::PathFromWindows("corvala.cfg")) {}

CHtmlReport::~CHtmlReport() = default;

// The page is a temporary that lasts until WriteRecords returns, which is why it may hold
// references to the members, and why its sums start at zero on each call.
SHORT CHtmlReport::WriteCashIncome(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, CashIncomePage(values_, codes_));
}

SHORT CHtmlReport::WriteSell(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, SellPage(values_, codes_));
}

SHORT CHtmlReport::WriteEvent(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, EventPage());
}

SHORT CHtmlReport::WriteBadDebts(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, BadDebtsPage(values_));
}

SHORT CHtmlReport::WriteStafferUse(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, StafferUsePage());
}

SHORT CHtmlReport::WriteRsvSale(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, MemberMoneyPage(values_, true));
}

SHORT CHtmlReport::WriteRsvConsume(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, MemberMoneyPage(values_, false));
}

SHORT CHtmlReport::WriteExchangeDuty(_Recordset* records, const std::string& path) {
    return WriteRecords(records, path, DutyBlockPage(values_, kExchangeDutyForm));
}

SHORT CHtmlReport::WriteDutySummary(const std::string& title, _Recordset* duties,
                                    const std::vector<std::string>& statistics,
                                    const std::string& path) {
    // Refused before the path is touched. With fewer texts the head would read past the end of the
    // vector; with more, some would silently be left out.
    if (statistics.size() != kSummaryFigureCount) return 0;
    return WriteRecords(duties, path, DutySummaryPage(values_, title, statistics));
}

// Joins two sources: for each user of the result it lists the machine uses of that check-out and
// writes one row per use, repeating the user's cells. A check-out with three uses that all have an
// address gives three rows. A user without any gives none, and the page still counts as written.
SHORT CHtmlReport::WriteUserInfo(_Recordset* records, const std::string& path) {
    const _RecordsetPtr users(records);
    if (!users) return 0;
    try {
        // A negative count, which ADO gives when a cursor cannot tell its size, ends here as well,
        // so the recordset must come from a cursor that counts.
        if (users.GetRecordCount() <= 0) return 0;
        users.MoveFirst();
        // The columns are looked up once, but each read follows the current record, so the same
        // object serves every user as MoveNext advances.
        const RecordColumns user(
            users, {"CheckOutID", "UserID", "Name", "CertificateType", "CertificateID"});
        // One listing object for the whole page.
        Ibus_UseHistoryBPtr history;
        // The listing object and the columns are obtained before the file is opened, so a failure
        // in either leaves an existing file at the path as it was.
        if (const HRESULT hr = com::CreateInstance(CLSID_bus_UseHistoryB, history); FAILED(hr))
            com::RaiseError(hr, IID_Ibus_UseHistoryB);

        // Declared inside the try block on purpose: when an error is thrown, or a return leaves
        // early, the destructor closes and removes the unfinished file. On an error this happens
        // before the handler below runs.
        reports::ReportFile file;
        if (!file.Open(path)) return 0;
        ReportPage page;
        page.HeadStart("用户及机器使用历史记录");
        page.Line(
            "<td height=\"23\"> <b><font color=\"#000066\">查询结果报表 </font></b><font "
            "color=\"#660000\" size=\"3\">用户及机器使用历史记录报表</font>");
        page.Line("<hr></td>");
        page.Line("</tr>");
        page.Line("</table>");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(page, {{12, "用户编号"},
                           {12, "姓名"},
                           {10, "证件类型"},
                           {15, "证件编号"},
                           {17, "开始时间"},
                           {17, "结束时间"},
                           {17, "IP地址"}});
        page.EndRow();
        if (!page.Flush(file)) return 0;

        while (!users.GetEOF()) {
            // A NULL check-out number is listed as 0. The user's texts are read and escaped here
            // once, because they are the same in each of the user's rows.
            const LONG checkOutID = user.Long(0).value_or(0);
            const std::string userID = Escaped(user.Text(1));
            const std::string name = Escaped(user.Text(2));
            const std::string certificate = Escaped(codes_.GetCertificateTypeName(user.Text(3)));
            const std::string certificateID = Escaped(user.Text(4));
            const _RecordsetPtr uses = history.ListByCheckID(checkOutID, connection_.get());
            if (uses && uses.GetRecordCount() > 0) {
                uses.MoveFirst();
                // These columns belong to the recordset of this one check-out and have to be
                // looked up anew for every user.
                const RecordColumns use(uses, {"BeginTm", "EndTm", "IPAddr"});
                // A machine use without an address is not shown.
                for (; !uses.GetEOF(); uses.MoveNext()) {
                    const std::string address = use.Text(2);
                    if (address.empty()) continue;
                    page.RecordRow();
                    page.Cell(12, userID);
                    page.Cell(12, name, true);
                    page.Cell(10, certificate, true);
                    page.Cell(15, certificateID, true);
                    page.Cell(17, PageValues::Moment(use.Date(0)));
                    page.Cell(17, PageValues::Moment(use.Date(1)));
                    page.Cell(17, Escaped(address));
                    page.EndRow();
                }
            }
            // One piece per user. A user without a shown machine use leaves the buffer empty, and
            // then there is nothing to write.
            if (!page.Pending().empty() && !page.Flush(file)) return 0;
            users.MoveNext();
        }
        page.Tail();
        if (!page.Flush(file)) return 0;
        // Only a successful Close keeps the page; returning 1 without it would let the destructor
        // delete the file.
        return file.Close() ? 1 : 0;
    } catch (const com::ComError& error) {
        Report(path, error);
        return 0;
    }
}

// Takes the texts as the list shows them, so nothing is formatted or summed again. Rows are read
// by index from 0, and the list is only read, never changed.
SHORT CHtmlReport::WriteListCtrl(const CListCtrl* list, const std::string& path) {
    // An empty list returns before Open, which would otherwise create the file or empty an
    // existing one.
    if (list == nullptr || list->GetItemCount() <= 0) return 0;
    reports::ReportFile file;
    if (!file.Open(path)) return 0;
    ReportPage page;
    page.Head("会员消费统计报表");
    page.DataTable();
    page.HeaderRow();
    HeaderCells(page, {{16, "会员编号"}, {16, "消费次数"}, {64, "消费金额"}});
    page.EndRow();
    if (!page.Flush(file)) return 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        page.RecordRow();
        page.TextCell(16, list->GetItemText(row, 0), true);
        page.TextCell(16, list->GetItemText(row, 1), true);
        page.TextCell(64, list->GetItemText(row, 2), true);
        page.EndRow();
        // Each row is flushed on its own, so the buffer never holds more than one row. On a failed
        // write the file goes away when it leaves scope.
        if (!page.Flush(file)) return 0;
    }
    page.Tail();
    if (!page.Flush(file)) return 0;
    return file.Close() ? 1 : 0;
}
