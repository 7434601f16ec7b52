#include "MainRoadCafe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_settings/ClientSetting.h"
#include "common_testing/Loopback.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "profile/private_profile.h"

// Xlib's macros after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using process_testing::LoopbackAddress;

namespace mainroad {

// scripts/try-main-road.sh: a pause after each step a person takes, so it can be watched.
std::chrono::milliseconds PaceMs() {
    static const long pace = [] {
        const char* text = std::getenv("NESTIVA_MAINROAD_PACE_MS");
        return text != nullptr ? std::max(0L, std::strtol(text, nullptr, 10)) : 0L;
    }();
    return std::chrono::milliseconds(pace);
}

namespace {

// 2026-03-14 09:30:00 in the cafe's zone (Asia/Shanghai).
constexpr std::time_t kOpening = 1773451800;

// The customer's programs run as a throwaway user, as on a cafe PC.
constexpr const char* kCustomer = "65534";

// Windows come and go while the tree is read: an error about one that just went is no
// failure of the test (Xlib's default handler would end the process).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Display* OpenDisplay(const std::string& name) {
    static const bool handled = (XSetErrorHandler(IgnoreXError), true);
    (void)handled;
    return XOpenDisplay(name.c_str());
}

// The viewable windows with a title, read from _NET_WM_NAME (UTF-8) or WM_NAME.
void CollectTitled(Display* x, Window window, std::vector<std::pair<Window, std::string>>& into) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return;
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(x, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count > 0) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(x, window, &name) != 0 && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    if (data != nullptr) XFree(data);
    if (!title.empty()) into.emplace_back(window, title);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &n) == 0) return;
    for (unsigned int i = 0; i < n; ++i) CollectTitled(x, children[i], into);
    if (children != nullptr) XFree(children);
}

