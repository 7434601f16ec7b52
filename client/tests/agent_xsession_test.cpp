// The real agent in an X session of the test's own (Xvfb with openbox) with the real helper:
// the customer's programs are X clients of a throwaway uid; the lock ends those started after
// the agent, and keeps the ones that were there before it, and the agent itself.
#include <signal.h>
#include <sys/wait.h>

#include <functional>
#include <mutex>
#include <sstream>

#include "AgentProcess.h"
#include "system_testing/helper_process.h"
#include "system_testing/x_server.h"

// Xlib's macros after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using client_testing::AgentProcess;
using client_testing::LoopbackAddress;
using client_testing::SimulatedServer;

constexpr uid_t kCustomer = 65534;

// Whether the window manager lists the window among its clients, waited for.
bool Managed(const std::string& display, Window window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    const Atom clients = XInternAtom(x, "_NET_CLIENT_LIST", False);
    bool listed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!listed && std::chrono::steady_clock::now() < end) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, DefaultRootWindow(x), clients, 0, 4096, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) listed = listed || windows[i] == window;
            XFree(data);
        }
        if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(x);
    return listed;
}

// A program of the customer: one mapped window with its process id, in a group of its own.
pid_t CustomerWindow(const std::string& display, const char* title) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::setpgid(0, 0);
        if (::setgid(kCustomer) != 0 || ::setuid(kCustomer) != 0) ::_exit(1);
        Display* x = XOpenDisplay(display.c_str());
        if (x == nullptr) ::_exit(2);
        const Window window =
            XCreateSimpleWindow(x, DefaultRootWindow(x), 50, 50, 200, 100, 0, 0, 0xFFFFFF);
        XStoreName(x, window, title);
        const long pid = ::getpid();
        XChangeProperty(x, window, XInternAtom(x, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        XMapWindow(x, window);
        XSync(x, False);
        (void)!::write(ready[1], &window, sizeof window);
        for (;;) {
            XEvent event;
            XNextEvent(x, &event);
        }
    }
    ::close(ready[1]);
    Window window = 0;
    const bool up = ::read(ready[0], &window, sizeof window) == sizeof window;
    ::close(ready[0]);
    if (!up) return -1;
    // The agent knows the windows the window manager lists: it must manage this one first.
    if (!Managed(display, window)) return -1;
    return child;
}

// The start-up exchange: no patch, no settings, no closing time; `registered` fills the reply
// to the registration.
void AnswerStartUp(SimulatedServer& server, std::function<void(NetPacket&)> registered) {
    server.AnswerWith(CmdGetPatch, [](NetPacket&) {});
    server.AnswerWith(CmdGetClientSetting, [](NetPacket&) {});
    server.AnswerWith(CmdGetAutoCloseTm, [](NetPacket&) {});
    server.AnswerWith(CmdRegisterClient, std::move(registered));
}

bool Alive(pid_t process) {
    int status = 0;
    return ::waitpid(process, &status, WNOHANG) == 0;
}

bool EndsWithin(pid_t process, int ms) { return AgentProcess::WaitExit(process, ms) >= 0; }

TEST(AgentXSession, TheLockEndsTheCustomersNewProgramsAndKeepsTheRest) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for the helper and a throwaway uid";
    ClientFolder folder;
    system_testing::XServer x(system_testing::XServer::Kind::Xvfb, folder.folder);
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    ASSERT_TRUE(x.StartOpenbox());
    system_testing::HelperProcess::Options options;
    options.kioskUser = std::to_string(kCustomer);
    // The agent's auto-start is recorded, never handed to this machine's systemd.
    options.sections = "[Test]\nrecord_autostart = " + folder.Path("autostart.txt") + "\n";
    std::filesystem::create_directories(folder.Path("helper"));
    system_testing::HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path("helper"), options);
    ASSERT_TRUE(helper.Start()) << helper.Log();

    SimulatedServer server;
    ASSERT_TRUE(server.Ok());
    AnswerStartUp(server, [](NetPacket& p) {
        p.SetNetInt16(0, 2);  // a customer on the internet
        p.SetText(2, 18, "A0012");
    });

    const pid_t before = CustomerWindow(x.Display(), "there before the agent");
    ASSERT_GT(before, 0);
    const std::string agentAddress = LoopbackAddress(2);
    AgentProcess agent(folder, agentAddress, server.Address());
    agent.environment = {{"QT_QPA_PLATFORM", "xcb"},
                         {"DISPLAY", x.Display()},
                         {"NESTIVA_HELPER_SOCKET", helper.Socket()}};
    const pid_t agentProcess = agent.Start();
    ASSERT_TRUE(server.WaitFor(CmdRegisterClient, 15000));
    // The agent's loop runs: it answers a ping.
    ASSERT_TRUE(server.Command(agentAddress, NetPacket(CmdPing)));
    ASSERT_TRUE(server.WaitFor(CmdPingAck, 5000));

    const pid_t after = CustomerWindow(x.Display(), "started by the customer");
    ASSERT_GT(after, 0);
    NetPacket poll(CmdPollStatus);
    poll.SetNetInt16(0, 5);  // nobody uses the PC any more
    ASSERT_TRUE(server.Command(agentAddress, poll));
    ASSERT_TRUE(agent.WaitForLog("PC locked", 10000));
    EXPECT_TRUE(EndsWithin(after, 5000));
    EXPECT_TRUE(Alive(before));
    EXPECT_EQ(AgentProcess::WaitExit(agentProcess, 0), -1);  // the agent runs on
    EXPECT_NE(helper.Log().find("ended process " + std::to_string(after)), std::string::npos)
        << helper.Log();
    ::kill(before, SIGKILL);
    ::waitpid(before, nullptr, 0);
}

