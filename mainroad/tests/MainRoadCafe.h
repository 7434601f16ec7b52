// A whole cafe on one machine, as the end-to-end tests use it: the real Corvala started from
// its installed program folder on 127.<pid>.1, three real client agents (PCs 11, 12 and 13
// on .11-.13 of the same block), each with its own program folder, registry and real helper.
// Each machine has a screen, keyboard and mouse of its own (an Xvfb display with openbox): a
// locked PC holds the keyboard and the pointer of its display, as it must, so the desk and
// the other PCs cannot share it. Every process's clock starts from the same cafe time and
// runs `rate` times real speed. The test reaches the windows only as a person does: keys and
// clicks through XTest (xdotool), and pictures of the screens.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AgentProcess.h"
#include "base_testing/scratch_folder.h"
#include "base_testing/wait_until.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "system_testing/helper_process.h"
#include "system_testing/x_server.h"

namespace mainroad {

// The cafe's price: 6 yuan an hour (in 1/10,000 yuan), for every user type and use mode.
constexpr long long kHourlyPrice = 60000;

// scripts/try-main-road.sh: the pause after each step a person takes (NESTIVA_MAINROAD_PACE_MS).
std::chrono::milliseconds PaceMs();

// Waits for a condition, checking it every 50 ms (a screen is read whole); false when the
// limit passed first. A slower road waits longer for what the programs do meanwhile.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit) {
    return base_testing::WaitUntil(condition, limit + 4 * PaceMs(), std::chrono::milliseconds(50));
}

// One machine's screen, keyboard and mouse.
class Seat {
public:
    Seat(const std::string& folder, std::string shots, std::string name);
    ~Seat();
    bool Ok() const;
    const std::string& DisplayName() const;
    // Serves the screen, view only, on 127.0.0.1:port (x11vnc), for a person to watch.
    bool ShowOnVnc(int port);

    // The first visible window whose title matches `pattern` (a regular expression), waiting
    // at most `limit`; empty when none came.
    std::string WindowOf(const std::string& pattern, std::chrono::milliseconds limit) const;
    bool WindowShown(const std::string& pattern) const;
    // True once no window matches any more.
    bool WindowGone(const std::string& pattern, std::chrono::milliseconds limit) const;
    // Input as a person gives it: the window that takes the keys, ...
    bool Activate(const std::string& window) const;
    // ... found by its title first; its id, empty when none came.
    std::string Focus(const std::string& pattern, std::chrono::milliseconds limit) const;
    // Text and keys ("Tab ctrl+a Return") to the focused window, a click at a point of one.
    bool Type(const std::string& text) const;
    bool Keys(const std::string& keys) const;
    bool ClickIn(const std::string& window, int x, int y) const;
    // The visible windows with a title: (window id, title).
    std::vector<std::pair<std::string, std::string>> Windows() const;
    // The titles of the visible windows.
    std::vector<std::string> Titles() const;
    // A picture of the screen, build/mainroad/<test>/<step>-<seat>.png; its path.
    std::string Shot(const std::string& step) const;

private:
    std::string Xdotool(const std::vector<std::string>& arguments, int* status = nullptr) const;

    std::unique_ptr<system_testing::XServer> x_;
    std::string shots_;
    std::string name_;
    pid_t viewer_ = -1;
};

// The datagrams the PCs receive on their command port, taken off the loopback interface as
// they arrive (a packet socket; root): who got which command, with the poll's fields.
class PacketRecorder {
public:
    struct Datagram {
        std::string to;
        std::uint32_t cmd = 0;
        std::int16_t state = 0;     // a poll's use mode (5: nobody on the PC)
        std::int32_t reminder = 0;  // a poll's reminder (1 time up, 2 money low)
    };
    PacketRecorder();
    ~PacketRecorder();
    bool Ok() const { return fd_ >= 0; }
    std::vector<Datagram> To(const std::string& address) const;

private:
    void Run();
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Datagram> received_;
    std::thread thread_;
};

class MainRoadCafe {
public:
    struct Pc {
        int number = 0;
        std::unique_ptr<Seat> seat;
        std::unique_ptr<ClientFolder> folder;
        std::unique_ptr<system_testing::HelperProcess> helper;
        std::unique_ptr<client_testing::AgentProcess> agent;
        pid_t process = -1;
        std::string Log() const { return folder->Take("nestout.txt"); }
    };

    // Why the cafe cannot open here (no root, no Xvfb); empty when it can.
    static std::string Unavailable();

    explicit MainRoadCafe(double rate);
    ~MainRoadCafe();

    // The cafe's time now ("2026-03-14 09:30:00" when the cafe opened, plus the time passed
    // at `rate`).
    std::time_t CafeNow() const;
    // Waits until the cafe's clock has passed `minutes` more, real time limited.
    bool LetMinutesPass(double minutes);

    process_testing::InstalledFolder& Desk() { return desk_; }
    // Starts Corvala and waits for its window; false (with the reason in the log) when it did
    // not come up.
    bool StartDesk();
    // SIGKILL, as a power cut would end it.
    void KillDesk();
    void StopDesk();
    bool DeskRunning();
    // More "NAME=value" for Corvala's environment.
    std::vector<std::string> deskEnvironment;

    // Starts the agent of PC `number` (11-13) on a screen of its own, with its helper; true
    // once it shows the lock bar.
    bool StartPc(int number);
    Pc& PcAt(int number);

    Seat& DeskSeat() { return *deskSeat_; }
    // What PC `number` was sent on its command port since the cafe opened.
    std::vector<PacketRecorder::Datagram> ReceivedBy(int number) const;
    // Pictures of every screen at a step.
    void Shots(const std::string& step) const;
    std::string ShotFolder() const { return shots_; }

private:
    // NESTIVA_CLOCK for a process started now.
    std::string ClockNow() const;
    void ConfigurePrices();

    double rate_;
    std::chrono::steady_clock::time_point opened_;
    PacketRecorder packets_;
    base_testing::ScratchFolder scratch_{"mainroad"};
    std::string shots_;
    std::unique_ptr<Seat> deskSeat_;
    process_testing::InstalledFolder desk_{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::CorvalaProcess deskProgram_;
    std::vector<std::unique_ptr<Pc>> pcs_;
};

}  // namespace mainroad
