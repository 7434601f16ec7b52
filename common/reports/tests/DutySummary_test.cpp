// The summary page of a scope: its figures as given, then the hand-over block of every duty of
// the scope, byte for byte; and the inputs it refuses without touching the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ReportFixture.h"
#include "text/gbk.h"

namespace {

namespace fs = std::filesystem;
using namespace report_testing;

class DutySummary : public ReportFixture {
protected:
    void SetUp() override { AddDayOfRecords(); }

    // Figures as the gathering gives them, one of them empty.
    static std::vector<std::string> Figures(std::size_t count = kSummaryFigureCount) {
        std::vector<std::string> figures;
        for (std::size_t i = 0; i < count; ++i) figures.push_back("￥" + std::to_string(i) + ".00");
        if (count > 8) figures[8].clear();
        return figures;
    }
};

TEST_F(DutySummary, ThePageMatchesItsGoldenFile) {
    // The cafe's title carries markup; the duties are one right, one counted short, one still
    // open without a principal, one without a name and more left than counted.
    const std::string path = PathOf("summary.htm");
    ASSERT_EQ(Writer().WriteDutySummary(std::string(kCafe) + "_2004年05月", Duties().get(),
                                        Figures(), path),
              1);
    const std::string written = Bytes(path);
    ExpectGolden(written, "duty_summary.htm");

    const std::string page = text::Utf8FromGbk(written);
    // The open duty has its rows: counted cash as it is held, nothing booked in, no principal.
    EXPECT_NE(
        page.find("<td colspan=\"2\" bordercolor=\"#CCCCCC\"><font size=\"2\">2004/05/01中班"
                  "</font></td>\n"
                  "<td colspan=\"2\" bordercolor=\"#CCCCCC\"><font size=\"2\">2004/05/01 16:30"
                  "</font></td>\n"
                  "<td colspan=\"2\" bordercolor=\"#CCCCCC\"><font size=\"2\">&nbsp;"
                  "</font></td>\n"),
        std::string::npos);
    EXPECT_NE(page.find("<td bordercolor=\"#CCCCCC\"><font size=\"2\">￥-1.00</font></td>\n"
                        "<td bordercolor=\"#CCCCCC\"><font size=\"2\">￥0.00</font></td>\n"
                        "<td bordercolor=\"#CCCCCC\"><font size=\"2\">￥0.00</font></td>\n"),
              std::string::npos);
    // An empty figure stays an empty cell; no cell is red.
    EXPECT_NE(
        page.find("会员提取现金</font></td>\n<td width=\"76%\"><font size=\"2\"></font></td>"),
        std::string::npos);
    EXPECT_EQ(page.find("FF9999"), std::string::npos);
}

TEST_F(DutySummary, WrongInputsLeaveTheFileAsItWas) {
    const std::string existing = PathOf("old.htm");
    std::ofstream(existing, std::ios::binary) << "old page";
    const std::string missing = PathOf("new.htm");
    CHtmlReport writer = Writer();
    struct Case {
        const char* what;
        _RecordsetPtr duties;
        std::vector<std::string> figures;
    } cases[] = {
        {"16 figures", Duties(), Figures(16)},
        {"18 figures", Duties(), Figures(18)},
        {"no duties", nullptr, Figures()},
        {"an empty scope", DutyAlone(kQuiet), Figures()},
        {"a recordset of another kind", CashIncome(kMorning), Figures()},
    };
    for (const Case& c : cases) {
        for (const std::string& path : {existing, missing})
            EXPECT_EQ(writer.WriteDutySummary("一号店", c.duties.get(), c.figures, path), 0)
                << c.what;
    }
    EXPECT_EQ(Bytes(existing), "old page");
    EXPECT_FALSE(fs::exists(missing));

    const std::string inMissingFolder = PathOf("BackUp/summary.htm");
    EXPECT_EQ(writer.WriteDutySummary("一号店", Duties().get(), Figures(), inMissingFolder), 0);
    EXPECT_FALSE(fs::exists(PathOf("BackUp")));
}

}  // namespace
