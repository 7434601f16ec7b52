// What the tests of the net pub, the user table and the accounts stand on: a program folder
// with the four databases and the modules of every layer registered, the server's four
// connections, a clock fixed at Monday 2024/1/8 10:00:00, a sink that records every user event,
// and a current duty.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "CountedDouble.h"
#include "DbObjectTest.h"
#include "MoneyUnits.h"
#include "ProgramFolderTest.h"
#include "Sappeta.h"
#include "SappetaBases.h"
#include "clock/clock.h"
#include "com/bstr.h"
#include "com/ptr.h"

// The local calendar second of a moment of the test day (2024/1/8, a Monday).
std::time_t TestDaySecond(int hour, int minute = 0, int second = 0);
// The OLE date of the same moment.
DATE TestDayDate(int hour, int minute = 0, int second = 0);
using testing_support::Yuan;

// Every event as "Member(arg, arg)", in the order the sinks were called.
class EventRecorder final : public CountedDouble<EventRecorder, IUserEvent> {
public:
    HRESULT STDMETHODCALLTYPE UseMode(BSTR MachineID, SHORT UseMode) override;
    HRESULT STDMETHODCALLTYPE LockMachine(BSTR MachineID) override;
    HRESULT STDMETHODCALLTYPE UpdateAdvPayment(BSTR UserID) override;
    HRESULT STDMETHODCALLTYPE UpdateMachineOfUser(BSTR UserID, BSTR MachineID) override;
    HRESULT STDMETHODCALLTYPE UpdateUserOfMachine(BSTR MachineID, BSTR UserID) override;
    HRESULT STDMETHODCALLTYPE DeleteUser(BSTR UserID) override;
    HRESULT STDMETHODCALLTYPE UpdateUseMode(BSTR UserID, SHORT UseMode) override;
    HRESULT STDMETHODCALLTYPE UpdateRegisterInfo(BSTR UserID, SHORT Status) override;
    HRESULT STDMETHODCALLTYPE ToRegister(BSTR MachineID) override;

    std::vector<std::string> events;

private:
    void Note(const std::string& event) { events.push_back(event); }
};

// The duty a settlement is booked under.
class DutyDouble final : public Ibus_CurDutyC_Stub<CountedDouble<DutyDouble, Ibus_CurDutyC>> {
public:
    HRESULT STDMETHODCALLTYPE get_DutyID(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_DutyDate(DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PubTitle(BSTR* pVal) override;

    static constexpr LONG kDutyID = 1704672000;  // 2024/1/8 08:00:00
};

// Connects a recorder to an account for the life of the object, as the server does around a
// call.
class Listening {
public:
    explicit Listening(Ibus_UserC* user);
    ~Listening();
    const std::vector<std::string>& Events() const { return recorder_->events; }

private:
    com::ComPtr<IConnectionPoint> point_;
    com::ComPtr<EventRecorder> recorder_;
    DWORD cookie_ = 0;
};

class UsersTest : public testing_support::ProgramFolderTest {
protected:
    UsersTest();

    com::ComPtr<Ibus_UsersC> Users() const { return users_; }
    // Opens a normal account through the table and gives it.
    com::ComPtr<Ibus_UserC> OpenNormal(const char* userID, SHORT useMode = 2,
                                       double advPayment = 10.0, SHORT timerWord = 0);
    com::ComPtr<Ibus_UserC> User(const char* userID) const;
    // A client PC as the machine table hands it out.
    com::ComPtr<IDispatch> Machine(const char* machineID, SHORT machineType,
                                   const char* ipAddr = "192.168.0.9");
    SHORT Logon(Ibus_UserC* user, IDispatch* oldMachine, IDispatch* machine, const char* pswd);

    std::vector<dbtest::Row> Select(database::DatabaseKind kind, const std::string& statement);
    void Run(database::DatabaseKind kind, const std::string& statement);
    _Connection* Connection(database::DatabaseKind kind) const;

    timekeeping::ClockGuard clock_{TestDaySecond(10)};
    com::ComPtr<_Connection> control_, business_, commodity_, member_;
    com::ComPtr<IDispatch> netPub_;
    com::ComPtr<Ibus_UsersC> users_;
    com::ComPtr<DutyDouble> duty_;
};
