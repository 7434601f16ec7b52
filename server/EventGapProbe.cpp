#include "EventGapProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

bool InstallEventGapProbeFromEnvironment() {
    const char* path = std::getenv("NESTIVA_EVENT_GAP_LOG");
    if (path == nullptr || *path == '\0') return false;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(1);
    struct Probe {
        std::string path;
        QElapsedTimer clock;
        qint64 last = 0, second = 0, longest = 0;
    };
    auto probe = std::make_shared<Probe>();
    probe->path = path;
    probe->clock.start();
    QObject::connect(timer, &QTimer::timeout, [probe] {
        const qint64 now = probe->clock.nsecsElapsed() / 1000;
        probe->longest = std::max(probe->longest, now - probe->last);
        probe->last = now;
        if (now - probe->second < 1000000) return;
        std::ofstream(probe->path, std::ios::app) << probe->longest << '\n';
        probe->second = now;
        probe->longest = 0;
    });
    timer->start();
    return true;
}
