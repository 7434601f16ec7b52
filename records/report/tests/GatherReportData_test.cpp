// The report command's data on an archive made by the database tool: the seventeen figures of a
// scope worked out by hand from its records, the page written from them, and the gatherings that
// write nothing.
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "GatherReportData.h"
#include "ReportFixture.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_reports/ReportRun.h"
#include "text/gbk.h"
#include "ui/top_level_errors.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

namespace fs = std::filesystem;
using database::DatabaseKind;
using namespace report_testing;

// 2004-05-01: two closed duties; 2004-06-02: a closed duty and the duty still open.
constexpr LONG kMorning = 1083371400;    // 2004-05-01 08:30, counted short
// The duty numbers are the moments the duties began, as seconds since 1970: 1083371400 is 00:30
// UTC and so 08:30 in the cafe at UTC+8, and this one lies 28800 seconds, eight hours, later.
constexpr LONG kAfternoon = 1083400200;  // 2004-05-01 16:30, more left than counted
constexpr LONG kNight = 1086107400;      // 2004-06-02 00:30, no cash income
constexpr LONG kOpen = 1086136200;       // 2004-06-02 08:30, still open, no principal

// Fills the archive with four duties on two days and their income, goods and stored-value records.
// The expected figures of the tests are worked out from exactly these rows, so a changed amount
// here changes several of them.
class ScopeOfDuties : public ReportFixture {
protected:
    void SetUp() override {
        // Already in quotes, as it is put into the statements as it stands.
        const std::string pub = "'一号店'";
        const auto duty = [](LONG id) { return std::to_string(id); };
        // Builds the start of a row for the two income tables, which share their first four
        // columns: title, time, duty date and duty number. The rest must go on with the column
        // after DutyID. The same moment serves as time and as duty date.
        const auto row = [&](LONG id, const char* moment, const std::string& rest) {
            return "(" + pub + ", " + Ole(moment) + ", " + Ole(moment) + ", " + duty(id) + ", " +
                   rest + ")";
        };
        // Money is stored in ten-thousandths: the morning's 8000000, 3000000 and 7955000 are
        // 800.00 due, 300.00 left and 795.50 counted. The open duty has -10000 as its counted
        // cash, the marker -1, and no principal.
        Sql(DatabaseKind::Stat,
            "INSERT INTO BusTab_Duty (DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
            "CashRemainToNextDuty, FactCashOnHand, RemainedCashAdvPayment, "
            "RemainedRsvAdvPayment, CurCashAdvPayment, CurRsvAdvPayment, Principal) VALUES "
            "(" +
                duty(kMorning) + ", " + pub + ", " + Ole("2004-05-01 08:30") +
                ", '早班', 8000000, 3000000, 7955000, 100000, 20000, 300000, 40000, '张三'),"
                "(" +
                duty(kAfternoon) + ", " + pub + ", " + Ole("2004-05-01 16:30") +
                ", '中班', 5000000, 6000000, 4500000, 0, 0, 0, 0, '李四'),"
                "(" +
                duty(kNight) + ", " + pub + ", " + Ole("2004-06-02 00:30") +
                ", '夜班', 1000000, 400000, 1000000, 0, 0, 0, 0, '王五'),"
                "(" +
                duty(kOpen) + ", " + pub + ", " + Ole("2004-06-02 08:30") +
                ", '早班', 0, 0, -10000, 0, 0, 0, 0, NULL);");
        // Cash income of several types, a type-3 entry that only the totals know, a withdrawal;
        // the afternoon has no member income, the night none at all.
        Sql(DatabaseKind::Stat,
            "INSERT INTO BusTab_CashIncome (PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
            "UserType, ResultMoney, FactMoney) VALUES " +
                row(kMorning, "2004-05-01 09:15", "1, '001', '普通用户', 150000, 149900") + "," +
                row(kMorning, "2004-05-01 10:05", "1, '002', '普通用户', 50000, 50000") + "," +
                row(kMorning, "2004-05-01 11:40", "2, 'M0001', '会员', 200000, 200000") + "," +
                row(kMorning, "2004-05-01 12:00", "3, 'M0001', '会员', 200000, 200000") + "," +
                row(kMorning, "2004-05-01 13:20", "4, 'M0002', '会员', 1000000, 1000000") + "," +
                row(kMorning, "2004-05-01 14:00", "6, NULL, NULL, 100000, 100000") + "," +
                row(kMorning, "2004-05-01 15:00", "8, 'M0002', '会员', -500000, -500000") + "," +
                row(kAfternoon, "2004-05-01 17:00", "5, 'T0001', '包时间会员', 300000, 300000") +
                "," + row(kAfternoon, "2004-05-01 18:00", "7, NULL, NULL, 80000, 75000") + "," +
                row(kAfternoon, "2004-05-01 19:00", "1, '003', '普通用户', 30000, 30000") + "," +
                row(kOpen, "2004-06-02 09:00", "1, '004', '普通用户', 40000, 40000") + ";");
        // Goods: one paid in cash, one from stored value, which the goods total counts as well.
        Sql(DatabaseKind::Stat,
            "INSERT INTO ComTab_Sell (CheckOutID, PubTitle, DutyID, DutyDate, DealTm, "
            "CommodityName, UnitPriceAfterDiscount, Quantity, PaymentMode) VALUES "
            "(1, " +
                pub + ", " + duty(kMorning) + ", 0, 0, '可乐', 15000, 3, 1)," + "(2, " + pub +
                ", " + duty(kMorning) + ", 0, 0, '方便面', 50000, 2, 2)," + "(3, " + pub + ", " +
                duty(kAfternoon) + ", 0, 0, '矿泉水', 20000, 1, 1)," + "(4, " + pub + ", " +
                duty(kNight) + ", 0, 0, '口香糖', 10000, 1, 1)," + "(5, " + pub + ", " +
                duty(kOpen) + ", 0, 0, '可乐', 15000, 1, 1);");
        // The morning's 125000 and 100 make 12.51, so the smallest amount of 0.01 must survive the
        // adding. With the afternoon's 5.00 the month comes to 17.51.
        Sql(DatabaseKind::Stat,
            "INSERT INTO BusTab_RsvIncome (PubTitle, Tm, DutyDate, DutyID, UserID, UserType, "
            "SubMoney) VALUES " +
                row(kMorning, "2004-05-01 11:00", "'M0001', '会员', 125000") + "," +
                row(kMorning, "2004-05-01 12:30", "'M0002', '会员', 100") + "," +
                row(kAfternoon, "2004-05-01 20:00", "'M0001', '会员', 50000") + "," +
                row(kNight, "2004-06-02 01:00", "'M0003', '会员', 10000") + "," +
                row(kOpen, "2004-06-02 09:30", "'M0003', '会员', 20000") + ";");
        // The connection goes in as a plain pointer; the fixture keeps the archive open for as
        // long as the test uses it.
        reportArchive = {archive.get(), currency, folder_.Path()};
    }

