// A connection to the agent's X display ($DISPLAY), closed with the object.
#pragma once

#include <X11/Xlib.h>

namespace pcsystem {

class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    Display* display_;
};

}  // namespace pcsystem
