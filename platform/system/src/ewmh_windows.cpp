// Top-level windows from the window manager's client list (EWMH).
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <cstring>

#include "linux_backends.h"
#include "x_display.h"

namespace pcsystem {
namespace {

std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
    std::vector<unsigned long> values;
    Atom property = XInternAtom(display, name, False);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 65536, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            auto* items = reinterpret_cast<unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

bool HasState(Display* display, Window window, const char* state) {
    Atom wanted = XInternAtom(display, state, False);
    for (unsigned long atom : Property(display, window, "_NET_WM_STATE", XA_ATOM))
        if (atom == wanted) return true;
    return false;
}

class EwmhWindows : public WindowBackend {
public:
    std::vector<HWND> List() override {
        std::vector<HWND> windows;
        XConnection display;
        if (!display) return windows;
        Window root = DefaultRootWindow(display.Get());
        auto list = Property(display.Get(), root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        if (list.empty()) list = Property(display.Get(), root, "_NET_CLIENT_LIST", XA_WINDOW);
        windows.assign(list.begin(), list.end());
        return windows;
    }

    bool IsVisible(HWND window) override {
        XConnection display;
        if (!display || window == 0) return false;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display.Get(), window, &attributes)) return false;
        return attributes.map_state == IsViewable &&
               !HasState(display.Get(), window, "_NET_WM_STATE_HIDDEN");
    }

    DWORD OwnerProcess(HWND window) override {
        XConnection display;
        if (!display || window == 0) return 0;
        XResClientIdSpec query{static_cast<XID>(window), XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue* values = nullptr;
        DWORD process = 0;
        if (XResQueryClientIds(display.Get(), 1, &query, &count, &values) == Success) {
            for (long i = 0; i < count && process == 0; ++i) {
                pid_t pid = XResGetClientPid(&values[i]);
                if (pid > 0) process = static_cast<DWORD>(pid);
            }
            XResClientIdsDestroy(count, values);
        }
        if (process == 0) {
            auto pid = Property(display.Get(), window, "_NET_WM_PID", XA_CARDINAL);
            if (!pid.empty()) process = static_cast<DWORD>(pid[0]);
        }
        return process;
    }

    bool Close(HWND window) override {
        XConnection display;
        if (!display || window == 0) return false;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display.Get(), window, &attributes)) return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display.Get(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display.Get(), "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display.Get(), window, False, NoEventMask, &event);
        XSync(display.Get(), False);
        return true;
    }

    bool Minimize(HWND window) override {
        XConnection display;
        if (!display || window == 0) return false;
        Status status = XIconifyWindow(display.Get(), window, DefaultScreen(display.Get()));
        XSync(display.Get(), False);
        return status != 0;
    }
};

}  // namespace

std::shared_ptr<WindowBackend> MakeEwmhWindows() { return std::make_shared<EwmhWindows>(); }

}  // namespace pcsystem
