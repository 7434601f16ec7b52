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

class CashIncomePage : public RecordPage {
public:
    CashIncomePage(const PageValues& values, const codes::CodeTables& codes)
        : values_(values), codes_(codes) {}
    std::vector<const char*> Columns() const override {
        return {"IncomeType", "ResultMoney", "FactMoney", "Tm",      "UserID",
                "UserType",   "DutyID",      "DutyDate",  "PubTitle"};
    }
    void Head(ReportPage& page) override {
        page.Head("现金收入记录");
        page.DataTable();
        page.HeaderRow();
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
        const CY due = r.Money(1);
        const CY received = r.Money(2);
        page.RecordRow();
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
        due_ = reports::AddMoney(due_, due);
        received_ = reports::AddMoney(received_, received);
    }
    void Totals(ReportPage& page) override {
        page.TotalsRow(17);
        page.Cell(9, values_.Money(due_));
        page.Cell(9, values_.Money(received_));
        for (int width : {13, 9, 9, 9, 8, 17}) page.BlankCell(width);
        page.EndRow();
    }

private:
    const PageValues& values_;
    const codes::CodeTables& codes_;
    CY due_{0};
    CY received_{0};
};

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
        const std::optional<SHORT> quantity = r.Short(4);
        const CY amount = reports::TimesQuantity(price, quantity.value_or(0));
        page.RecordRow();
        page.TextCell(11, r.Text(0), true);
        page.Cell(8, values_.Money(price), true);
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

std::string RsvSaleEventText(std::optional<SHORT> event) {
    switch (event.value_or(0)) {
        case 1:
            return "储值卡会员开户";
        case 2:
            return "储值卡会员增加金额";
        case 3:
            return "包时间会员开户";
        case 4:
            return "包时间会员延长有效期";
        default:
            return {};
    }
}

