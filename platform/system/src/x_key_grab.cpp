// The system keys held by passive grabs on the root window, on a connection and a thread of
// their own, so the grabbed presses are read and dropped whatever the agent's loop is doing.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "linux_backends.h"
#include "x_display.h"

namespace pcsystem {
namespace {

constexpr int kRetakeMs = 3000;

unsigned ModifierOf(Display* display, KeySym keysym) {
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return 0;
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == code) mask |= 1u << modifier;
    XFreeModifiermap(map);
    return mask;
}

struct KeyGrab {
    KeyCode key;
    unsigned modifiers;
};

// Super_L and Super_R with any modifiers; Escape with every combination that holds Alt or
// Ctrl (so Ctrl+Shift+Escape too), each also with Caps, Num and Scroll Lock.
std::vector<KeyGrab> SystemKeyGrabs(Display* display) {
    std::vector<KeyGrab> grabs;
    for (KeySym super : {XK_Super_L, XK_Super_R})
        if (KeyCode code = XKeysymToKeycode(display, super)) grabs.push_back({code, AnyModifier});
    KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    if (escape == 0) return grabs;
    unsigned locks[] = {LockMask, ModifierOf(display, XK_Num_Lock),
                        ModifierOf(display, XK_Scroll_Lock)};
    unsigned super = ModifierOf(display, XK_Super_L);
    unsigned held[] = {ShiftMask, ControlMask, Mod1Mask, super != 0 ? super : Mod4Mask};
    for (unsigned combination = 0; combination < 16; ++combination) {
        unsigned modifiers = 0;
        for (int i = 0; i < 4; ++i)
            if (combination & (1u << i)) modifiers |= held[i];
        if (!(modifiers & (ControlMask | Mod1Mask))) continue;
        for (unsigned lockSet = 0; lockSet < 8; ++lockSet) {
            unsigned withLocks = modifiers;
            for (int i = 0; i < 3; ++i)
                if (lockSet & (1u << i)) withLocks |= locks[i];
            grabs.push_back({escape, withLocks});
        }
    }
    return grabs;
}

class XKeyGrab : public KeyGrabBackend {
public:
    ~XKeyGrab() override { Release(); }

    bool Grab() override {
        if (thread_.joinable()) return true;
        auto connection = std::make_unique<XConnection>();
        if (!*connection) return false;
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        if (stop_ < 0) return false;
        Take(connection->Get());
        thread_ = std::thread([this, connection = std::move(connection)] { Run(*connection); });
        return true;
    }

    void Release() override {
        if (!thread_.joinable()) return;
        std::uint64_t one = 1;
        (void)!::write(stop_, &one, sizeof one);
        thread_.join();
        ::close(stop_);
        stop_ = -1;
    }

private:
    static void Take(Display* display) {
        Window root = DefaultRootWindow(display);
        for (const KeyGrab& grab : SystemKeyGrabs(display))
            XGrabKey(display, grab.key, grab.modifiers, root, False, GrabModeAsync, GrabModeAsync);
        XSync(display, False);
    }

    void Run(XConnection& connection) {
        Display* display = connection.Get();
        auto retake = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetakeMs);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                retake - std::chrono::steady_clock::now());
            pollfd entries[2] = {{ConnectionNumber(display), POLLIN, 0}, {stop_, POLLIN, 0}};
            int ready = ::poll(entries, 2, left.count() > 0 ? static_cast<int>(left.count()) : 0);
            if (ready > 0 && (entries[1].revents & POLLIN)) break;
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);  // a grabbed system key: dropped
            }
            if (std::chrono::steady_clock::now() >= retake) {
                Take(display);
                retake = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetakeMs);
            }
        }
        XUngrabKey(display, AnyKey, AnyModifier, DefaultRootWindow(display));
        XSync(display, False);
    }

    std::thread thread_;
    int stop_ = -1;
};

}  // namespace

std::shared_ptr<KeyGrabBackend> MakeXKeyGrab() { return std::make_shared<XKeyGrab>(); }

}  // namespace pcsystem
