/*
 * Builds the HTML of a page in text_ and hands it to a ReportFile on Flush. The pieces open and
 * close each other's tags, so their order matters: HeadStart leaves a table row open that Heading
 * fills and closes, DataTable opens the table that Tail ends, and the row methods leave their row
 * open for the cells and the caller's closing tag.
 */
#include "common_reports/ReportPage.h"

#include <cstdio>

#include "common_reports/PageText.h"
#include "common_reports/ReportFile.h"

namespace reports {

namespace {

// "<td width=\"17%\"" and what follows, appended without temporaries: a page writes nine of
// these for every record.
void Width(std::string& text, int width) {
    text += "<td width=\"";
    // Twelve bytes hold the longest int, -2147483648, with its terminating zero.
    char digits[12];
    const int n = std::snprintf(digits, sizeof digits, "%d", width);
    text.append(digits, static_cast<std::size_t>(n));
    text += "%\"";
}

}  // namespace

void ReportPage::Line(std::string_view line) {
    text_ += line;
    text_ += '\n';
}

void ReportPage::HeadStart(std::string_view title) {
    Line("<html>");
    Line("<head>");
    text_ += "<title>";
    text_ += title;
    Line("</title>");
    Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">");
    Line("</head>");
    Line("<body bgcolor=\"#F7F7FF\" text=\"#000000\" leftmargin=\"10\" topmargin=\"10\">");
    Line("<table width=\"100%\">");
    Line("<tr>");
}

void ReportPage::Heading(std::string_view title) {
    text_ +=
        "<td height=\"23\"> <b><font color=\"#000066\">查询结果报表 </font></b><font "
        "color=\"#660000\" size=\"3\">";
    text_ += title;
    Line("</font><hr></td>");
    Line("</tr>");
    Line("</table>");
}

void ReportPage::DataTable() {
    Line(
        "<table width=\"96%\" cellspacing=\"1\" cellpadding=\"1\" border=\"1\" "
        "bordercolor=\"#CCCCCC\">");
}

void ReportPage::HeaderRow() { Line("<tr bgcolor=\"#003399\" bordercolor=\"#CCCCCC\">"); }

void ReportPage::HeaderCell(int width, std::string_view label) {
    Width(text_, width);
    text_ += "><b><font size=\"2\" color=\"#CCCCCC\">";
    text_ += label;
    Line("</font></b></td>");
}

void ReportPage::RecordRow() { Line("<tr bgcolor=\"#dfdfdf\" bordercolor=\"#CCCCCC\">"); }

// The value goes in unescaped, which lets BlankFontCell pass a non-breaking space entity as
// markup; text that may hold markup characters belongs in TextCell. An empty value becomes that
// entity only when nbsp is set.
void ReportPage::Cell(int width, std::string_view value, bool nbsp) {
    Width(text_, width);
    CellWith("><font size=\"2\">", value.empty() && nbsp ? "&nbsp;" : value);
}

void ReportPage::TextCell(int width, std::string_view text, bool nbsp) {
    Width(text_, width);
    text_ += "><font size=\"2\">";
    if (text.empty() && nbsp) {
        text_ += "&nbsp;";
    } else {
        // Characters with a meaning in HTML are escaped here, so a bold tag inside a record shows
        // as text instead of starting bold type.
        AppendEscaped(text_, text);
    }
    Line("</font></td>");
}

void ReportPage::RedCell(int width, std::string_view value, bool nbsp) {
    Width(text_, width);
    CellWith(" bgcolor=\"#FF9999\"><font size=\"2\">", value.empty() && nbsp ? "&nbsp;" : value);
}

void ReportPage::CellWith(std::string_view opening, std::string_view value) {
    text_ += opening;
    text_ += value;
    Line("</font></td>");
}

// Writes the label cell too; the amounts follow in further cells from the caller.
void ReportPage::TotalsRow(int labelWidth) {
    Line("<tr bgcolor=\"#CCCCCC\" bordercolor=\"#CCCCCC\">");
    Cell(labelWidth, "累计金额");
}

void ReportPage::BlankCell(int width) {
    Width(text_, width);
    Line(">&nbsp;</td>");
}

void ReportPage::BlankFontCell(int width) { Cell(width, "&nbsp;"); }

void ReportPage::Tail() {
    Line("</table>");
    Line("</body>");
    Line("</html>");
}

bool ReportPage::Flush(ReportFile& file) {
    const bool written = file.Write(text_);
    // Cleared even when the write failed, so the next piece never repeats this one; the caller
    // learns of the failure from the result alone.
    text_.clear();
    return written;
}

}  // namespace reports
