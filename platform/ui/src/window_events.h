// The Qt object that carries a window's timer ticks and posted messages.
#pragma once

#include <QEvent>
#include <QObject>

#include "ui/wnd.h"

namespace ui {

class PostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), message(message), wParam(wParam), lParam(lParam) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowEvents : public QObject {
public:
    explicit WindowEvents(CWnd* owner) : owner_(owner) {}

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    CWnd* owner_;
};

}  // namespace ui