// The stored-value sales and consumptions: member, moment, amount, duty, cafe, and a total.
class MemberMoneyPage : public RecordPage {
public:
    MemberMoneyPage(const PageValues& values, bool sale) : values_(values), sale_(sale) {}
    std::vector<const char*> Columns() const override {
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
        page.Cell(sale_ ? 9 : 10, values_.Money(amount), true);
        if (sale_) page.Cell(15, RsvSaleEventText(r.Short(5)), true);
        page.Cell(sale_ ? 9 : 10, PageValues::Number(r.Long(4)), true);
        page.Cell(sale_ ? 39 : 52, Escaped(r.Text(1)), true);
        page.EndRow();
        total_ = reports::AddMoney(total_, amount);
    }
    void Totals(ReportPage& page) override {
        page.TotalsRow(10);
        page.BlankCell(14);
        page.Cell(sale_ ? 9 : 10, values_.Money(total_));
        if (sale_) {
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

// The hand-over page: three rows for every closed duty under a four-row header.
class ExchangeDutyPage : public RecordPage {
public:
    explicit ExchangeDutyPage(const PageValues& values) : values_(values) {}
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
    void Head(ReportPage& page) override {
        page.Head("交接班记录");
        page.Line("<table width=\"96%\" cellspacing=\"1\" cellpadding=\"1\">");
        const auto cells = [&](const char* opening, std::initializer_list<const char*> labels) {
            for (const char* label : labels) {
                page.Line(std::string(opening) + label + "</font></b></td>");
            }
        };
        constexpr const char* kSpan = "<td colspan=\"2\"><b><font size=\"2\" color=\"#CCCCCC\">";
        page.HeaderRow();
        cells(kSpan, {"班次", "交接班时间", "班次负责人", "班次编号"});
        page.EndRow();
        page.HeaderRow();
        cells("<td rowspan=\"2\" width=\"12%\"><b><font size=\"2\" color=\"#CCCCCC\">",
              {"应留存现金", "点得现金", "留下现金", "进帐现金"});
        cells(kSpan, {"前班未结帐预付款", "本班未结帐预收款"});
        page.EndRow();
        page.Line("<tr>");
        cells("<td bgcolor=\"#003399\" width=\"12%\"><b><font size=\"2\" color=\"#CCCCCC\">",
              {"现金", "储值金", "现金", "储值金"});
        page.EndRow();
        Rule(page, 2);
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        const CY counted = r.Money(5);
        // A duty not handed over yet has no counted cash.
        if (counted.int64 < 0) return;
        const std::optional<LONG> dutyID = r.Long(0);
        const CY onHand = r.Money(3);
        const CY left = r.Money(4);
        const CY bookedIn{counted.int64 - left.int64 < 0 ? 0 : counted.int64 - left.int64};

        page.RecordRow();
        constexpr const char* kSpan = "<td colspan=\"2\"><font size=\"2\">";
        page.CellWith(kSpan, PageValues::Day(r.Date(1)) + Escaped(r.Text(2)));
        page.CellWith(kSpan, dutyID ? PageValues::HandOverTime(*dutyID) : std::string());
        page.CellWith(kSpan, Escaped(r.Text(10)));
        page.CellWith(kSpan, PageValues::Number(dutyID));
        page.EndRow();

        page.RecordRow();
        // Counted cash that differs from the cash due shows in red.
        const char* first = onHand.int64 != counted.int64
                                ? "<td bgcolor=\"#FF9999\"><font size=\"2\">"
                                : "<td><font size=\"2\">";
        page.CellWith(first, values_.Money(onHand));
        page.CellWith(first, values_.Money(counted));
        constexpr const char* kPlain = "<td><font size=\"2\">";
        page.CellWith(kPlain, values_.Money(left));
        page.CellWith(kPlain, values_.Money(bookedIn));
        for (std::size_t column : {6, 7, 8, 9})
            page.CellWith(kPlain, values_.Money(r.Money(column)));
        page.EndRow();
        Rule(page, 1);
    }

private:
    static void Rule(ReportPage& page, int size) {
        page.Line("<tr bgcolor=\"#FFFFFF\" bordercolor=\"#CCCCCC\">");
        page.Line("<td colspan=\"8\">");
        page.Line("<hr align=\"left\" width=\"100%\" size=\"" + std::to_string(size) + "\">");
        page.Line("</td>");
        page.EndRow();
    }

    const PageValues& values_;
};

}  // namespace

CHtmlReport::CHtmlReport(Ibus_CurrencyCPtr currency, _Connection* connection,
                         const std::string& programFolder)
    : values_(std::move(currency)),
      connection_(connection),
      codes_(programFolder + "/" + text::PathFromWindows("corvala.cfg")) {}

CHtmlReport::~CHtmlReport() = default;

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
    return WriteRecords(records, path, ExchangeDutyPage(values_));
}

SHORT CHtmlReport::WriteUserInfo(_Recordset* records, const std::string& path) {
    const _RecordsetPtr users(records);
    if (!users) return 0;
    try {
        if (users.GetRecordCount() <= 0) return 0;
        users.MoveFirst();
        const RecordColumns user(
            users, {"CheckOutID", "UserID", "Name", "CertificateType", "CertificateID"});
        // One listing object for the whole page.
        Ibus_UseHistoryBPtr history;
        if (const HRESULT hr = com::CreateInstance(CLSID_bus_UseHistoryB, history); FAILED(hr))
            com::RaiseError(hr, IID_Ibus_UseHistoryB);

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
            const LONG checkOutID = user.Long(0).value_or(0);
            const std::string userID = Escaped(user.Text(1));
            const std::string name = Escaped(user.Text(2));
            const std::string certificate = Escaped(codes_.GetCertificateTypeName(user.Text(3)));
            const std::string certificateID = Escaped(user.Text(4));
            const _RecordsetPtr uses = history.ListByCheckID(checkOutID, connection_.get());
            if (uses && uses.GetRecordCount() > 0) {
                uses.MoveFirst();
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
            if (!page.Pending().empty() && !page.Flush(file)) return 0;
            users.MoveNext();
        }
        page.Tail();
        if (!page.Flush(file)) return 0;
        return file.Close() ? 1 : 0;
    } catch (const com::ComError& error) {
        Report(path, error);
        return 0;
    }
}

SHORT CHtmlReport::WriteListCtrl(const CListCtrl* list, const std::string& path) {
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
        if (!page.Flush(file)) return 0;
    }
    page.Tail();
    if (!page.Flush(file)) return 0;
    return file.Close() ? 1 : 0;
}
