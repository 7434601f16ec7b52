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
