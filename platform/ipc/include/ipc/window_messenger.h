// Sending to the windows of other programs. A window that is gone, or a program that ends
// before it answers, is a clean failure: no value, false or 0, never a hang or a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ipc/window_message.h"

namespace ipc {

// Null or empty names match any window. Titles and classes compare exactly. 0 when none.
WindowHandle FindWindow(const char* className, const char* title,
                        const std::string& runtimeFolder = {});
bool IsWindow(WindowHandle window, const std::string& runtimeFolder = {});

// Waits for the receiver's handler, however long it runs (it may show a dialog).
std::optional<std::intptr_t> SendWindowMessage(WindowHandle window, unsigned message,
                                               std::uintptr_t wParam, std::intptr_t lParam,
                                               const std::string& runtimeFolder = {});
std::optional<std::intptr_t> SendCopyData(WindowHandle window, WindowHandle sender,
                                          std::uintptr_t dwData, const void* data, std::size_t size,
                                          const std::string& runtimeFolder = {});
// True once the message is queued for the window; it is handled later on its event loop.
bool PostWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, const std::string& runtimeFolder = {});

// The registry value MainWnd of HKEY_LOCAL_MACHINE\Software\Quillmoor\nestiva, where the card
// programs look for the desk's main window; 0 means none.
long PublishMainWindow(WindowHandle window);
WindowHandle PublishedMainWindow();

}  // namespace ipc
