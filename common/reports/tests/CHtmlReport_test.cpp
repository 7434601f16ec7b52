// The record pages, byte for byte, on records the business objects return from real
// databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ReportFixture.h"
#include "text/gbk.h"
#include "ui/list_ctrl.h"

namespace {

namespace fs = std::filesystem;
using namespace report_testing;

class RecordPages : public ReportFixture {
protected:
    void SetUp() override { AddDayOfRecords(); }
    std::string Page(const char* name) { return PathOf(name); }
};

TEST_F(RecordPages, EveryPageMatchesItsGoldenFile) {
    CHtmlReport writer = Writer();
    // The recordset a listing returns is a temporary; it lives until the end of the return
    // expression, so the raw pointer from get() is valid for the whole write.
    struct Case {
        const char* golden;
        std::function<SHORT(const std::string&)> write;
    } cases[] = {
        {"cash_income.htm",
         [&](auto& p) { return writer.WriteCashIncome(CashIncome(kMorning).get(), p); }},
        {"sell.htm", [&](auto& p) { return writer.WriteSell(Sell(kMorning).get(), p); }},
        {"event.htm", [&](auto& p) { return writer.WriteEvent(Events(kMorning).get(), p); }},
        {"bad_debts.htm",
         [&](auto& p) { return writer.WriteBadDebts(BadDebts(kMorning).get(), p); }},
        {"staffer_use.htm",
         [&](auto& p) { return writer.WriteStafferUse(StafferUse(kMorning).get(), p); }},
        {"rsv_sale.htm", [&](auto& p) { return writer.WriteRsvSale(RsvSale(kMorning).get(), p); }},
        {"rsv_consume.htm",
         [&](auto& p) { return writer.WriteRsvConsume(RsvConsume(kMorning).get(), p); }},
        {"exchange_duty.htm", [&](auto& p) { return writer.WriteExchangeDuty(Duties().get(), p); }},
        {"exchange_duty_open.htm",
         [&](auto& p) { return writer.WriteExchangeDuty(DutyAlone(kAfternoon).get(), p); }},
        {"user_info.htm", [&](auto& p) { return writer.WriteUserInfo(Users(kMorning).get(), p); }},
    };
    for (const auto& c : cases) {
        const std::string path = Page(c.golden);
        EXPECT_EQ(c.write(path), 1) << c.golden;
        const std::string written = Bytes(path);
        ExpectGolden(written, c.golden);
        // Searching the raw bytes is exact, as no second byte of a GBK character is 0x0D.
        EXPECT_EQ(written.find('\r'), std::string::npos) << c.golden;
        // A browser lets a UTF-8 byte order mark override the gb2312 the head declares, and the
        // Chinese text would come out garbled.
        EXPECT_NE(written.substr(0, 3), "\xEF\xBB\xBF") << c.golden;
    }
}

TEST_F(RecordPages, TheMemberStatisticsListIsWrittenAsShown) {
    CListCtrl list;
    int column = 0;
    for (const char* heading : {"会员编号", "消费次数", "消费金额", "备注"})
        list.InsertColumn(column++, heading);
    // The rows cover markup characters in the member number, counts of 0 and 10, and a row with
    // neither number nor amount, whose empty cells must match the golden file too.
    const char* rows[][4] = {{"M0001", "3", "￥12.50", "x"},
                             {"M<2>", "1", "￥0.01", "x"},
                             {"M&3", "0", "￥0.00", "x"},
                             {"", "2", "", "x"},
                             {"M\"5\"", "10", "￥1000.00", "x"}};
    for (int i = 0; i < 5; ++i) {
        // InsertItem makes the row and fills its first column; SetItemText can then reach columns
        // 1 to 3.
        list.InsertItem(i, rows[i][0]);
        for (int c = 1; c < 4; ++c) list.SetItemText(i, c, rows[i][c]);
    }
    const std::string path = Page("member_statistics.htm");
    ASSERT_EQ(Writer().WriteListCtrl(&list, path), 1);
    ExpectGolden(Bytes(path), "member_statistics.htm");
}

TEST_F(RecordPages, TotalsOfAmountsThatAreAllZeroReadZero) {
    const std::string path = Page("zero.htm");
    ASSERT_EQ(Writer().WriteCashIncome(CashIncome(kNight).get(), path), 1);
    const std::string page = text::Utf8FromGbk(Bytes(path));
    // The three lines are searched as one string, so the label and both zero amounts must stand
    // side by side in this order.
    EXPECT_NE(page.find("<td width=\"17%\"><font size=\"2\">累计金额</font></td>\n"
                        "<td width=\"9%\"><font size=\"2\">￥0.00</font></td>\n"
                        "<td width=\"9%\"><font size=\"2\">￥0.00</font></td>\n"),
              std::string::npos);
    // FF9999 is the background RedCell gives, so no cell of this page is marked.
    EXPECT_EQ(page.find("FF9999"), std::string::npos);
}

TEST_F(RecordPages, RecordTextsCannotOpenATag) {
    const std::string path = Page("markup.htm");
    ASSERT_EQ(Writer().WriteEvent(Events(kMorning).get(), path), 1);
    const std::string page = text::Utf8FromGbk(Bytes(path));
    EXPECT_EQ(page.find("<b>重要"), std::string::npos);
    // The escaped form must be there as well: the check above alone would also pass if the event
    // were absent.
    EXPECT_NE(page.find("&lt;b&gt;重要&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("一号店&lt;&amp;&quot;?&gt;"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(RecordPages, UsersWithoutAddressedUsesGiveACompletePageWithoutRows) {
    // Two users: one whose only machine use has no address, one with no use at all.
    const std::string day = Ole("2004-05-02 08:30");
    // Both users carry kQuiet, the duty listed below, and the one use row belongs to the first
    // through CheckOutID 1083460000.
    Sql(database::DatabaseKind::Stat,
        "INSERT INTO BusTab_User (CheckOutID, PubTitle, DutyID, UserID, Name) VALUES "
        "(1083460000, '二号店', " +
            std::to_string(kQuiet) +
            ", '101', '甲'),"
            "(1083460100, '二号店', " +
            std::to_string(kQuiet) +
            ", '102', '乙');"
            "INSERT INTO BusTab_UseHistory (CheckOutID, BeginTm, EndTm, UseMode, MachineID, "
            "MachineType, IPAddr) VALUES (1083460000, " +
            day + ", " + day + ", 1, '11', 0, '');");
    const std::string path = Page("no_rows.htm");
    // Users without a row do not make the page a failure: there are records, so the result is 1.
    ASSERT_EQ(Writer().WriteUserInfo(Users(kQuiet).get(), path), 1);
    const std::string page = text::Utf8FromGbk(Bytes(path));
    // This is the background RecordRow gives; its absence shows that no record row was begun.
    EXPECT_EQ(page.find("#dfdfdf"), std::string::npos);
    // The last header cell runs straight into the closing tags, so the page is empty but whole.
    EXPECT_NE(page.find("IP地址</font></b></td>\n</tr>\n</table>\n</body>\n</html>\n"),
              std::string::npos);
}

}  // namespace
