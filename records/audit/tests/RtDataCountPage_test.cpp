// The occupancy page and its strip chart: the chart's picture read pixel by pixel, the
// occupancy file's reader, and the page in Ledgrane's frame on the files the server wrote and
// the upload server holds.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include <cstdlib>
#include <filesystem>

#include "CLineChartCtrl.h"
#include "CServerContext.h"
#include "CUserCountData.h"
#include "OnlineAuditFixture.h"
#include "base_testing/scratch_folder.h"
#include "ui/combo_box.h"
#include "ui/screenshot.h"

namespace {

using namespace ledgrane_testing;
namespace fs = std::filesystem;

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The occupancy file's bytes: its time, then the 144 counts.
std::string CountFile(std::int32_t time, const std::vector<std::uint16_t>& counts) {
    std::string bytes(user_count_file::kSize, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(time >> (8 * i));
    for (std::size_t slot = 0; slot < counts.size() && slot < 144; ++slot) {
        bytes[4 + 2 * slot] = static_cast<char>(counts[slot] & 0xFF);
        bytes[5 + 2 * slot] = static_cast<char>(counts[slot] >> 8);
    }
    return bytes;
}

// Columns of the picture that hold a pixel of the colour.
std::vector<int> ColumnsWith(const QImage& picture, QRgb colour) {
    std::vector<int> columns;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) == colour) {
                columns.push_back(x);
                break;
            }
    return columns;
}

class LineChart : public ui_testing::UiTest {
protected:
    LineChart() { chart.Widget()->setFixedSize(40, 100); }
    CLineChartCtrl chart;
};

TEST_F(LineChart, APictureIsMadeAtTheFirstCurveAndEachStepScrollsItAndDrawsTheNewStrip) {
    EXPECT_EQ(chart.Picture(), nullptr);
    chart.DrawStep();                   // nothing to draw on yet
    EXPECT_EQ(chart.SetPos(0, 5), 0u);  // no such curve
    ASSERT_TRUE(chart.AddItem(RGB(255, 255, 255), 12, 0));
    ASSERT_NE(chart.Picture(), nullptr);
    EXPECT_EQ(chart.Picture()->size(), QSize(40, 100));
    // Black under a green cross-hatch.
    EXPECT_NE(ColumnsWith(*chart.Picture(), kGreen).size(), 0u);
    EXPECT_NE(ColumnsWith(*chart.Picture(), kBlack).size(), 0u);
    EXPECT_EQ(chart.SetPos(1, 5), 0u);
    EXPECT_EQ(chart.SetPos(0, 50), 0u);  // clamped to 12
    EXPECT_EQ(chart.SetPos(0, 3), 12u);  // the previous position comes back

    // Values 3, 6, 0, 6, 12(upper), 6: segments only between two values neither 0 nor upper.
    chart.SetPos(0, 0);
    const std::uint16_t values[] = {3, 6, 0, 6, 12, 6, 6};
    const bool toggleBefore = CLineChartCtrl::GridToggle();
    std::vector<int> drawn;
    for (std::uint16_t value : values) {
        chart.SetPos(0, value);
        chart.Advance();
        drawn.push_back(ColumnsWith(*chart.Picture(), kWhite).empty() ? 0 : 1);
    }
    // Only the step from 3 to 6 and the last, from 6 to 6, drew; the picture moved meanwhile.
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 1, 1, 1, 1, 1}));
    const QImage& picture = *chart.Picture();
    // The 3-to-6 segment, five steps back: from (right-5, 100*(12-3)/12=75) to (right-1, 50).
    EXPECT_EQ(picture.pixel(40 - 5 - 20, 75), kWhite);
    EXPECT_EQ(picture.pixel(40 - 1 - 20, 50), kWhite);
    // The last segment, flat at y 50, at the right edge.
    for (int x = 35; x < 40; ++x) EXPECT_EQ(picture.pixel(x, 50), kWhite) << x;
    // Nothing between: beside the 0 and at the upper bound the steps left gaps.
    for (int x = 21; x < 35; ++x) EXPECT_NE(picture.pixel(x, 50), kWhite) << x;
    // A grid line every second step, at right - 2 of the step that drew it: 8 pixels apart.
    std::vector<int> lines;
    for (int x = 12; x < 40; ++x) {
        bool whole = true;
        for (int y = 0; y < 100 && whole; ++y)
            whole = picture.pixel(x, y) == kGreen || picture.pixel(x, y) == kWhite;
        if (whole) lines.push_back(x);
    }
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i] - lines[i - 1], 8);
    EXPECT_EQ(CLineChartCtrl::GridToggle(), !toggleBefore);  // seven steps flip it
}

