// A window message as it travels between the programs of the installation.
#pragma once

#include <cstdint>
#include <string>

namespace ipc {

// A top-level window of some program: the program's id times 1024 plus a sequence number, so
// it fits the registry's 32-bit MainWnd value and two live programs never share one.
using WindowHandle = std::uint32_t;

inline constexpr unsigned kCopyDataMessage = 0x004A;  // WM_COPYDATA
inline constexpr unsigned kCloseMessage = 0x0010;     // WM_CLOSE

struct WindowMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    // WM_COPYDATA: the sender's window (also in wParam), the data code and the bytes, which are
    // valid only during the call, as on Windows.
    WindowHandle sender = 0;
    std::uintptr_t dwData = 0;
    std::string data;
};

}  // namespace ipc
