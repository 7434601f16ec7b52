// Prints the clock twice, 200 ms of real time apart, and the time zone it runs in:
// "SECONDS DATE SECONDS TZ TIMER-RATE".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "clock/clock.h"

int main() {
    std::time_t first = timekeeping::Now();
    DATE date = timekeeping::NowDate();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const char* zone = std::getenv("TZ");
    std::printf("%lld %.6f %lld %s %g\n", static_cast<long long>(first), date,
                static_cast<long long>(timekeeping::Now()), zone ? zone : "(unset)",
                timekeeping::TimerRate());
    return 0;
}