void Pace() {
    if (PaceMs().count() > 0) std::this_thread::sleep_for(PaceMs());
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

// ---- Seat

Seat::Seat(const std::string& folder, std::string shots, std::string name)
    : x_(std::make_unique<system_testing::XServer>(system_testing::XServer::Kind::Xvfb, folder)),
      shots_(std::move(shots)),
      name_(std::move(name)) {
    if (!x_->Ok()) {
        ADD_FAILURE() << "Xvfb of " << name_ << ": " << x_->Reason();
        return;
    }
    EXPECT_TRUE(x_->StartOpenbox()) << "openbox of " << name_ << " did not start";
}

Seat::~Seat() { system_testing::Stop(viewer_); }

bool Seat::ShowOnVnc(int port) {
    if (!x_->Ok() || !system_testing::OnPath("x11vnc")) return false;
    viewer_ = system_testing::Start(
        {"x11vnc", "-display", DisplayName(), "-localhost", "-rfbport", std::to_string(port),
         "-forever", "-shared", "-nopw", "-viewonly", "-quiet"},
        shots_ + "/x11vnc-" + name_ + ".log");
    return viewer_ > 0;
}

bool Seat::Ok() const { return x_->Ok(); }

const std::string& Seat::DisplayName() const { return x_->Display(); }

std::string Seat::Xdotool(const std::vector<std::string>& arguments, int* status) const {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ::setenv("DISPLAY", DisplayName().c_str(), 1);
    return system_testing::Run(command, status);
}

std::vector<std::pair<std::string, std::string>> Seat::Windows() const {
    std::vector<std::pair<std::string, std::string>> windows;
    Display* x = OpenDisplay(DisplayName());
    if (x == nullptr) return windows;
    std::vector<std::pair<Window, std::string>> titled;
    CollectTitled(x, DefaultRootWindow(x), titled);
    XCloseDisplay(x);
    for (const auto& [window, title] : titled) windows.emplace_back(std::to_string(window), title);
    return windows;
}

std::string Seat::WindowOf(const std::string& pattern, std::chrono::milliseconds limit) const {
    const std::regex wanted(pattern);
    std::string found;
    WaitUntil(
        [&] {
            for (const auto& [window, title] : Windows())
                if (std::regex_search(title, wanted)) {
                    found = window;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

bool Seat::WindowShown(const std::string& pattern) const { return !WindowOf(pattern, 0ms).empty(); }

bool Seat::WindowGone(const std::string& pattern, std::chrono::milliseconds limit) const {
    return WaitUntil([&] { return !WindowShown(pattern); }, limit);
}

bool Seat::Activate(const std::string& window) const {
    if (window.empty()) return false;
    int status = 0;
    Xdotool({"windowactivate", "--sync", window}, &status);
    // The kiosk's window manager takes no clicks and may refuse a new window the focus: the
    // input focus is set on the window directly.
    Xdotool({"windowfocus", "--sync", window}, &status);
    return status == 0;
}

std::string Seat::Focus(const std::string& pattern, std::chrono::milliseconds limit) const {
    const std::string window = WindowOf(pattern, limit);
    if (!window.empty()) Activate(window);
    return window;
}

bool Seat::Type(const std::string& text) const {
    int status = 0;
    Xdotool({"type", "--delay", "40", text}, &status);
    Pace();
    return status == 0;
}

bool Seat::Keys(const std::string& keys) const {
    std::vector<std::string> arguments = {"key", "--delay", "60"};
    for (const std::string& key : Words(keys)) arguments.push_back(key);
    int status = 0;
    Xdotool(arguments, &status);
    Pace();
    return status == 0;
}

bool Seat::ClickIn(const std::string& window, int x, int y) const {
    Display* display = OpenDisplay(DisplayName());
    if (display == nullptr) return false;
    int rootX = 0, rootY = 0;
    Window child = 0;
    const bool translated =
        XTranslateCoordinates(display, std::stoul(window), DefaultRootWindow(display), x, y, &rootX,
                              &rootY, &child) != 0;
    XCloseDisplay(display);
    if (!translated) return false;
    int status = 0;
    Xdotool({"mousemove", "--sync", std::to_string(rootX), std::to_string(rootY), "sleep", "0.2",
             "click", "1"},
            &status);
    Pace();
    return status == 0;
}

std::vector<std::string> Seat::Titles() const {
    std::vector<std::string> titles;
    for (const auto& [window, title] : Windows()) titles.push_back(title);
    return titles;
}

std::string Seat::Shot(const std::string& step) const {
    const std::string path = shots_ + "/" + step + "-" + name_ + ".png";
    Display* x = OpenDisplay(DisplayName());
    if (x == nullptr) return {};
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, root, &attributes);
    XImage* image =
        XGetImage(x, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image != nullptr) {
        QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int row = 0; row < attributes.height; ++row)
            for (int column = 0; column < attributes.width; ++column)
                picture.setPixel(column, row,
                                 static_cast<QRgb>(XGetPixel(image, column, row) | 0xFF000000u));
        picture.save(QString::fromStdString(path));
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return path;
}

// ---- PacketRecorder

PacketRecorder::PacketRecorder() {
    fd_ = ::socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_IP));
    if (fd_ < 0) return;
    // The loopback interface carries every parallel test's traffic: the kernel keeps only the
    // unfragmented UDP datagrams to the command port, in a buffer large enough for a busy run,
    // so none of ours is dropped behind the others.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_B | BPF_ABS, 9),  // protocol
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, IPPROTO_UDP, 0, 6),
        BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 6),  // fragment offset
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, 0x1FFF, 4, 0),
        BPF_STMT(BPF_LDX | BPF_B | BPF_MSH, 0),  // header length
        BPF_STMT(BPF_LD | BPF_H | BPF_IND, 2),   // destination port
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, netport::ClientCommand, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xFFFF),
        BPF_STMT(BPF_RET | BPF_K, 0),
    };
    const sock_fprog filter{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    ::setsockopt(fd_, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter);
    const int buffer = 16 << 20;
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_ll loopback{};
    loopback.sll_family = AF_PACKET;
    loopback.sll_protocol = htons(ETH_P_IP);
    loopback.sll_ifindex = static_cast<int>(::if_nametoindex("lo"));
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    thread_ = std::thread([this] { Run(); });
}

