// Test support: waiting for a condition instead of sleeping a fixed time.
#pragma once

#include <chrono>
#include <thread>

namespace base_testing {

// Checks the condition every `every` until it holds (true) or `limit` has passed (false); it is
// checked once more at the end, so a zero limit is a plain check.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10),
               std::chrono::microseconds every = std::chrono::milliseconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(every);
    }
}

}  // namespace base_testing
