// The clock is the system clock plus an offset, or, once fixed, `start` plus the real time passed
// since fixing times `rate` plus the offset. Real time passed is read from the monotonic clock so
// that a fixed clock never jumps when the host's clock is set.
#include "clock/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace timekeeping {

namespace {

using Nanoseconds = long double;

struct State {
    bool fixed = false;
    Nanoseconds start = 0;  // calendar nanoseconds when fixed
    double rate = 0.0;
    std::chrono::steady_clock::time_point origin;
    Nanoseconds offset = 0;
};

std::mutex stateMutex;
State state;
std::once_flag environmentRead;
// The rate NESTIVA_CLOCK gave the process; the window timers follow it.
double environmentRate = 1.0;

Nanoseconds SystemNanoseconds() {
    std::timespec now;
    std::timespec_get(&now, TIME_UTC);
    return static_cast<Nanoseconds>(now.tv_sec) * 1e9L + now.tv_nsec;
}

void Fix(std::time_t start, double rate) {
    state.fixed = true;
    state.start = static_cast<Nanoseconds>(start) * 1e9L;
    state.rate = rate;
    state.origin = std::chrono::steady_clock::now();
    state.offset = 0;
}

// Processes started by tests get their clock from the environment, once, before any other use.
void ReadEnvironment() {
    std::call_once(environmentRead, [] {
        const char* text = std::getenv("NESTIVA_CLOCK");
        if (!text || !*text) return;
        std::optional<ClockSetting> setting = ParseClockSetting(text);
        if (!setting) {
            std::fprintf(stderr,
                         "NESTIVA_CLOCK=\"%s\" is not \"YYYY-MM-DD HH:MM:SS[@RATE]\"; "
                         "using the system clock\n",
                         text);
            return;
        }
        std::lock_guard<std::mutex> lock(stateMutex);
        Fix(setting->start, setting->rate);
        environmentRate = setting->rate;
    });
}

Nanoseconds NowNanoseconds() {
    ReadEnvironment();
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!state.fixed) return SystemNanoseconds() + state.offset;
    auto passed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - state.origin)
                      .count();
    return state.start + static_cast<Nanoseconds>(passed) * state.rate + state.offset;
}

// Days from 1970-01-01 to a proleptic Gregorian date, counted in 400-year eras from 1 March.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

bool IsDigits(const std::string& text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

int Number(const std::string& text, std::size_t from, std::size_t count) {
    return std::atoi(text.substr(from, count).c_str());
}

// At load: before main in the programs, which all link this library, while the process has one
// thread (setenv must not race a getenv in another thread).
[[maybe_unused]] const bool zoneSettled = (SettleTimeZone(), true);

}  // namespace

std::string ZoneOfLocaltime(const std::string& localtime) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file(localtime);
    if (!fs::is_regular_file(file, error)) return "UTC0";
    if (fs::is_symlink(file, error)) {
        const fs::path target = fs::canonical(file, error);
        const std::string text = target.string();
        const std::size_t at = text.find("/zoneinfo/");
        if (!error && at != std::string::npos) {
            const std::string name = text.substr(at + 10);
            // The name must lead the C library to this same file.
            if (fs::equivalent(fs::path("/usr/share/zoneinfo") / name, target, error) && !error)
                return name;
        }
        if (!error) return ":" + text;
    }
    return ":" + fs::absolute(file, error).string();
}

void SettleTimeZone() {
    if (std::getenv("TZ")) return;
    ::setenv("TZ", ZoneOfLocaltime("/etc/localtime").c_str(), 0);
    ::tzset();
}

std::timespec NowSpec() {
    Nanoseconds now = NowNanoseconds();
    long double seconds = std::floor(now / 1e9L);
    std::timespec moment;
    moment.tv_sec = static_cast<std::time_t>(seconds);
    moment.tv_nsec = static_cast<long>(now - seconds * 1e9L);
    if (moment.tv_nsec >= 1000000000L) moment.tv_nsec = 999999999L;
    return moment;
}

std::time_t Now() { return NowSpec().tv_sec; }

DATE OleDateFromLocal(const std::tm& local) {
    long long days = DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) -
                     DaysFromCivil(1899, 12, 30);
    int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return static_cast<double>(days) + seconds / 86400.0;
}

DATE NowDate() {
    std::time_t now = Now();
    std::tm local{};
    localtime_r(&now, &local);
    return OleDateFromLocal(local);
}

double TimerRate() {
    ReadEnvironment();
    return environmentRate > 1.0 ? environmentRate : 1.0;
}

void FixClock(std::time_t start, double rate) {
    ReadEnvironment();
    std::lock_guard<std::mutex> lock(stateMutex);
    Fix(start, rate);
}

void AdvanceClock(double seconds) {
    ReadEnvironment();
    std::lock_guard<std::mutex> lock(stateMutex);
    state.offset += static_cast<Nanoseconds>(seconds) * 1e9L;
}

void ResetClock() {
    ReadEnvironment();
    std::lock_guard<std::mutex> lock(stateMutex);
    state = State{};
}

std::optional<ClockSetting> ParseClockSetting(const std::string& text) {
    // 0123456789012345678
    // YYYY-MM-DD HH:MM:SS
    if (text.size() < 19 || !IsDigits(text, 0, 4) || text[4] != '-' || !IsDigits(text, 5, 2) ||
        text[7] != '-' || !IsDigits(text, 8, 2) || text[10] != ' ' || !IsDigits(text, 11, 2) ||
        text[13] != ':' || !IsDigits(text, 14, 2) || text[16] != ':' || !IsDigits(text, 17, 2))
        return std::nullopt;
    std::tm local{};
    local.tm_year = Number(text, 0, 4) - 1900;
    local.tm_mon = Number(text, 5, 2) - 1;
    local.tm_mday = Number(text, 8, 2);
    local.tm_hour = Number(text, 11, 2);
    local.tm_min = Number(text, 14, 2);
    local.tm_sec = Number(text, 17, 2);
    local.tm_isdst = -1;
    std::tm asked = local;
    double rate = 1.0;
    if (text.size() > 19) {
        if (text[19] != '@' || text.size() == 20) return std::nullopt;
        std::string rateText = text.substr(20);
        char* end = nullptr;
        rate = std::strtod(rateText.c_str(), &end);
        if (*end != '\0' || !std::isfinite(rate) || rate < 0 || rateText.front() == ' ')
            return std::nullopt;
    }
    std::time_t start = std::mktime(&local);
    // mktime normalises 31 February into March; a date that moved was not a date.
    if (start == static_cast<std::time_t>(-1) || local.tm_year != asked.tm_year ||
        local.tm_mon != asked.tm_mon || local.tm_mday != asked.tm_mday ||
        local.tm_hour != asked.tm_hour || local.tm_min != asked.tm_min ||
        local.tm_sec != asked.tm_sec)
        return std::nullopt;
    return ClockSetting{start, rate};
}

struct ClockGuard::Saved {
    State state;
};

ClockGuard::ClockGuard(std::time_t start, double rate) : saved_(std::make_unique<Saved>()) {
    ReadEnvironment();
    std::lock_guard<std::mutex> lock(stateMutex);
    saved_->state = state;
    Fix(start, rate);
}

ClockGuard::~ClockGuard() {
    std::lock_guard<std::mutex> lock(stateMutex);
    state = saved_->state;
}

}  // namespace timekeeping
