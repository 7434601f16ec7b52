// The member program's two pages: the member archive (two rows and a separator per member) and
// the member history.
#include "RecordPages.h"
#include "common_cards/CardTables.h"
#include "common_reports/CHtmlReport.h"
#include "common_reports/PageText.h"

using reports::HeaderCells;
using reports::PageValues;
using reports::RecordColumns;
using reports::ReportPage;

namespace {

// All members share the one table opened in Head. Each member's two rows use the same seven
// columns: the second row has six cells, the last of which spans two columns.
class MemberArchivePage : public reports::RecordPage {
public:
    explicit MemberArchivePage(const PageValues& values) : values_(values) {}
    // Record reads these by position: 0 to 5 fill a member's first row and 6 to 11 the second. No
    // password is among them, so the password cell gets a fixed text.
    std::vector<const char*> Columns() const override {
        return {"MemberID",      "MemberType", "OpenDate", "PubTitle",
                "RemainMoney",   "Remark",     "Name",     "CertificateType",
                "CertificateID", "Company",    "Country",  "Detail"};
    }
    void Head(ReportPage& page) override {
        page.Head("会员档案");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(page, {{12, "会员编号"},
                           {10, "会员类型"},
                           {15, "开户日期"},
                           {14, "开户网吧名称"},
                           {15, "金额"},
                           {10, "口令"},
                           {24, "备注"}});
        page.EndRow();
        page.HeaderRow();
        HeaderCells(
            page,
            {{12, "姓名"}, {10, "证件类型"}, {15, "证件编号"}, {14, "单位名称"}, {15, "国家"}});
        // Spans the password and remark columns of the row above, which brings this row's five
        // single cells to seven columns. It is written by hand because HeaderCells is given only
        // widths and labels.
        page.Line(
            "<td colspan=\"2\"><b><font size=\"2\" color=\"#CCCCCC\">详细描述</font></b></td>");
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        page.RecordRow();
        page.TextCell(12, r.Text(0), true);
        page.TextCell(10, r.Text(1), true);
        page.Cell(15, PageValues::Moment(r.Date(2)), true);
        page.TextCell(14, r.Text(3), true);
        page.Cell(15, values_.Money(r.Money(4)), true);
        // The page never holds a member's password.
        page.Cell(10, "******");
        page.TextCell(24, r.Text(5), true);
        page.EndRow();
        page.RecordRow();
        page.TextCell(12, r.Text(6), true);
        // The stored certificate type is turned into its display name before it is written.
        page.Cell(10, cards::PersonCertificateTypeName(r.Text(7)), true);
        page.TextCell(15, r.Text(8), true);
        page.TextCell(14, r.Text(9), true);
        page.TextCell(15, r.Text(10), true);
        // This cell needs its own opening tag for the two-column span, so the escaping and the
        // placeholder for an empty text are done here.
        const std::string detail = r.Text(11);
        page.CellWith("<td colspan=\"2\"><font size=\"2\">",
                      detail.empty() ? "&nbsp;" : reports::Escaped(detail));
        page.EndRow();
        // The separator is a row of the shared table, which stays open for the next member, unlike
        // the goods pages, where each record's tables are closed.
        page.Line("<tr bgcolor=\"#FFFFFF\" bordercolor=\"#CCCCCC\">");
        page.Line("<td colspan=\"8\">");
        page.Line("<hr align=\"left\" width=\"100%\" size=\"1\">");
        page.Line("</td>");
        page.EndRow();
    }

private:
    // Borrowed from the report object, which has to outlive the page.
    const PageValues& values_;
};

// One row per event in a single table, with the inherited Tail ending the page.
class MemberHistoryPage : public reports::RecordPage {
public:
    explicit MemberHistoryPage(const PageValues& values) : values_(values) {}
    // The positions in this list are the indexes used in Record, so a new column is best added at
    // the end, or the indexes there must be renumbered.
    std::vector<const char*> Columns() const override {
        return {"MemberID", "EventTm", "Event", "EventMoney", "DutyID", "PubTitle"};
    }
    void Head(ReportPage& page) override {
        page.Head("会员历史记录");
        page.DataTable();
        page.HeaderRow();
        HeaderCells(page, {{9, "会员编号"},
                           {13, "时间"},
                           {19, "事件"},
                           {8, "金额"},
                           {11, "班次标识"},
                           {36, "网吧名称"}});
        page.EndRow();
    }
    void Record(ReportPage& page, const RecordColumns& r) override {
        page.RecordRow();
        page.TextCell(9, r.Text(0), true);
        page.Cell(13, PageValues::Moment(r.Date(1)), true);
        // The event is stored as a number and shown by name. A missing one is looked up as code 0.
        page.Cell(19, codes::GetMemberEventName(r.Short(2).value_or(0)), true);
        page.Cell(8, values_.Money(r.Money(3)), true);
        // Passed on without a default, so a missing shift number reaches Number as missing and
        // isn't turned into 0, unlike the event code above.
        page.Cell(11, PageValues::Number(r.Long(4)), true);
        page.TextCell(36, r.Text(5), true);
        page.EndRow();
    }

private:
    const PageValues& values_;
};

}  // namespace

SHORT CHtmlReport::WriteMemberArchive(_Recordset* records, const std::string& path) {
    // The page object is made for this one call and holds only a reference to values_, so nothing
    // carries over from one report to the next.
    return reports::WriteRecords(records, path, MemberArchivePage(values_));
}

SHORT CHtmlReport::WriteMemberHistory(_Recordset* records, const std::string& path) {
    return reports::WriteRecords(records, path, MemberHistoryPage(values_));
}
