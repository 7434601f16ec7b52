// The summary page and the records browser's money summary list count the same figures for the
// same duties, the open duty's marker left out by both.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "GatherReportData.h"
#include "RecordsFixture.h"
#include "RecordsTestFrame.h"
#include "YarrickPtr.h"
#include "text/gbk.h"
#include "ui/list_ctrl.h"

namespace {

using namespace records_testing;

// Runs the summary page's path and the browser list's path over the same duties and compares the
// resulting texts, so a change to only one of them fails here.
TEST(SummaryPageAndList, CountTheSameFiguresForOneScope) {
    RecordsFolder data;
    data.AddDayOfRecords();
    TestHolder holder(data.archive.get(), data.archive.get(), data.currency, data.Folder().Path());
    RecordsTestFrame frame(holder);
    // Each call runs the query afresh, so the page and the list get a recordset each and neither
    // starts from where the other left its cursor.
    const auto duties = [&](DATE from, DATE to) {
        Ibus_ExchangeDutyBPtr object;
        EXPECT_EQ(com::CreateInstance(CLSID_bus_ExchangeDutyB, object), S_OK);
        return object.ListByQuery("", from, to, "", "", 2, data.archive.get());
    };
    // The list's rows of each of the page's figures; rows 9, 12 and 15 are its rules.
    constexpr int kListRow[kSummaryFigureCount] = {0,  1,  2,  3,  4,  5,  6,  7, 8,
                                                   10, 11, 13, 14, 16, 17, 18, 19};
    struct Case {
        const char* scope;
        DATE from, to;
    } cases[] = {
        {"a day of two closed duties", Ole("2004-05-01 00:00"), Ole("2004-05-01 23:59")},
        {"the open duty's day", Ole("2004-05-02 00:00"), Ole("2004-05-02 23:59")},
        {"every duty", 0, 0},
    };
    for (const Case& c : cases) {
        frame.lower->FillSummaryList(duties(c.from, c.to));
        const std::vector<std::string> page = SummaryTexts(
            GatherSummaryFigures(duties(c.from, c.to).get(), data.archive.get()), data.currency);
        CListCtrl& list = frame.lower->GetListCtrl();
        // Figures and rows drift apart after each rule: figure 8 is row 8, but figure 9 is row 10,
        // figure 11 row 13 and figure 13 row 16. Column 1 holds the amount.
        for (std::size_t i = 0; i < kSummaryFigureCount; ++i)
            EXPECT_EQ(page[i], list.GetItemText(kListRow[i], 1)) << c.scope << ", figure " << i;
    }

    // The report command's call over the holder writes those figures.
    const std::string path = data.Folder().PathOf("一号店_2004年05月01日.htm");
    // Asserted rather than expected, because the checks below read the file this call writes.
    ASSERT_EQ(
        GatherReportData(holder, "一号店_2004年05月01日",
                         duties(Ole("2004-05-01 00:00"), Ole("2004-05-01 23:59")).get(), path),
        1);
    // The loop left the list filled for every duty; it has to show the report's one day before the
    // two are compared.
    frame.lower->FillSummaryList(duties(Ole("2004-05-01 00:00"), Ole("2004-05-01 23:59")));
    std::ifstream file(path, std::ios::binary);
    // The report is read as GBK bytes and converted, since the texts searched for are UTF-8.
    const std::string written =
        text::Utf8FromGbk(std::string(std::istreambuf_iterator<char>(file), {}));
    CListCtrl& list = frame.lower->GetListCtrl();
    EXPECT_NE(written.find("一号店_2004年05月01日"), std::string::npos);
    // Label and amount are sought as adjoining cells, so a right amount beside a wrong label fails
    // too.
    for (int row : kListRow)
        EXPECT_NE(written.find("<font size=\"2\">" + list.GetItemText(row, 0) +
                               "</font></td>\n<td width=\"76%\"><font size=\"2\">" +
                               list.GetItemText(row, 1) + "</font></td>"),
                  std::string::npos)
            << list.GetItemText(row, 0);
}

}  // namespace
