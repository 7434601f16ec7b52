#include "x_display.h"

#include <mutex>

namespace pcsystem {
namespace {

// Grabs already taken by another client, and windows that vanish while they are looked at,
// are ordinary here; the default handler would end the agent.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XConnection::XConnection() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(IgnoreError);
    });
    display_ = XOpenDisplay(nullptr);
}

XConnection::~XConnection() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

}  // namespace pcsystem
