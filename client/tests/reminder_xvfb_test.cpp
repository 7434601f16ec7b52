// The reminders on a real X server with openbox (an Xvfb of the test's own): they stay above a
// customer window that is raised over them.
#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <filesystem>

#include "selfservice/SelfServiceDlgs.h"
#include "ui_testing/dialog_script.h"
#include "ui_testing/ui_test.h"

// Last: Xlib defines macros that Qt's headers refuse.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window manager's stacking order, bottom first.
std::vector<Window> Stacking() {
    std::vector<Window> windows;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return windows;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False), 0, 1024, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        auto* list = reinterpret_cast<Window*>(data);
        windows.assign(list, list + count);
        XFree(data);
    }
    XCloseDisplay(display);
    return windows;
}

bool IsAbove(Window upper, Window lower) {
    const auto order = Stacking();
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

// Another client asks the window manager to raise the window, as a customer's click would.
void RaiseFromOutside(Window window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: always honoured
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XRaiseWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
}

class Reminders : public ui_testing::UiTest {};

TEST_F(Reminders, StayAboveACustomerWindowRaisedOverThem) {
    // The customer's program: a window of another X client.
    Display* customerDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(customerDisplay, nullptr);
    const Window customer = XCreateSimpleWindow(customerDisplay, DefaultRootWindow(customerDisplay),
                                                0, 0, 800, 600, 0, 0, 0xffffff);
    XStoreName(customerDisplay, customer, "customer program");
    XMapWindow(customerDisplay, customer);
    XSync(customerDisplay, False);
    for (bool timeUp : {true, false}) {
        bool stayed = false;
        driver.OnNextDialog([&](ui_testing::DialogScript& s) {
            const Window reminder = s.Dialog().Dialog()->winId();
            const Window other = customer;
            EXPECT_TRUE(s.WaitUntil([&] { return IsAbove(reminder, other); }, 15000));
            RaiseFromOutside(other);
            stayed = s.WaitUntil([&] { return IsAbove(reminder, other); }, 15000);
            s.Wait(1200);  // a tick of the reminder's timer later
            stayed = stayed && IsAbove(reminder, other);
            s.Click(IDOK);
        });
        if (timeUp)
            CTimeUpDlg().DoModal();
        else
            CBalanceLowDlg().DoModal();
        EXPECT_TRUE(stayed) << (timeUp ? "time up" : "balance low");
    }
    XDestroyWindow(customerDisplay, customer);
    XCloseDisplay(customerDisplay);
}

}  // namespace
