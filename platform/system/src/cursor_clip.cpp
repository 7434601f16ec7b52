#include "system/cursor_clip.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <mutex>
#include <vector>

namespace {

std::mutex clipMutex;
Display* clipDisplay = nullptr;  // (2)
std::vector<PointerBarrier> barriers;

void RemoveBarriers() {
    for (PointerBarrier barrier : barriers) XFixesDestroyPointerBarrier(clipDisplay, barrier);
    barriers.clear();
    if (clipDisplay != nullptr) {
        XCloseDisplay(clipDisplay);
        clipDisplay = nullptr;
    }
}

}  // namespace

BOOL ClipCursor(const RECT* rect) {
    std::lock_guard lock(clipMutex);
    RemoveBarriers();
    if (rect == nullptr) return TRUE;
    clipDisplay = XOpenDisplay(nullptr);
    if (clipDisplay == nullptr) return FALSE;
    int event = 0, error = 0, major = 5, minor = 0;
    if (!XFixesQueryExtension(clipDisplay, &event, &error) ||
        !XFixesQueryVersion(clipDisplay, &major, &minor) || major < 5) {
        RemoveBarriers();
        return FALSE;
    }
    const Window root = DefaultRootWindow(clipDisplay);
    const int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    // (1)
    XWarpPointer(clipDisplay, None, root, 0, 0, 0, 0, (left + right) / 2, (top + bottom) / 2);
    // Each edge lets the pointer move only inwards.
    barriers.push_back(XFixesCreatePointerBarrier(clipDisplay, root, left, top, left, bottom,
                                                  BarrierPositiveX, 0, nullptr));
    barriers.push_back(XFixesCreatePointerBarrier(clipDisplay, root, right, top, right, bottom,
                                                  BarrierNegativeX, 0, nullptr));
    barriers.push_back(XFixesCreatePointerBarrier(clipDisplay, root, left, top, right, top,
                                                  BarrierPositiveY, 0, nullptr));
    barriers.push_back(XFixesCreatePointerBarrier(clipDisplay, root, left, bottom, right, bottom,
                                                  BarrierNegativeY, 0, nullptr));
    XSync(clipDisplay, False);
    return TRUE;
}