// A person at the locked PC: the click reaches the bar's log-on button and the keys reach the
// fields of the log-on dialog, though both hold the keyboard and the pointer.
TEST(AgentXSession, APersonsClickAndKeysReachTheLockBarAndTheLogOnFields) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for the helper";
    if (!system_testing::OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    ClientFolder folder;
    system_testing::XServer x(system_testing::XServer::Kind::Xvfb, folder.folder);
    if (!x.Ok()) GTEST_SKIP() << x.Reason();
    ASSERT_TRUE(x.StartOpenbox());
    system_testing::HelperProcess::Options options;
    options.kioskUser = std::to_string(kCustomer);
    std::filesystem::create_directories(folder.Path("helper"));
    system_testing::HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path("helper"), options);
    ASSERT_TRUE(helper.Start()) << helper.Log();

    SimulatedServer server;
    ASSERT_TRUE(server.Ok());
    AnswerStartUp(server, [](NetPacket& p) { p.SetNetInt16(0, 5); });  // nobody on: locked
    std::mutex mutex;
    std::string number, password;
    server.Answer(CmdLogon, [&](const NetPacket& request) {
        std::lock_guard lock(mutex);
        number = request.Text(0, 17);
        password = request.Text(17, 17);
        NetPacket reply(CmdLogon);
        reply.SetNetInt16(0, 1);  // on the LAN
        return std::optional<NetPacket>(reply);
    });
    AgentProcess agent(folder, LoopbackAddress(2), server.Address());
    agent.environment = {{"QT_QPA_PLATFORM", "xcb"},
                         {"DISPLAY", x.Display()},
                         {"NESTIVA_HELPER_SOCKET", helper.Socket()}};
    const pid_t agentProcess = agent.Start();
    ASSERT_TRUE(agent.WaitForLog("PC locked", 15000));

    const auto xdotool = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        ::setenv("DISPLAY", x.Display().c_str(), 1);
        int status = 0;
        std::string out = system_testing::Run(arguments, &status);
        return status == 0 ? out : std::string();
    };
    // The visible window whose title starts with `prefix` and is `length` bytes long (xdotool's
    // own search ignores case, and the frame is "nestiva").
    const auto window = [&](const std::string& prefix, std::size_t length) {
        for (int i = 0; i < 200; ++i) {
            std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", "^Nestiva"}));
            for (std::string id; std::getline(ids, id);) {
                std::string title = xdotool({"getwindowname", id});
                if (!title.empty() && title.back() == '\n') title.pop_back();
                if (title.rfind(prefix, 0) == 0 && title.size() == length) return id;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::string();
    };
    // The bar is titled with the cafe's name, none here: it is the agent's 387 x 240 window.
    std::string bar;
    for (int i = 0; i < 200 && bar.empty(); ++i) {
        std::istringstream ids(
            xdotool({"search", "--onlyvisible", "--pid", std::to_string(agentProcess)}));
        for (std::string id; std::getline(ids, id) && bar.empty();)
            if (xdotool({"getwindowgeometry", "--shell", id}).find("WIDTH=387\nHEIGHT=240") !=
                std::string::npos)
                bar = id;
        if (bar.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(bar.empty()) << "no lock bar";
    // "登录" at (78, 182) of the bar, in screen coordinates.
    Display* display = XOpenDisplay(x.Display().c_str());
    ASSERT_NE(display, nullptr);
    int screenX = 0, screenY = 0;
    Window child = 0;
    XTranslateCoordinates(display, std::stoul(bar), DefaultRootWindow(display), 78, 182, &screenX,
                          &screenY, &child);
    XCloseDisplay(display);
    xdotool({"mousemove", "--sync", std::to_string(screenX), std::to_string(screenY), "sleep",
             "0.2", "click", "1"});
    const std::string logon = window("Nestiva ", std::string("Nestiva 用户登录").size());
    ASSERT_FALSE(logon.empty()) << "the click did not reach the log-on button";
    xdotool({"windowfocus", "--sync", logon});
    xdotool({"type", "--delay", "40", "A0012"});
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "40", "secret"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(server.WaitFor(CmdLogon, 10000)) << "the keys did not reach the dialog";
    std::lock_guard lock(mutex);
    EXPECT_EQ(number, "A0012");
    EXPECT_EQ(password, "secret");
}

}  // namespace