TEST_F(LineChart, ACurveWithoutRangeDrawsNothing) {
    ASSERT_TRUE(chart.AddItem(RGB(255, 255, 255), 0, 0));
    for (int step = 0; step < 12; ++step) {
        chart.SetPos(0, 7);
        chart.Advance();
    }
    EXPECT_TRUE(ColumnsWith(*chart.Picture(), kWhite).empty());
}

TEST(UserCountData, ReadsTheCountsAndTheirBounds) {
    const base_testing::ScratchFolder scratch("usercount");
    const std::string folder = scratch.Path();
    auto write = [&](const std::string& bytes) {
        const std::string path = folder + "/count.tmp";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    // 2026-03-14 23:55 in Asia/Shanghai: slot 143.
    constexpr std::int32_t kLate = 1773503700;
    std::vector<std::uint16_t> counts(144, 0);
    counts[143] = 13;
    counts[10] = 4;
    const struct {
        const char* what;
        std::string bytes;
        short loaded;
        int current, least, greatest, top;
    } cases[] = {
        {"a day of zeros", CountFile(kLate, {}), 1, 0, 0, 0, 12},
        {"a greatest of 12", CountFile(kLate, std::vector<std::uint16_t>(144, 12)), 1, 12, 12, 12,
         24},
        {"a greatest of 13 at 23:55", CountFile(kLate, counts), 1, 13, 0, 13, 24},
        {"291 bytes", CountFile(kLate, counts).substr(0, 291), 0, 0, 99999, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUserCountData data;
        EXPECT_EQ(data.Load(write(c.bytes)), c.loaded);
        EXPECT_EQ(data.m_nCurrent, c.current);
        EXPECT_EQ(data.m_nMin, c.least);
        EXPECT_EQ(data.m_nMax, c.greatest);
        EXPECT_EQ(data.m_nTop, c.top);
        EXPECT_EQ(data.m_Time, c.loaded ? kLate : 0);
    }
    CUserCountData missing;
    EXPECT_EQ(missing.Load(folder + "/none.tmp"), 1);  // read as zeros
    EXPECT_EQ(missing.m_nTop, 12);
    EXPECT_EQ(missing.m_Time, 0);
}

// The day key of 2026-03-14 in Asia/Shanghai.
constexpr long kToday = 1773417600;

class CountPage : public OnlineAudit {
protected:
    void SetUp() override {
        OnlineAudit::SetUp();
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    // The server's own occupancy file of these counts.
    std::string ServerFile(const std::vector<std::uint16_t>& counts) {
        context.UserCounts = counts;
        context.UserCounts.resize(144, 0);
        context.UserCountTime = static_cast<std::int32_t>(timekeeping::Now());
        context.SaveUserCount();
        return FileBytes(folder.PathOf("UserCount.tmp"));
    }
    void Local(const std::string& name, const std::string& bytes) const {
        fs::create_directories(folder.PathOf("CurData"));
        std::ofstream(folder.PathOf("CurData/" + name), std::ios::binary) << bytes;
    }
    static CRtDataCountPage& Page(CRtDataSheet& sheet) { return sheet.m_CountPage; }
    static std::string Name(const std::string& pub, long day = kToday) {
        return pub + "_" + std::to_string(day) + ".tmp";
    }

    CServerContext context{folder.Path()};
    base_testing::ScratchFolder scratch{"countpage"};
};

TEST_F(CountPage, TheFetchedDayIsDrawnWithItsScaleAndNumbers) {
    // 09:30 now: the server's slot 57 holds the users on (none), the day's others as given.
    std::vector<std::uint16_t> counts(144, 0);
    for (int slot = 40; slot < 57; ++slot) counts[slot] = static_cast<std::uint16_t>(slot - 30);
    Put(Name("一号店"), ServerFile(counts));
    Put(Name("二号店", kToday - 86400), ServerFile({}));  // yesterday's: no choice
    Start();
    RunSheet(2, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        CRtDataCountPage& page = Page(sheet);
        ASSERT_EQ(page.PubChoice().GetCount(), 1);
        EXPECT_EQ(page.PubChoice().GetLBText(0), "一号店");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_TOP), "36_");  // greatest 26
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_MIDDLE), "18_");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_TIME), "最近更新时间：2026/03/14 09:30");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_CURRENT), "0");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_LEAST), "0");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_GREATEST), "26");
        const QImage& picture = *page.Chart().Picture();
        EXPECT_EQ(picture.size(), QSize(576, 160));
        // Slots 41 to 56 joined (16 segments of 4 pixels), the day's rest empty.
        const auto white = ColumnsWith(picture, kWhite);
        ASSERT_FALSE(white.empty());
        EXPECT_EQ(white.front(), 41 * 4 - 1);
        EXPECT_EQ(white.back(), 56 * 4 + 3);
        // A second show draws the day again after the first, which scrolled out whole.
        const QImage first = picture.copy();
        page.ShowPub("一号店");
        EXPECT_EQ(*page.Chart().Picture(), first);
        EXPECT_TRUE(ui::SaveWindowPng(sheet.Dialog(), OutputFolder() + "/occupancy_page.png"));
    });
    EXPECT_FALSE(Held(Name("一号店")));
    EXPECT_TRUE(fs::exists(folder.PathOf("LineBackup/一号店_2026年03月14日.tmp")));
}

