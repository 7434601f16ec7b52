// The system keys and the top-level windows under a real X server with openbox.
// GoogleTest first: the X headers define None and Bool as macros.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "system/cursor_clip.h"
#include "system/desktop_hook.h"
#include "system/top_level_windows.h"
#include "system_testing/helper_process.h"
#include "system_testing/x_server.h"

using system_testing::XServer;

namespace {

LRESULT SwallowSystemKeys(int code, WPARAM wParam, LPARAM lParam) {
    return code == HC_ACTION ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

// A customer's program: a managed, focused window that notes every key it receives.
class TestClient {
public:
    // withPid false: no _NET_WM_PID, so only the X resource extension knows the owner.
    explicit TestClient(const char* title, bool withPid = true) : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        window_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
        XStoreName(display_, window_, title);
        long pid = ::getpid();
        if (withPid)
            XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False),
                            XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&pid), 1);
        Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display_, window_, &deleteWindow, 1);
        XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        XEvent event;
        do XNextEvent(display_, &event);
        while (event.type != MapNotify);
    }
    ~TestClient() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool Ok() const { return display_ != nullptr; }
    Window Id() const { return window_; }

    void Focus() {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

    // Whether the window manager or the agent asked the window to close within 3 s.
    bool AskedToClose() {
        Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == ClientMessage &&
                    static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                    return true;
            }
            pollfd entry{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&entry, 1, 50);
        }
        return false;
    }

    // Key presses received until the letter a arrives (or 3 s pass), as key symbols.
    std::vector<KeySym> PressesUntilA() {
        std::vector<KeySym> presses;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != KeyPress) continue;
                KeySym symbol = XLookupKeysym(&event.xkey, 0);
                if (symbol == XK_a) return presses;
                presses.push_back(symbol);
            }
            pollfd entry{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&entry, 1, 50);
        }
        presses.push_back(NoSymbol);  // a never came
        return presses;
    }

private:
    Display* display_;
    Window window_ = 0;
};

bool Pressed(const std::vector<KeySym>& presses, KeySym symbol) {
    return std::find(presses.begin(), presses.end(), symbol) != presses.end();
}

class XSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!system_testing::OnPath("xdotool") || !system_testing::OnPath("openbox"))
            GTEST_SKIP() << "xdotool and openbox are needed";
        server_ = std::make_unique<XServer>(XServer::Kind::Xvfb, folder_.Path());
        if (!server_->Ok()) GTEST_SKIP() << server_->Reason();
        ASSERT_TRUE(server_->StartOpenbox());
    }

    void Press(const std::string& keys) {
        int status = 0;
        system_testing::Run({"xdotool", "key", keys}, &status);
        ASSERT_EQ(status, 0) << keys;
    }

    system_testing::TestFolder folder_;
    std::unique_ptr<XServer> server_;
};

}  // namespace

