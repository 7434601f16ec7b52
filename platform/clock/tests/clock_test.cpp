/*
 * Tests the clock from inside and from outside the process. Inside, a ClockGuard fixes the state
 * that the whole process shares and puts the earlier state back when its scope ends, so one test
 * does not disturb the next. Outside, RunProbe starts the probe program with NESTIVA_CLOCK set and
 * parses what it prints, because the environment is read just once per process. Expected local
 * times hold only when the tests run in the Asia/Shanghai zone.
 */
#include "clock/clock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// 2024-01-01 12:00:00 in Asia/Shanghai.
constexpr std::time_t kNoonNewYear2024 = 1704081600;

TEST(ClockTest, AFrozenClockStandsStillAndAdvancesOnlyWhenTold) {
    // The default rate of 0 multiplies the real time passed, so the sleep below adds nothing.
    timekeeping::ClockGuard guard(kNoonNewYear2024);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(timekeeping::Now(), kNoonNewYear2024);
    EXPECT_EQ(timekeeping::NowSpec().tv_nsec, 0);
    timekeeping::AdvanceClock(90);
    EXPECT_EQ(timekeeping::Now(), kNoonNewYear2024 + 90);
    timekeeping::AdvanceClock(0.5);
    EXPECT_EQ(timekeeping::NowSpec().tv_nsec, 500000000);
    // Advances add up: 90 + 0.5 - 3600.5 is -3510 seconds, so the half second cancels out and the
    // clock may go back before its start.
    timekeeping::AdvanceClock(-3600.5);
    EXPECT_EQ(timekeeping::Now(), kNoonNewYear2024 + 90 - 3600);
}

TEST(ClockTest, NowDateIsTheLocalTimeAsAnOleDate) {
    timekeeping::ClockGuard guard(kNoonNewYear2024);
    // 1 January 2024 is day 45292 counted from 30 December 1899, and noon adds half a day; six
    // hours more add 0.25.
    EXPECT_DOUBLE_EQ(timekeeping::NowDate(), 45292.5);
    timekeeping::AdvanceClock(6 * 3600);
    EXPECT_DOUBLE_EQ(timekeeping::NowDate(), 45292.75);
}

TEST(ClockTest, OleDatesOfKnownLocalTimes) {
    struct Case {
        int year, month, day, hour, minute, second;
        double date;
    };
    // 1900 had no 29 February, so 1 March is day 61, and 06:00 makes it 61.25. Eight hours are a
    // third of a day.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {1900, 3, 1, 6, 0, 0, 61.25},
        {2000, 2, 29, 0, 0, 0, 36585.0},
        {2024, 1, 1, 12, 0, 0, 45292.5},
        {2026, 12, 21, 8, 0, 0, 46377.0 + 1.0 / 3},
        {2024, 1, 1, 0, 0, 1, 45292.0 + 1.0 / 86400},
    };
    for (const auto& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_DOUBLE_EQ(timekeeping::OleDateFromLocal(local), c.date) << c.year << "-" << c.month;
    }
}

