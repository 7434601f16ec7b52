// The network service on a real program folder: a loaded context, the client manager and the
// report receiver on this test's own loopback addresses, a fixed clock, and simulated client
// PCs. Addresses come from the process id, so parallel runs never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>

#include <cstdlib>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AutomaticCheckOut.h"
#include "CClientManager.h"
#include "CDatagramReceiver.h"
#include "CServerContext.h"
#include "ClientManagerFrame.h"
#include "TestAgent.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "event_loop_fixture.h"
#include "ui/list_ctrl.h"

// The frame as the network service sees it: every call recorded; check-outs booked as the
// refresh cycle books them; the points rule keeps a percentage of the charge.
class RecordingFrame : public ClientManagerFrame {
public:
    void SetPaneText(int pane, const std::string& text) override { panes[pane] = text; }
    void UpdateMachineOfUser(const std::string& userID, const std::string& machineID) override {
        machineOfUser.push_back(userID + ">" + machineID);
    }
    void SetTimeUp(const std::string& userID) override { timeUp.push_back(userID); }
    void SetReminded(const std::string& userID) override { reminded.push_back(userID); }
    void NewShortMsg(const unsigned char* record) override {
        messages.emplace_back(record, record + kShortMsgRecordSize);
    }
    void StartSecondPollTimer() override { ++secondPollTimers; }
    CY MemberCharge(const std::string&, std::int32_t, const std::string&, CY charge) override {
        return CY{charge.int64 * keptPercent / 100};
    }
    CheckOutResult CheckOutUser(const Ibus_UserCPtr& user, const AutoCheckOut& how) override {
        checkOuts.push_back(user.GetUserID().utf8());
        return BookAutomaticCheckOut(
            *context, *this, user, how, sink,
            [this](const std::string& id, CY raw) { points.emplace_back(id, raw.int64); });
    }

    CServerContext* context = nullptr;
    IUnknown* sink = nullptr;
    int keptPercent = 100;
    std::map<int, std::string> panes;
    std::vector<std::string> machineOfUser, timeUp, reminded, checkOuts;
    std::vector<std::vector<unsigned char>> messages;
    std::vector<std::pair<std::string, long long>> points;
    int secondPollTimers = 0;
};

struct TestMachine {
    std::string MachineID;
    int Host;  // the last part of its loopback address
    std::int16_t MachineType = 0;
    unsigned char Mac[6] = {};
};

// The server's side on a program folder of its own: the loaded context, the manager with a
// machine-view list, the receiver, and a sink standing for the frame's side of user events.
struct NetworkServer {
    // Loads the context and starts the manager and the receiver on the address.
    bool RunServer(const std::string& address);

    process_testing::InstalledFolder folder;
    std::unique_ptr<CServerContext> context;
    RecordingFrame frame;
    std::unique_ptr<CListCtrl> list;
    std::unique_ptr<CClientManager> manager;
    std::unique_ptr<CDatagramReceiver> receiver;
    com::ComPtr<IUnknown> sink;
};

// The frame's side of the user events; with lockNotice a locked machine gets the lock notice
// (and its fallback) instead of command 2 at once.
com::ComPtr<IUnknown> MakeForwardingSink(CClientManager& manager, bool lockNotice);

// The widgets of the machine view need an application object, offscreen.
void EnsureApplication();

class NetworkFixture : public EventLoopFixture, public NetworkServer {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // Writes the machine table and the layout-map hosts, then loads the context and starts
    // the manager and the receiver on the server's address (host 1).
    void Start(const std::vector<TestMachine>& machines, const std::vector<int>& diagramHosts = {});

    // The agent of a machine of the table, made at Start.
    TestAgent& Agent(const std::string& machineID) { return *agents.at(machineID); }
    std::string Server() const { return LoopbackAddress(1); }

    // Opens an ordinary account and logs it on at the machine.
    Ibus_UserCPtr LogOnNormal(const std::string& userID, const std::string& machineID,
                              std::int16_t timerType, std::int32_t timer, long long cashYuan);
    // A member on file with its balance, its account opened on stored value and logged on.
    Ibus_UserCPtr LogOnMember(const std::string& userID, const std::string& machineID,
                              std::int16_t timerType, std::int32_t timer, long long rsvCents,
                              long long balanceCents);
    // Goods sold to the account, booked in the Control database.
    void Goods(const std::string& userID, long long cents);
    // The first column of the first row of a query on a database of the folder.
    long long Query(const std::string& database, const std::string& sql) const;
    Ibus_UserCPtr User(const std::string& userID);
    Ibus_MachineCPtr Machine(const std::string& machineID);
    // Runs the event loop until the receiver has taken what was sent.
    void Settle() { Drain(60); }

    timekeeping::ClockGuard clock{StartTime()};
    std::map<std::string, std::unique_ptr<TestAgent>> agents;

public:
    // Saturday 2026/3/14 09:00:00, local time.
    static std::time_t StartTime();
};
