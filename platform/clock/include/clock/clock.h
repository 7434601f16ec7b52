// The one clock of the system. Everything that asks "what time is it" asks here, so tests can fix
// it in-process and, through NESTIVA_CLOCK, in the processes they start.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>

// Days since 30 December 1899; the fraction is the time of day.
using DATE = double;

namespace timekeeping {

std::time_t Now();        // calendar seconds
std::timespec NowSpec();  // the same instant with nanoseconds
// The local time (the process's TZ) as an OLE date, to the whole second.
DATE NowDate();

// The OLE date of a local calendar time (whole seconds); the date must be after 1899.
DATE OleDateFromLocal(const std::tm& local);

// With TZ unset, the C library reads the system's zone file again at every local-time
// conversion; loading this library therefore sets TZ once, to the zone /etc/localtime names, so
// that a cafe PC without TZ converts as fast as one with it. A TZ already set is kept.
void SettleTimeZone();
// The TZ value that stands for the zone file at `localtime`: the zone's name when it is a link
// into the zone folder, ":PATH" for another file, "UTC0" when there is none (as the C library
// then uses UTC).
std::string ZoneOfLocaltime(const std::string& localtime);

// The rate a test gave this process through NESTIVA_CLOCK when above 1, else 1: a program's
// window timers divide their periods by it, so a fast clock also brings the minute's charge,
// the reminders and the passes that often (a test seam; FixClock in-process leaves it alone).
double TimerRate();

// From `start`, the clock runs `rate` times real speed (0 holds it still).
void FixClock(std::time_t start, double rate = 0.0);
// Moves the clock, fixed or not, by `seconds`.
void AdvanceClock(double seconds);
// Back to the system clock.
void ResetClock();

struct ClockSetting {
    std::time_t start;
    double rate;
};
// "YYYY-MM-DD HH:MM:SS" local time, optionally "@RATE" (default 1); nothing when malformed.
std::optional<ClockSetting> ParseClockSetting(const std::string& text);

// Fixes the clock for the life of a test, then puts back what was there before.
class ClockGuard {
public:
    explicit ClockGuard(std::time_t start, double rate = 0.0);
    ~ClockGuard();
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace timekeeping
