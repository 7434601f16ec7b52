// Prints the clock twice, 200 ms of real time apart: "SECONDS DATE SECONDS".
#include <chrono>
#include <cstdio>
#include <thread>

#include "clock/clock.h"

int main() {
    std::time_t first = timekeeping::Now();
    DATE date = timekeeping::NowDate();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::printf("%lld %.6f %lld\n", static_cast<long long>(first), date,
                static_cast<long long>(timekeeping::Now()));
    return 0;
}
