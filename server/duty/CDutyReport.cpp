/*
 * Writes the shift handover report as an HTML page with two tables: thirteen ready-made
 * statistics, then the details of one duty record. The page grows as text in Page and reaches the
 * file in a single write at the end, or when an exception cuts the work short. Read fetches each
 * field in the type asked for, and the amounts are formatted by the currency object passed in. The
 * result is 1 when the file was written and closed, and 0 when the arguments do not fit or the
 * file fails.
 */
#include "CDutyReport.h"

#include <ctime>

#include "ADODBPtr.h"
#include "com/variant.h"
#include "common_reports/PageText.h"
#include "common_reports/ReportFile.h"
#include "text/ole_date.h"

namespace {

// Paired by index with the summary argument, so the order here must match the order in which the
// caller fills it; the row colours also go by index.
const char* const kStatisticsLabels[13] = {
    "普通用户消费应收款",     "普通用户消费实收款", "会员现金消费应收款",     "会员现金消费实收款",
    "会员储值卡预收金实收款", "包时间销售实收款",   "小商品销售(现结)实收款", "其他收入实收款",
    "会员提取现金",           "应收现金总额",       "实收现金总额",           "储值卡消费总额",
    "小卖部销售总额"};

constexpr const char* kPlainRow = "<tr bgcolor=\"#dfdfdf\" bordercolor=\"#CCCCCC\">";
constexpr const char* kTotalRow = "<tr bgcolor=\"#CCCCFF\" bordercolor=\"#CCCCCC\">";
constexpr const char* kSumRow = "<tr bgcolor=\"#CCCCCC\" bordercolor=\"#CCCCCC\">";
constexpr const char* kTable =
    "<table width=\"96%\" cellpadding=\"1\" cellspacing=\"1\" bordercolor=\"#CCCCCC\" "
    "border=\"1\">";

class Page {
public:
    void Line(const std::string& text) { text_ += text + "\n"; }
    // The colour argument is a complete opening row tag. Label and value go in as markup, so free
    // text such as names has to pass through reports::Escaped first. An empty value becomes a
    // non-breaking space, so the cell is not left empty.
    void Row(const char* colour, const std::string& label, const std::string& value) {
        Line(colour);
        Line("<td width=\"24%\"><font size=\"2\">" + label + "</font></td>");
        Line("<td width=\"76%\"><font size=\"2\">" + (value.empty() ? "&nbsp;" : value) +
             "</font></td>");
        Line("</tr>");
    }
    // Opens the table and leaves it open; the caller adds rows and writes the closing tag.
    void TableHead(const char* caption, const char* item, const char* content) {
        Line(kTable);
        Line("<tr bgcolor=\"#FFCC66\" bordercolor=\"#CCCCCC\">");
        Line(std::string("<td colspan=\"2\"><b><font size=\"2\" color=\"#003399\">") + caption +
             "</font></b></td>");
        Line("</tr>");
        Line("<tr bgcolor=\"#003399\" bordercolor=\"#CCCCCC\">");
        Line(std::string("<td width=\"24%\"><b><font size=\"2\" color=\"#CCCCCC\">") + item +
             "</font></b></td>");
        Line(std::string("<td width=\"76%\"><b><font size=\"2\" color=\"#CCCCCC\">") + content +
             "</font></b></td>");
        Line("</tr>");
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

com::Variant Read(const FieldsPtr& fields, const char* name, VARTYPE type) {
    com::Variant value = fields.GetItem(com::Variant::FromUtf8(name)).GetValue();
    // A null text reads as empty. A null in a number, date or money field is not covered: the
    // conversion below fails on it and raises an error.
    if (type == VT_BSTR && value.vt == VT_NULL) return com::Variant::FromUtf8("");
    if (value.vt != type) {
        // Converts in place, for instance when the provider delivers an amount as a decimal and
        // VT_CY is wanted.
        if (HRESULT hr = VariantChangeType(&value, &value, 0, type); FAILED(hr))
            com::RaiseError(hr, IID_Field);
    }
    return value;
}

// Reads bstrVal without looking at the type, so the value must come from Read with VT_BSTR.
std::string TextOf(const VARIANT& value) { return com::Bstr(value.bstrVal).utf8(); }

std::string LocalTime(LONG seconds, const char* format) {
    const std::time_t moment = seconds;
    std::tm local{};
    localtime_r(&moment, &local);
    // The format used here gives 16 characters; a longer one must stay below 64 with its
    // terminator, or strftime leaves the buffer undefined.
    char buffer[64];
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}

}  // namespace

SHORT CDutyReport::BuildDutyReportHtml(const std::string& baseName, _Recordset* duty,
                                       const std::vector<std::string>& summary,
                                       const std::string& path, const Ibus_CurrencyCPtr& currency) {
    // Checked before the file is opened, so unsuitable arguments do not touch the path.
    if (!duty || summary.size() != 13) return 0;
    _RecordsetPtr rows(duty);
    reports::ReportFile file;
    if (!file.Open(path)) return 0;

    Page page;
    for (const char* line :
         {"<html>", "<head>", "<title>交接班报表</title>",
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">", "</head>",
          "<body bgcolor=\"#F7F7FF\" text=\"#000000\" leftmargin=\"10\" topmargin=\"10\">",
          "<table width=\"100%\">", "<tr>"})
        page.Line(line);
    page.Line(
        "<td> <b><font color=\"#000066\">交接班报表 </font></b><font size=\"2\" "
        "color=\"#660000\">" +
        reports::Escaped(baseName) + "</font><hr></td>");
    page.Line("</tr>");
    page.Line("</table>");
    page.TableHead("统计数据", "统计项目", "统计数据");
    for (int i = 0; i < 13; ++i)
        page.Row(i < 9    ? kPlainRow
                 : i < 11 ? kTotalRow
                          : kSumRow,
                 kStatisticsLabels[i], summary[i]);
    page.Line("</table>");
    page.Line("<br>");
    page.TableHead("交接班数据", "数据项目", "数据内容");

    // A failure while reading leaves the page as far as it got.
    auto flush = [&] { return file.Write(page.Text()) && file.Close(); };
    try {
        // Only the first record is used. With no record the second table keeps just its headings,
        // and the report still counts as a success.
        if (rows.GetRecordCount() > 0) {
            rows.MoveFirst();
            FieldsPtr fields = rows.GetFields();
            // The fields are all read before the first row is added, so a field that cannot be
            // read leaves the statistics and the second heading in the file but no partial duty
            // rows.
            const LONG dutyID = Read(fields, "DutyID", VT_I4).lVal;
            const DATE dutyDate = Read(fields, "DutyDate", VT_DATE).date;
            const std::string dutyName = TextOf(Read(fields, "DutyName", VT_BSTR));
            auto money = [&](const char* name) {
                return "￥" + currency.GetCYString(Read(fields, name, VT_CY).cyVal).utf8();
            };
            const CY onHand = Read(fields, "CashOnHand", VT_CY).cyVal;
            const CY toNext = Read(fields, "CashRemainToNextDuty", VT_CY).cyVal;
            const CY counted = Read(fields, "FactCashOnHand", VT_CY).cyVal;
            const std::string remainedCash = money("RemainedCashAdvPayment");
            const std::string remainedRsv = money("RemainedRsvAdvPayment");
            const std::string curCash = money("CurCashAdvPayment");
            const std::string curRsv = money("CurRsvAdvPayment");
            const std::string principal = TextOf(Read(fields, "Principal", VT_BSTR));
            auto format = [&](CY amount) { return "￥" + currency.GetCYString(amount).utf8(); };
            // Cash to pay in is the counted cash less what stays for the next shift, never below
            // zero: 500 counted and 300 left gives 200, while 200 counted and 300 left gives 0.
            const CY entry{counted.int64 - toNext.int64 < 0 ? 0 : counted.int64 - toNext.int64};

            page.Row(kPlainRow, "班次",
                     text::FormatDate(dutyDate, "%Y/%m/%d") + reports::Escaped(dutyName));
            // DutyID doubles as the handover time in seconds since the Unix epoch; the same number
            // is printed unchanged as the shift number further down.
            page.Row(kPlainRow, "交接班时间", LocalTime(dutyID, "%Y/%m/%d %H:%M"));
            page.Row(kPlainRow, "班次负责人", reports::Escaped(principal));
            page.Row(kPlainRow, "班次编号", std::to_string(dutyID));
            page.Row(kPlainRow, "应留存现金", format(onHand));
            page.Row(kPlainRow, "实际点得现金", format(counted));
            page.Row(kPlainRow, "留给下一班现金", format(toNext));
            page.Row(kPlainRow, "进帐现金", format(entry));
            page.Row(kPlainRow, "前班未结帐预付款（现金）", remainedCash);
            page.Row(kPlainRow, "前班未结帐预付款（储值金）", remainedRsv);
            page.Row(kPlainRow, "本班未结帐预收款（现金）", curCash);
            page.Row(kPlainRow, "本班未结帐预收款（储值金）", curRsv);
        }
    } catch (...) {
        // The outcome of this write is ignored, because the caller gets the original exception.
        flush();
        throw;
    }
    page.Line("</table>");
    page.Line("</body>");
    page.Line("</html>");
    return flush() ? 1 : 0;
}
