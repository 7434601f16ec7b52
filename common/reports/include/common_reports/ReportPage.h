// The frame of every report page: the head with its heading table, the data table, header and
// record cells, totals rows and the tail. Each tag line and each cell is one line ending in LF.
//
// A page is built piece by piece into one buffer and handed to the file with Flush: the head
// with the header rows, each record (or block of rows), the totals, the tail. The buffer is
// reused, so a page of many records takes no more memory than one of its pieces.
//
// Values arrive ready to show: record texts through Escaped (or TextCell, which escapes), money,
// dates and numbers as they were formatted. The other cells never escape on their own.
#pragma once

#include <string>
#include <string_view>

namespace reports {

class ReportFile;

class ReportPage {
public:
    // One line as it stands.
    void Line(std::string_view line);

    // Lines 1 to 8 of the head: up to the heading table's row.
    void HeadStart(std::string_view title);
    // The heading cell "查询结果报表 " + title, then the end of the heading table.
    void Heading(std::string_view title);
    // Both, with the same title.
    void Head(std::string_view title) {
        HeadStart(title);
        Heading(title);
    }
    // The data table with its border.
    void DataTable();

    // The header row's opening; a header cell of a width in per cent.
    void HeaderRow();
    void HeaderCell(int width, std::string_view label);

    // A record row's opening and its cells; an empty value is written as "&nbsp;" when the
    // page keeps its cells' borders (nbsp), else left empty.
    void RecordRow();
    void Cell(int width, std::string_view value, bool nbsp = false);
    // A cell of a record's text, escaped on the way in.
    void TextCell(int width, std::string_view text, bool nbsp = false);
    // A cell in red, where the page points at a difference.
    void RedCell(int width, std::string_view value, bool nbsp = false);
    // A cell with an opening of the page's own, closed as every cell is.
    void CellWith(std::string_view opening, std::string_view value);

    // A totals row: its opening, the first cell "累计金额", and blank cells for the columns that
    // have no total.
    void TotalsRow(int labelWidth);
    void BlankCell(int width);
    // The blank cell of a page whose totals row keeps the font of its records.
    void BlankFontCell(int width);

    void EndRow() { Line("</tr>"); }
    // The end of the data table and of the page.
    void Tail();

    // Writes what was built since the last flush as one piece; false when the write failed.
    bool Flush(ReportFile& file);
    const std::string& Pending() const { return text_; }

private:
    std::string text_;
};

}  // namespace reports