TEST_F(XSession, SystemKeysNeverReachTheFocusedProgramWhileTheHookIsOn) {
    TestClient client("customer program");
    ASSERT_TRUE(client.Ok());
    client.Focus();

    HHOOK hook = SetWindowsHookEx(WH_KEYBOARD_LL, SwallowSystemKeys, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    struct Case {
        const char* keys;
        KeySym blocked;
    } cases[] = {
        {"Super_L", XK_Super_L},    {"Super_R", XK_Super_R},          {"alt+Escape", XK_Escape},
        {"ctrl+Escape", XK_Escape}, {"ctrl+shift+Escape", XK_Escape},
    };
    for (bool numLock : {false, true}) {
        if (numLock) Press("Num_Lock");
        for (const auto& c : cases) {
            Press(c.keys);
            Press("a");
            auto presses = client.PressesUntilA();
            EXPECT_FALSE(Pressed(presses, NoSymbol)) << "an ordinary key was held: " << c.keys;
            EXPECT_FALSE(Pressed(presses, c.blocked)) << c.keys << (numLock ? " with NumLock" : "");
        }
    }
    Press("Escape");  // Escape alone is the customer's
    Press("a");
    EXPECT_TRUE(Pressed(client.PressesUntilA(), XK_Escape));

    ASSERT_TRUE(UnhookWindowsHookEx(hook));
    for (const auto& c : cases) {
        Press(c.keys);
        Press("a");
        EXPECT_TRUE(Pressed(client.PressesUntilA(), c.blocked)) << c.keys << " after the hook";
    }
}

TEST_F(XSession, GrabsAreTakenAgainWhenAnotherProgramHeldThem) {
    TestClient client("customer program");
    ASSERT_TRUE(client.Ok());
    client.Focus();
    Display* thief = XOpenDisplay(nullptr);
    ASSERT_NE(thief, nullptr);
    XGrabKey(thief, XKeysymToKeycode(thief, XK_Super_L), AnyModifier, DefaultRootWindow(thief),
             False, GrabModeAsync, GrabModeAsync);
    XSync(thief, False);

    HHOOK hook = SetWindowsHookEx(WH_KEYBOARD_LL, SwallowSystemKeys, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    XCloseDisplay(thief);  // its grab goes with it; the hook's retake must fill the gap
    // The retake comes every few seconds: the key is tried until it is swallowed, so a slow
    // machine only makes the wait longer.
    std::vector<KeySym> presses;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Press("Super_L");
        Press("a");
        presses = client.PressesUntilA();
    } while (Pressed(presses, XK_Super_L) && std::chrono::steady_clock::now() < end);
    EXPECT_FALSE(Pressed(presses, NoSymbol));
    EXPECT_FALSE(Pressed(presses, XK_Super_L));
    UnhookWindowsHookEx(hook);
}

TEST_F(XSession, TopLevelWindowsAreListedWithTheirOwnerAndVisibility) {
    TestClient first("first");
    TestClient second("second", false);
    ASSERT_TRUE(first.Ok() && second.Ok());
    std::vector<HWND> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
        seen.clear();
        EnumWindows(
            [](HWND window, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen));
        if (seen.size() >= 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), first.Id()), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), second.Id()), seen.end());
    for (HWND window : seen) {
        EXPECT_TRUE(IsWindowVisible(window));
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        EXPECT_EQ(process, static_cast<DWORD>(::getpid()));
    }
    ASSERT_TRUE(MinimizeTopLevelWindow(first.Id()));
    bool hidden = false;
    const auto hideEnd = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!hidden && std::chrono::steady_clock::now() < hideEnd) {
        hidden = !IsWindowVisible(first.Id());
        if (!hidden) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(IsWindowVisible(second.Id()));
    EXPECT_FALSE(IsWindowVisible(0));
    EXPECT_TRUE(CloseTopLevelWindow(second.Id()));
    EXPECT_TRUE(second.AskedToClose());
    EXPECT_FALSE(CloseTopLevelWindow(0x7FFFFFF));  // no such window
}

TEST_F(XSession, TheClippedPointerStaysInItsSquare) {
    const RECT square{502, 374, 522, 394};
    ASSERT_TRUE(ClipCursor(&square));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    auto where = [display] {
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
        return std::pair{x, y};
    };
    EXPECT_EQ(where(), (std::pair{512, 384}));
    // Moved as a mouse moves, it stops at the barriers.
    int status = 0;
    system_testing::Run({"xdotool", "mousemove_relative", "--", "-300", "-200"}, &status);
    XSync(display, False);
    auto [x, y] = where();
    EXPECT_GE(x, square.left);
    EXPECT_LE(x, square.right);
    EXPECT_GE(y, square.top);
    EXPECT_LE(y, square.bottom);
    EXPECT_TRUE(ClipCursor(nullptr));
    system_testing::Run({"xdotool", "mousemove_relative", "--", "-300", "-200"}, &status);
    XSync(display, False);
    EXPECT_LT(where().first, square.left);
    XCloseDisplay(display);
}