    // The duties of a scope as the report command lists them.
    _RecordsetPtr Between(const char* from, const char* to) {
        // Lists through the same kind of business object as the program, so the recordset has the
        // columns and the order the gathering meets there. Ole gives the date as a number in text
        // form, which stod turns back into a DATE.
        Ibus_ExchangeDutyBPtr duties;
        EXPECT_EQ(com::CreateInstance(CLSID_bus_ExchangeDutyB, duties), S_OK);
        return duties.ListByQuery(com::Bstr("一号店"), std::stod(Ole(from)), std::stod(Ole(to)),
                                  com::Bstr(""), com::Bstr(""), 2, archive.get());
    }
    // Takes in the morning and the afternoon of 1 May and leaves out the June duties.
    _RecordsetPtr Month() { return Between("2004-05-01 00:00", "2004-05-31 23:59"); }
    // Takes in the night duty, begun at 00:30, and the duty still open.
    _RecordsetPtr Day() { return Between("2004-06-02 00:00", "2004-06-02 23:59"); }

    // Sets the clock to 2004-06-02 09:33:20 in the cafe, about an hour after the open duty began,
    // so that nothing on the page can depend on the day the test runs.
    timekeeping::ClockGuard clock{1086140000};
    ReportArchive reportArchive;
};

TEST_F(ScopeOfDuties, TheSummaryOfAMonthMatchesItsGoldenFile) {
    const std::string path = PathOf("一号店_2004年05月.htm");
    ASSERT_EQ(GatherReportData(reportArchive, "一号店_2004年05月", Month().get(), path), 1);
    const std::string written = Bytes(path);
    // Compares the bytes as written, before any conversion, so the page's encoding is part of the
    // check.
    ExpectGolden(written, "month_summary.htm", "records/report/tests/golden");
    // The page is written in GBK; it is converted to UTF-8 so that it can be searched as text.
    const std::string page = text::Utf8FromGbk(written);
    // Looks for a row in each of the four colours, apart from the golden file, so that a newly
    // recorded golden file cannot lose one of them unnoticed.
    for (const char* colour : {"#dfdfdf", "#CCCCFF", "#CCCCCC", "#FFCCFF"})
        EXPECT_NE(page.find(std::string("<tr bgcolor=\"") + colour + "\" bordercolor"),
                  std::string::npos)
            << colour;
}

