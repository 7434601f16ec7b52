// Names of shift-data files and reports made from operators' texts.
#include "common_shift/ShiftDataFile.h"

#include <gtest/gtest.h>

namespace {

// The row with bytes c2 85 is one control character, U+0085, written in two bytes: it gives a
// single dash, so replacement goes by character, not by byte.
TEST(ShiftDataFileNames, NamePartsLoseOnlyWhatAPathCannotHold) {
    const struct {
        const char* given;
        const char* safe;
    } cases[] = {
        {"早班", "早班"},
        {"a\\b/c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"tab\there\nnl\x7f", "tab-here-nl-"},
        {"x\xc2\x85y", "x-y"},
        {"A_B@C", "A_B@C"},
        {"..", ".."},
    };
    for (const auto& c : cases) EXPECT_EQ(shift::SafeNamePart(c.given), c.safe) << c.given;
}

TEST(ShiftDataFileNames, BaseNamesOfTheReportAndTheDataFile) {
    // 37622 is 2003-01-01, and 126 days more make 7 May.
    const DATE may7 = 37748.0;  // 2003-05-07
    EXPECT_EQ(shift::DutyBaseName("Lakeside", may7, "早班"), "Lakeside_2003年05月07日_早班");
    // Slash and colon inside the two texts become dashes, while the "@" before the number stays.
    EXPECT_EQ(shift::DataFileBaseName("Lake/side", may7, "早:班", 1052265600),
              "Lake-side_2003年05月07日_早-班@1052265600");
    EXPECT_EQ(shift::TemplatePath("/opt/n"), "/opt/n/DBTemplet/TL_Trans.mdb");
}

}  // namespace
