// The frame's event loop runs while the test awaits a condition, for at most 15 seconds.
#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>

#include "base_testing/wait_until.h"

inline bool Pump(const std::function<bool()>& condition) {
    return base_testing::WaitUntil(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return condition();
        },
        std::chrono::seconds(15), std::chrono::milliseconds(1));
}