// The expected texts follow the page's order, index 0 to 16. For the month, type 1 is due 15.00 +
// 5.00 + 3.00 = 23.00 but 22.99 was received, as one payment was 14.99. The goods are price times
// quantity: 4.50 + 10.00 in the morning and 2.00 in the afternoon make 16.50.
TEST_F(ScopeOfDuties, TheFiguresOfEachScopeAreItsRecordsAddedUp) {
    struct Case {
        const char* scope;
        // The lists are all read while the table of cases is built, before the first gathering
        // runs.
        _RecordsetPtr duties;
        std::array<const char*, kSummaryFigureCount> figures;
    } cases[] = {
        // Two duties: type 3 counts only in the totals (9, 10), the stored-value sale in the
        // goods (12) but not in the cash goods (6); the afternoon books in nothing (16).
        {"the month",
         Month(),
         {"23.00", "22.99", "20.00", "20.00", "100.00", "30.00", "10.00", "7.50", "-50.00",
          "161.00", "160.49", "17.51", "16.50", "1300.00", "1245.50", "900.00", "495.50"}},
        {"one duty, counted short",
         DutyAlone(kMorning),
         {"20.00", "19.99", "20.00", "20.00", "100.00", "0.00", "10.00", "0.00", "-50.00", "120.00",
          "119.99", "12.51", "14.50", "800.00", "795.50", "300.00", "495.50"}},
        // Counted cash below the cash left: nothing booked in, full values elsewhere; no member
        // income of any type.
        {"more left than counted",
         DutyAlone(kAfternoon),
         {"3.00", "3.00", "0.00", "0.00", "0.00", "30.00", "0.00", "7.50", "0.00", "41.00", "40.50",
          "5.00", "2.00", "500.00", "450.00", "600.00", "0.00"}},
        {"no cash income",
         DutyAlone(kNight),
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
          "1.00", "1.00", "100.00", "100.00", "40.00", "60.00"}},
        // The open duty's -1 is no cash; its income, goods and stored value count.
        {"the open duty's day",
         Day(),
         {"4.00", "4.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "4.00", "4.00",
          "3.00", "2.50", "100.00", "100.00", "40.00", "60.00"}},
        {"the open duty alone",
         DutyAlone(kOpen),
         {"4.00", "4.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "4.00", "4.00",
          "2.00", "1.50", "0.00", "0.00", "0.00", "0.00"}},
        {"no duties",
         DutyAlone(4242),
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
          "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> texts =
            SummaryTexts(GatherSummaryFigures(c.duties.get(), archive.get()), currency);
        // Ends the test on a wrong size, because the loop below would otherwise read past the end
        // of the texts.
        ASSERT_EQ(texts.size(), kSummaryFigureCount);
        for (std::size_t i = 0; i < kSummaryFigureCount; ++i)
            EXPECT_EQ(texts[i], std::string("￥") + c.figures[i]) << c.scope << ", figure " << i;
        // The gathering leaves a recordset behind its last record; an empty one is never moved and
        // so is not asked.
        EXPECT_TRUE(c.duties.GetRecordCount() == 0 || c.duties.GetEOF()) << c.scope;
    }
}

// The marker is treated in two ways on one page: the duty's own block shows it as it is stored,
// while the summary above leaves it out of the sum.
TEST_F(ScopeOfDuties, TheOpenDutysBlockShowsWhatItHolds) {
    const std::string path = PathOf("day.htm");
    ASSERT_EQ(GatherReportData(reportArchive, "一号店_2004年06月02日", Day().get(), path), 1);
    const std::string page = text::Utf8FromGbk(Bytes(path));
    constexpr const char* kSpan = "<td colspan=\"2\" bordercolor=\"#CCCCCC\"><font size=\"2\">";
    constexpr const char* kCell = "<td bordercolor=\"#CCCCCC\"><font size=\"2\">";
    // The block in the page's order: date and name, begin, an empty principal as a fixed space,
    // and the number; then the four amounts, where the second is the counted cash with its marker
    // -1.00. It is searched as one piece, so the order of the cells counts as well.
    const std::string block = std::string(kSpan) + "2004/06/02早班</font></td>\n" + kSpan +
                              "2004/06/02 08:30</font></td>\n" + kSpan + "&nbsp;</font></td>\n" +
                              kSpan + "1086136200</font></td>\n</tr>\n<tr bgcolor=\"#dfdfdf\">\n" +
                              kCell + "￥0.00</font></td>\n" + kCell + "￥-1.00</font></td>\n" +
                              kCell + "￥0.00</font></td>\n" + kCell + "￥0.00</font></td>\n";
    EXPECT_NE(page.find(block), std::string::npos) << page;
    // The counted cash of the day is the night duty's 100.00 alone; with the marker added it would
    // read 99.00.
    EXPECT_NE(page.find("交接班实际点得现金总额</font></td>\n<td width=\"76%\"><font "
                        "size=\"2\">￥100.00</font></td>"),
              std::string::npos);
}

