// The real Ledgrane from its installed folder on an X server with a window manager, driven as
// the operator does: a condition query from the menu bar by its keys, another from the
// toolbar's drop-down button by the mouse, each ending in its result dialog.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "common_testing/InstalledFolder.h"
#include "common_testing/OnScreen.h"
#include "common_testing/ProgramProcess.h"

using namespace std::chrono_literals;

namespace {

using process_testing::FindWindow;
using process_testing::Keys;
using process_testing::Run;

// The drop-down arrow of the toolbar's 查询 button from the window's client corner, as the
// test's screen lays the toolbar out.
constexpr int kQueryButtonX = 295;
constexpr int kQueryButtonY = 32;

// Where the window's top-left corner is on the screen.
bool WindowOrigin(const std::string& window, int& x, int& y) {
    std::istringstream out(Run("xdotool getwindowgeometry --shell " + window));
    x = y = -1;
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("X=", 0) == 0) x = std::atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0) y = std::atoi(line.c_str() + 2);
    }
    return x >= 0 && y >= 0;
}

class LedgraneWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(folder.Execute("Stat.mdb",
                                   "INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, "
                                   "CashOnHand, CashRemainToNextDuty, FactCashOnHand) VALUES"
                                   "(1773451800, '一号店', 46095, '早班', 0, 0, 1000000), "
                                   "(1773480600, '一号店', 46095, '中班', 0, 0, 500000)"));
        ASSERT_TRUE(folder.Execute("Stat.mdb",
                                   "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, "
                                   "IncomeType, UserID, UserType, ResultMoney, FactMoney) VALUES"
                                   "('一号店', 46095.4, 46095, 1773451800, 1, '001', '普通用户', "
                                   "50000, 50000)"));
        program.platform = "xcb";
        program.display = std::getenv("DISPLAY");
        program.output = folder.PathOf("ledgrane.out");
        program.environment.push_back("TZ=Asia/Shanghai");
    }
    void Snap(const std::string& name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(name));
    }

    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "Ledgrane"};
};

TEST_F(LedgraneWindow, AQueryFromTheMenuAndOneFromTheToolbarEndInTheirResults) {
    ASSERT_TRUE(program.Start());
    const std::string frame = FindWindow(program.Pid(), "营业数据管理");
    ASSERT_FALSE(frame.empty()) << folder.Take("ledgrane.out");

    // 查询(&Q), its first entry, and the conditions as they open.
    Keys(frame, "key --clearmodifiers alt+q; sleep 0.5; xdotool key --clearmodifiers Return");
    const std::string conditions = FindWindow(program.Pid(), "按条件查询“交接班记录”");
    ASSERT_FALSE(conditions.empty()) << folder.Take("ledgrane.out");
    Keys(conditions, "key --clearmodifiers Return");
    const std::string duties = FindWindow(program.Pid(), "“班次记录”查询结果");
    ASSERT_FALSE(duties.empty()) << folder.Take("ledgrane.out");
    Snap("ledgrane-query-from-menu.png");
    Keys(duties, "key --clearmodifiers Escape");
    EXPECT_TRUE(FindWindow(program.Pid(), "“班次记录”查询结果", 4).empty());

    // The toolbar's 查询 button drops the same menu below it; its third entry is the cash
    // income.
    int x = 0, y = 0;
    ASSERT_TRUE(WindowOrigin(frame, x, y));
    Snap("ledgrane-window.png");
    process_testing::Run("xdotool mousemove " + std::to_string(x + kQueryButtonX) + " " +
                         std::to_string(y + kQueryButtonY) + " click 1");
    std::this_thread::sleep_for(1s);
    Snap("ledgrane-query-drop-down.png");
    process_testing::Run("xdotool key --clearmodifiers Down Down Return");
    const std::string cash = FindWindow(program.Pid(), "按条件查询“现金记录”");
    ASSERT_FALSE(cash.empty()) << folder.Take("ledgrane.out");
    Keys(cash, "key --clearmodifiers Return");
    const std::string incomes = FindWindow(program.Pid(), "“现金收入记录”查询结果");
    ASSERT_FALSE(incomes.empty()) << folder.Take("ledgrane.out");
    Snap("ledgrane-query-from-toolbar.png");
    Keys(incomes, "key --clearmodifiers Escape");
    program.Stop();
}

}  // namespace