PacketRecorder::~PacketRecorder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void PacketRecorder::Run() {
    pollfd wait{fd_, POLLIN, 0};
    while (!stop_) {
        if (::poll(&wait, 1, 50) <= 0) continue;
        unsigned char bytes[2048];
        sockaddr_ll from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(fd_, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length);
        // Loopback shows each datagram going out and coming in: the arrival counts.
        if (n < 28 || from.sll_pkttype == PACKET_OUTGOING) continue;
        const std::size_t header = static_cast<std::size_t>(bytes[0] & 0x0F) * 4;
        if (bytes[9] != IPPROTO_UDP || static_cast<std::size_t>(n) < header + 8) continue;
        const unsigned port = (bytes[header + 2] << 8) | bytes[header + 3];
        if (port != netport::ClientCommand) continue;
        const auto packet =
            NetPacket::FromBytes(bytes + header + 8, static_cast<std::size_t>(n) - header - 8);
        if (!packet) continue;
        char to[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, bytes + 16, to, sizeof to);
        Datagram datagram{to, packet->Cmd(), 0, 0};
        if (datagram.cmd == CmdPollStatus) {
            datagram.state = packet->NetInt16(0);
            datagram.reminder = packet->NetInt32(4);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(datagram);
    }
}

std::vector<PacketRecorder::Datagram> PacketRecorder::To(const std::string& address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Datagram> found;
    for (const auto& datagram : received_)
        if (datagram.to == address) found.push_back(datagram);
    return found;
}

// ---- MainRoadCafe

std::string MainRoadCafe::Unavailable() {
    if (::geteuid() != 0) return "needs root for the helpers and the customer's uid";
    for (const char* program : {"Xvfb", "openbox", "xdotool"})
        if (!system_testing::OnPath(program)) return std::string(program) + " is not installed";
    return {};
}

MainRoadCafe::MainRoadCafe(double rate)
    : rate_(rate),
      opened_(std::chrono::steady_clock::now()),
      deskProgram_(
          desk_, LoopbackAddress(1),
          {{"11", LoopbackAddress(11)}, {"12", LoopbackAddress(12)}, {"13", LoopbackAddress(13)}}) {
    const char* shots = std::getenv("NESTIVA_MAINROAD_SHOTS");
    shots_ = (shots != nullptr && *shots ? std::string(shots) : NESTIVA_BUILD_DIR "/mainroad") +
             "/" + process_testing::CurrentTestName("cafe");
    fs::remove_all(shots_);
    fs::create_directories(shots_);
    fs::create_directories(scratch_.PathOf("desk"));
    deskSeat_ = std::make_unique<Seat>(scratch_.PathOf("desk"), shots_, "desk");
    if (const char* port = std::getenv("NESTIVA_MAINROAD_VNC_PORT"); port != nullptr && *port)
        deskSeat_->ShowOnVnc(std::atoi(port));
    ConfigurePrices();
}

MainRoadCafe::~MainRoadCafe() {
    for (auto& pc : pcs_) {
        pc->agent.reset();
        pc->helper.reset();
    }
    StopDesk();
    pcs_.clear();
    deskSeat_.reset();
    if (::testing::Test::HasFailure()) scratch_.Keep();
}

std::string MainRoadCafe::ClockNow() const {
    const std::time_t now = CafeNow();
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char withRate[96];
    std::snprintf(withRate, sizeof withRate, "%s@%g", text, rate_);
    return withRate;
}

std::time_t MainRoadCafe::CafeNow() const {
    const double passed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count() * rate_;
    return kOpening + static_cast<std::time_t>(passed);
}

bool MainRoadCafe::LetMinutesPass(double minutes) {
    const std::time_t until = CafeNow() + static_cast<std::time_t>(minutes * 60);
    return WaitUntil([&] { return CafeNow() >= until; }, 240s);
}

void MainRoadCafe::ConfigurePrices() {
    // The cafe's prices: 6 yuan an hour for everyone, at least 1 yuan, to the fen.
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;
    tariff.CarryAmount = 10;
    PriceSchemeData scheme;
    scheme.SchemeName = "标准";
    scheme.UnitPrice = CY{kHourlyPrice};
    scheme.MinCharge = CY{10000};
    for (const char* type : {"普通用户", "会员"})
        for (std::int16_t mode : {1, 2}) scheme.MatchItems.push_back(PriceMatchItem{0, type, mode});
    tariff.Schemes.push_back(scheme);
    WritePriceFile(tariff, desk_.PathOf("price.cfg"));
}

bool MainRoadCafe::StartDesk() {
    // The desk has an operator: its message boxes are shown on its screen.
    auto& program = deskProgram_.Program();
    program.platform = "xcb";
    program.display = deskSeat_->DisplayName();
    program.clock = ClockNow();
    program.messageLog.clear();
    program.output = desk_.PathOf("corvala.out");
    program.environment = deskEnvironment;
    return deskProgram_.Start() && !deskSeat_->WindowOf("^Nestiva4", 60s).empty();
}

bool MainRoadCafe::DeskRunning() { return deskProgram_.Running(); }

void MainRoadCafe::KillDesk() { deskProgram_.Kill(); }

void MainRoadCafe::StopDesk() {
    if (deskProgram_.Running()) deskProgram_.Stop(5s);
}

bool MainRoadCafe::StartPc(int number) {
    auto pc = std::make_unique<Pc>();
    pc->number = number;
    pc->folder = std::make_unique<ClientFolder>();
    // The screen and the helper keep their files beside the PC's program folder, not in it
    // (its folders would be the customer's shortcut pages).
    const std::string own = scratch_.PathOf("pc" + std::to_string(number));
    fs::create_directories(own + "/helper");
    fs::create_directories(own + "/screen");
    pc->seat = std::make_unique<Seat>(own + "/screen", shots_, "pc" + std::to_string(number));
    // The watched run shows PC 11 beside the desk, on the next port.
    if (const char* port = std::getenv("NESTIVA_MAINROAD_VNC_PORT");
        port != nullptr && *port && number == 11)
        pc->seat->ShowOnVnc(std::atoi(port) + 1);
    system_testing::HelperProcess::Options options;
    options.kioskUser = kCustomer;
    // Recording mode: power, clock and auto-start go to files instead of the machine.
    options.sections = "[Test]\nrecord_power = " + own + "/helper/power" +
                       "\nrecord_clock = " + own + "/helper/clock" + "\nrecord_autostart = " + own +
                       "/helper/autostart\n";
    pc->helper = std::make_unique<system_testing::HelperProcess>(NESTIVA_HELPER_PATH,
                                                                 own + "/helper", options);
    if (!pc->helper->Start()) {
        ADD_FAILURE() << "helper of PC " << number << ": " << pc->helper->Log();
        return false;
    }
    pc->agent = std::make_unique<client_testing::AgentProcess>(*pc->folder, LoopbackAddress(number),
                                                               LoopbackAddress(1));
    pc->agent->environment = {{"QT_QPA_PLATFORM", "xcb"},
                              {"DISPLAY", pc->seat->DisplayName()},
                              {"NESTIVA_HELPER_SOCKET", pc->helper->Socket()},
                              {"NESTIVA_CLOCK", ClockNow()}};
    // The welcome page's browser refuses root with its sandbox; on a cafe PC the agent runs as
    // its service user.
    if (::geteuid() == 0) pc->agent->environment.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
    pc->process = pc->agent->Start();
    Pc& started = *pc;
    pcs_.push_back(std::move(pc));
    return !started.seat->WindowOf("^Nestiva$", 60s).empty();
}

std::vector<PacketRecorder::Datagram> MainRoadCafe::ReceivedBy(int number) const {
    return packets_.To(LoopbackAddress(number));
}

MainRoadCafe::Pc& MainRoadCafe::PcAt(int number) {
    for (auto& pc : pcs_)
        if (pc->number == number) return *pc;
    throw std::runtime_error("no PC " + std::to_string(number));
}

void MainRoadCafe::Shots(const std::string& step) const {
    deskSeat_->Shot(step);
    for (const auto& pc : pcs_) pc->seat->Shot(step);
}

}  // namespace mainroad
