// A test fixture with one QCoreApplication for the process and a bounded wait on its loop.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

class EventLoopFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "nestiva-test";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    // Dispatches events until the condition holds; false when it still fails after the limit,
    // which only guards against a hang.
    static bool RunUntil(const std::function<bool()>& condition, int limitMs = 15000) {
        QDeadlineTimer deadline(limitMs);
        while (!condition()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            20);
        }
        return true;
    }

    // Lets pending notifications run for a while, for checks that something did not happen.
    static void Drain(int ms = 100) {
        // At least one round, even when the thread was held up past the whole while.
        QDeadlineTimer deadline(ms);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            10);
        } while (!deadline.hasExpired());
    }
};
