// A loaded server context on its own program folder for the desk dialogs: a price file (normal
// users 3.00 an hour, at least 1.00, rounded to the fen), the clock fixed at 2026-03-14
// 09:30:00, and desk services that record what the dialogs ask of the frame, the client PCs
// and the voice. Every receiver of user events they hand out is counted while it is connected.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "CServerContext.h"
#include "DeskServices.h"
#include "MoneyUnits.h"
#include "base_testing/local_time.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "ui_testing/ui_test.h"

using base_testing::LocalTime;
using testing_support::Yuan;

class RecordingDeskServices : public DeskServices {
public:
    void AddUser(const Ibus_UserCPtr& user) override;
    void RefreshUser(const std::string& userID) override { refreshed.push_back(userID); }
    com::ComPtr<IUnknown> MakeUserEventSink() override;
    void ToRegister(const std::string& machineID) override { toRegister.push_back(machineID); }
    void SendRegisterInfoToGASoft(const std::string& machineID) override {
        reported.push_back(machineID);
    }
    CY CalcMemberCharge(std::int32_t, const std::string&, CY charge) override { return charge; }
    void AddDotAfterConsumption(const std::string& memberID, CY amount) override {
        dots.emplace_back(memberID, amount.int64);
    }
    void SpeakAmount(std::int32_t cents) override { spoken.push_back(cents); }

    // The receivers handed out that a user object still holds.
    int ConnectedSinks() const;

    std::vector<std::string> added, refreshed, toRegister, reported, events;
    std::vector<std::int32_t> spoken;
    std::vector<std::pair<std::string, std::int64_t>> dots;
    std::vector<com::ComPtr<IUnknown>> sinks;
};

class DeskFixture : public ui_testing::UiTest {
protected:
    DeskFixture();
    void SetUp() override;

    DATE MinutesAgo(double minutes) const { return timekeeping::NowDate() - minutes / 1440.0; }
    Ibus_UserCPtr User(const std::string& id);
    void OpenNormal(const std::string& id, DATE begin, double cash, std::int16_t timerType = 3,
                    std::int32_t timer = 0);
    // A member record with this much stored value, and a member logged on from it.
    void AddMemberRecord(const std::string& id, const std::string& type, double money);
    void OpenMember(const std::string& id, const std::string& type, double rsv);
    // Books a goods item onto a logged-on user.
    void AddGoods(const std::string& id, const std::string& name, double price, int quantity);
    // A machine in the machine table with this user on it.
    void PlaceOnMachine(const std::string& userID, const std::string& machineID,
                        std::int16_t machineType = 0);
    // Runs SQL on a database of the folder beside the program's connections.
    void Execute(const std::string& database, const std::string& sql);
    long long Count(const std::string& database, const std::string& sql);
    std::string Query(const std::string& database, const std::string& sql);

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock;
    CServerContext context{folder.Path()};
    RecordingDeskServices services;
};