// An empty recordset and a null one both give 0, whether or not the page's file exists. An
// existing page must keep its content and a new one must not appear.
TEST_F(ScopeOfDuties, NoDutiesWriteNothing) {
    const std::string existing = PathOf("old.htm");
    std::ofstream(existing, std::ios::binary) << "old page";
    const std::string missing = PathOf("new.htm");
    for (const std::string& path : {existing, missing}) {
        EXPECT_EQ(GatherReportData(reportArchive, "一号店", DutyAlone(4242).get(), path), 0);
        EXPECT_EQ(GatherReportData(reportArchive, "一号店", nullptr, path), 0);
    }
    EXPECT_EQ(Bytes(existing), "old page");
    EXPECT_FALSE(fs::exists(missing));
    // This time there are duties, so the 0 means that the page could not be written: the test
    // makes no BackUp folder. It is reported by the result and not raised.
    EXPECT_EQ(GatherReportData(reportArchive, "一号店", Month().get(), PathOf("BackUp/r.htm")), 0);
}

// Two failures are provoked, a duty without a number and a table that is gone. Both must leave the
// gathering as an error before the page's file is opened.
TEST_F(ScopeOfDuties, AGatheringThatFailsWritesNothingAndIsShown) {
    const std::string existing = PathOf("old.htm");
    std::ofstream(existing, std::ios::binary) << "old page";
    const std::string missing = PathOf("一号店_2004年05月.htm");
    // Listed once and used for all the later calls; each gathering goes back to the first record
    // by itself.
    _RecordsetPtr duties = Month();
    // A duty without its number has no records to add up.
    Sql(DatabaseKind::Stat,
        "UPDATE BusTab_Duty SET DutyID = NULL WHERE DutyID = " + std::to_string(kNight) + ";");
    // The night duty is still found by its date, so the gathering reaches it and raises because
    // its number is NULL.
    EXPECT_THROW(GatherReportData(reportArchive, "一号店_2004年06月02日", Day().get(), missing),
                 com::ComError);
    EXPECT_FALSE(fs::exists(missing));
    // The stored-value table goes away behind the program's back.
    Sql(DatabaseKind::Stat, "ALTER TABLE BusTab_RsvIncome RENAME TO BusTab_RsvIncomeGone;");
    // The morning's income and goods queries still succeed; it is the stored-value query after
    // them that raises. Figures already added up must not lead to a page.
    for (const std::string& path : {existing, missing})
        EXPECT_THROW(GatherReportData(reportArchive, "一号店_2004年05月", duties.get(), path),
                     com::ComError);
    EXPECT_EQ(Bytes(existing), "old page");
    EXPECT_FALSE(fs::exists(missing));

    // As the report command runs it: the error reaches the program's error box and the wait
    // cursor ends.
    ui_testing::ScriptedModalDriver driver;
    // The answers are set before the report runs, as nobody is there to close the file chooser or
    // the message box.
    driver.AnswerChooser(missing);
    driver.AnswerMessageBox(IDOK);
    bool ran = false;
    // Started from the event loop and not called directly, so the error leaves the report inside
    // event handling, as it does in the running program, and does not land in the test body.
    QTimer::singleShot(0, [&] {
        // Set before the call, because the error would skip any line after it.
        ran = true;
        reports::RunReport(nullptr, {folder_.Path(), "一号店_2004年05月", reports::kErrorCaption},
                           [&](const std::string& path) {
                               return GatherReportData(reportArchive, "一号店_2004年05月",
                                                       duties.get(), path);
                           });
    });
    // A time limit of ten seconds: if no box appears, the test fails at the checks below and does
    // not hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (driver.MessageBoxes().empty() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    // Exactly one box, and the test ends otherwise, since the next checks read the first entry.
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    // rfind with position 0 asks whether the text begins with the prefix; whatever follows it is
    // left open.
    EXPECT_EQ(driver.MessageBoxes()[0].text.rfind(ui::kEscapedErrorPrefix, 0), 0u)
        << driver.MessageBoxes()[0].text;
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    // Null means that no wait cursor is left on Qt's stack of override cursors, although the
    // report ended by an error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
