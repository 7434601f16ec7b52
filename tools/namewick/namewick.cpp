// The number goes as 12 bytes (at most 11 of GBK text, zero-filled) in a WM_COPYDATA with
// dwData 2034 to the real-name system's window, sent synchronously: the caller waits until the
// receiver has handled it.
#include "namewick/namewick.h"

#include <cstring>

#include "ipc/window_messenger.h"
#include "text/gbk.h"

namespace {

constexpr const char* kRealNameTitle = "任子行实名登记管理系统";
constexpr std::uintptr_t kCopyDataTempID = 2034;
constexpr std::size_t kTempIDSize = 12;

}  // namespace

extern "C" __attribute__((visibility("default"))) int RevTempID(const char* identityNumber) {
    char body[kTempIDSize] = {};
    if (identityNumber != nullptr) {
        // The number as the desk holds it; bytes that are not UTF-8 text go as they are.
        const auto gbk = text::TryGbkFromUtf8(identityNumber);
        const std::string bytes = gbk ? *gbk : std::string(identityNumber);
        std::memcpy(body, bytes.data(), std::min(bytes.size(), kTempIDSize - 1));
    }
    const ipc::WindowHandle window = ipc::FindWindow(nullptr, kRealNameTitle);
    if (window == 0) return 0;
    ipc::SendCopyData(window, window, kCopyDataTempID, body, sizeof body);
    return 1;
}