TEST(ClockTest, ARunningClockMovesAtItsRate) {
    timekeeping::ClockGuard guard(kNoonNewYear2024, 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // 20 ms at 1000 times real speed is 20 seconds. Only a lower bound is checked, since a sleep
    // may overrun.
    EXPECT_GE(timekeeping::Now(), kNoonNewYear2024 + 20);
}

TEST(ClockTest, ResetGoesBackToTheSystemClockAndTheGuardRestores) {
    {
        timekeeping::ClockGuard outer(kNoonNewYear2024);
        {
            timekeeping::ClockGuard inner(kNoonNewYear2024 + 500);
            EXPECT_EQ(timekeeping::Now(), kNoonNewYear2024 + 500);
        }
        // The inner guard saved the outer one's state, so its end brings back the outer start, not
        // the system clock.
        EXPECT_EQ(timekeeping::Now(), kNoonNewYear2024);
    }
    std::time_t before = std::time(nullptr);
    EXPECT_GE(timekeeping::Now(), before);
    // No guard covers this call; without the reset, later tests in the same process would stay in
    // 2024.
    timekeeping::FixClock(kNoonNewYear2024);
    timekeeping::ResetClock();
    EXPECT_GE(timekeeping::Now(), before);
}

TEST(ClockTest, SettingsParseOrAreRefused) {
    struct Case {
        const char* text;
        bool valid;
        std::time_t start;
        double rate;
    };
    // The 29 February start is midnight in Shanghai, 16:00 UTC the day before. Well-formed but
    // impossible times are caught after mktime shifts them: 24:00:00 becomes the next day and
    // 12:00:60 becomes 12:01:00, so the fields no longer match. strtod accepts "inf", which the
    // finiteness check then refuses.
    const Case cases[] = {
        {"2024-01-01 12:00:00", true, kNoonNewYear2024, 1.0},
        {"2024-01-01 12:00:00@0", true, kNoonNewYear2024, 0.0},
        {"2024-01-01 12:00:00@60", true, kNoonNewYear2024, 60.0},
        {"2024-01-01 12:00:00@0.5", true, kNoonNewYear2024, 0.5},
        {"2024-02-29 00:00:00", true, 1709136000, 1.0},
        {"", false, 0, 0},
        {"2024-01-01", false, 0, 0},
        {"2024-01-01T12:00:00", false, 0, 0},
        {"2024-1-01 12:00:00", false, 0, 0},
        {"2023-02-29 00:00:00", false, 0, 0},
        {"2024-13-01 00:00:00", false, 0, 0},
        {"2024-01-01 24:00:00", false, 0, 0},
        {"2024-01-01 12:00:60", false, 0, 0},
        {"2024-01-01 12:00:00@", false, 0, 0},
        {"2024-01-01 12:00:00@-1", false, 0, 0},
        {"2024-01-01 12:00:00@fast", false, 0, 0},
        {"2024-01-01 12:00:00@inf", false, 0, 0},
        {"2024-01-01 12:00:00 ", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto setting = timekeeping::ParseClockSetting(c.text);
        // Must be an ASSERT: past this line a valid case reads the setting, which would be empty
        // on a mismatch.
        ASSERT_EQ(setting.has_value(), c.valid) << '"' << c.text << '"';
        if (!setting) continue;
        EXPECT_EQ(setting->start, c.start) << c.text;
        EXPECT_DOUBLE_EQ(setting->rate, c.rate) << c.text;
    }
}

// The first five fields follow the order the probe prints them in; the zone is read as a single
// word.
struct ProbeOutput {
    long long first = 0;
    double date = 0;
    long long second = 0;
    std::string zone;
    double timerRate = 0;
    std::string errors;
};

// `environment` goes before the command (e.g. "env -u TZ").
ProbeOutput RunProbe(const std::string& setting, const std::string& environment = "") {
    // ctest runs tests in parallel: each run gets files of its own.
    static int runs = 0;
    // The process id separates test processes running side by side, the counter the runs within
    // one.
    std::string stem = ::testing::TempDir() + "/clock_probe." + std::to_string(getpid()) + "." +
                       std::to_string(++runs);
    std::string out = stem + ".out", err = stem + ".err";
    // The shell takes the assignment as a prefix of the command; after "env -u TZ" it becomes an
    // argument that env itself applies. The setting stands in single quotes, so it must not
    // contain one.
    std::string command = environment + " NESTIVA_CLOCK='" + setting + "' '" CLOCK_PROBE "' >'" +
                          out + "' 2>'" + err + "'";
    // An ASSERT would not compile here, as it returns without a value.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    ProbeOutput result;
    std::ifstream(out) >> result.first >> result.date >> result.second >> result.zone >>
        result.timerRate;
    std::stringstream errors;
    errors << std::ifstream(err).rdbuf();
    result.errors = errors.str();
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}

TEST(ClockEnvironmentTest, AStartedProcessRunsOnTheClockItIsGiven) {
    ProbeOutput frozen = RunProbe("2024-01-01 12:00:00@0");
    EXPECT_EQ(frozen.first, kNoonNewYear2024);
    EXPECT_EQ(frozen.second, kNoonNewYear2024);
    EXPECT_DOUBLE_EQ(frozen.date, 45292.5);
    EXPECT_EQ(frozen.errors, "");

    ProbeOutput fast = RunProbe("2024-01-01 12:00:00@3600");
    EXPECT_GE(fast.first, kNoonNewYear2024);
    // 0.2 s * 3600 is 720 seconds, so 600 leaves a margin.
    EXPECT_GE(fast.second - fast.first, 600) << "200 ms at 3600 times real speed";

    // The window timers follow a fast clock only; a frozen or slow one leaves them real.
    EXPECT_DOUBLE_EQ(fast.timerRate, 3600);
    EXPECT_DOUBLE_EQ(frozen.timerRate, 1);
    EXPECT_DOUBLE_EQ(RunProbe("2024-01-01 12:00:00@0.5").timerRate, 1);
}

TEST(ClockTest, AClockFixedInProcessLeavesTheTimersReal) {
    timekeeping::ClockGuard guard(kNoonNewYear2024, 1000.0);
    // TimerRate follows the rate read from the environment, which a guard does not change.
    EXPECT_DOUBLE_EQ(timekeeping::TimerRate(), 1);
}

TEST(ClockEnvironmentTest, AMalformedSettingIsReportedOnceAndTheSystemClockRuns) {
    std::time_t before = std::time(nullptr);
    ProbeOutput result = RunProbe("tomorrow");
    EXPECT_GE(result.first, before);
    EXPECT_NE(result.errors.find("NESTIVA_CLOCK=\"tomorrow\""), std::string::npos) << result.errors;
    // The report begins with the variable's name, so a search from index 1 skips that one and
    // finds only a repeat. The probe asks the clock several times, which would show one.
    EXPECT_EQ(result.errors.find("NESTIVA_CLOCK", 1), std::string::npos) << "reported once";
}

TEST(ClockEnvironmentTest, AProcessWithoutTzRunsInTheSystemZoneSetOnce) {
    // The probe sees a TZ although env removed it, because loading the clock library sets it
    // before main.
    ProbeOutput unset = RunProbe("2024-01-01 12:00:00@0", "env -u TZ");
    EXPECT_EQ(unset.zone, timekeeping::ZoneOfLocaltime("/etc/localtime"));
    EXPECT_NE(unset.zone, "");
    ProbeOutput given = RunProbe("2024-01-01 12:00:00@0", "TZ=Asia/Shanghai");
    EXPECT_EQ(given.zone, "Asia/Shanghai") << "a TZ already set is kept";
    EXPECT_DOUBLE_EQ(given.date, 45292.5);
}

TEST(ClockZoneTest, TheZoneFileGivesItsNameOrItsPath) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("nestiva-zone-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path zoneFile = "/usr/share/zoneinfo/Asia/Shanghai";
    ASSERT_TRUE(fs::exists(zoneFile)) << "tzdata is installed on every cafe PC";
    fs::create_symlink(zoneFile, folder / "linked");
    fs::copy_file(zoneFile, folder / "copied");
    fs::create_symlink(folder / "copied", folder / "linked-elsewhere");
    struct Case {
        fs::path localtime;
        std::string zone;
    };
    // A link into the zone folder gives the zone's name. A link elsewhere is resolved to its
    // target, hence canonical, while a plain file keeps its path as given.
    const Case cases[] = {
        {folder / "linked", "Asia/Shanghai"},
        {folder / "copied", ":" + (folder / "copied").string()},
        {folder / "linked-elsewhere", ":" + fs::canonical(folder / "copied").string()},
        {folder / "missing", "UTC0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timekeeping::ZoneOfLocaltime(c.localtime.string()), c.zone) << c.localtime;
    fs::remove_all(folder);
}

}  // namespace