TEST_F(CountPage, EachCafeIsShownItsOwnDayAndHistoryCopiesAreShownAgain) {
    std::vector<std::uint16_t> one(144, 0), two(144, 0);
    one[60] = one[61] = 5;
    two[60] = two[61] = 30;
    // "一号店2_…" comes before "一号店_…" in name order: a search by prefix alone would show
    // it for "一号店" too.
    Local(Name("一号店"), CountFile(kToday + 3600, one));
    Local(Name("一号店2"), CountFile(kToday + 7200, two));
    const std::string bad = scratch.Path() + "/bad.tmp";
    std::ofstream(bad, std::ios::binary) << CountFile(kToday, two).substr(0, 291);
    const std::string copy = scratch.Path() + "/一号店2_2026年03月13日.tmp";
    std::ofstream(copy, std::ios::binary) << CountFile(kToday - 86400 + 600, two);
    Start();
    driver.AnswerChooser(copy);
    driver.AnswerChooser(bad);
    RunSheet(0, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        ASSERT_TRUE(sheet.SetActivePage(2));
        CRtDataCountPage& page = Page(sheet);
        ASSERT_EQ(page.PubChoice().GetCount(), 2);
        for (int entry = 0; entry < 2; ++entry) {
            s.SelectIndex(CRtDataCountPage::IDC_PUB, entry);
            const bool first = page.PubChoice().GetLBText(entry) == "一号店";
            SCOPED_TRACE(page.PubChoice().GetLBText(entry));
            EXPECT_EQ(s.Text(CRtDataCountPage::IDC_GREATEST), first ? "5" : "30");
            EXPECT_EQ(s.Text(CRtDataCountPage::IDC_TOP), first ? "12_" : "36_");
            EXPECT_EQ(s.Text(CRtDataCountPage::IDC_TIME),
                      first ? "最近更新时间：2026/03/14 01:00" : "最近更新时间：2026/03/14 02:00");
        }
        // A history copy: its day and numbers, the choice as it was.
        s.SelectIndex(CRtDataCountPage::IDC_PUB, 0);
        EXPECT_TRUE(s.Click(CRtDataCountPage::IDC_VIEW_HISTORY));
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_TIME), "最近更新时间：2026/03/13 00:10");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_GREATEST), "30");
        EXPECT_EQ(page.PubChoice().GetCurSel(), 0);
        EXPECT_FALSE(ColumnsWith(*page.Chart().Picture(), kWhite).empty());
        // A history file of the wrong length: zeros, the least number 99999, no segment.
        EXPECT_TRUE(s.Click(CRtDataCountPage::IDC_VIEW_HISTORY));
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_TOP), "0_");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_MIDDLE), "0_");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_LEAST), "99999");
        EXPECT_EQ(s.Text(CRtDataCountPage::IDC_TIME), "最近更新时间：1970/01/01 08:00");
        EXPECT_TRUE(ColumnsWith(*page.Chart().Picture(), kWhite).empty());
        EXPECT_EQ(page.PubChoice().GetCount(), 2);
    });
    const ui::FileChoiceRequest& open = driver.FileChoices().at(0);
    EXPECT_EQ(open.defaultExtension, "tmp");
    EXPECT_EQ(open.filter, "Nestiva上座率数据备份文件(*.tmp)|*.tmp|");
    EXPECT_EQ(open.initialFolder, folder.PathOf("LineBackup"));
}

}  // namespace
