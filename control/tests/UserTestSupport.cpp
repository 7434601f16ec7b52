#include "UserTestSupport.h"

#include <cmath>

#include "com/activation.h"
#include "com/variant.h"

namespace {

std::string Text(BSTR text) { return com::Utf8FromBstr(text); }

}  // namespace

// The test day's local time, daylight saving off as in the cafe's zone.
std::tm TestDay(int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 8;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = 0;
    return local;
}

std::time_t TestDaySecond(int hour, int minute, int second) {
    std::tm local = TestDay(hour, minute, second);
    return std::mktime(&local);
}

DATE TestDayDate(int hour, int minute, int second) {
    return timekeeping::OleDateFromLocal(TestDay(hour, minute, second));
}

HRESULT EventRecorder::UseMode(BSTR MachineID, SHORT UseMode) {
    Note("UseMode(" + Text(MachineID) + ", " + std::to_string(UseMode) + ")");
    return S_OK;
}
HRESULT EventRecorder::LockMachine(BSTR MachineID) {
    Note("LockMachine(" + Text(MachineID) + ")");
    return S_OK;
}
HRESULT EventRecorder::UpdateAdvPayment(BSTR UserID) {
    Note("UpdateAdvPayment(" + Text(UserID) + ")");
    return S_OK;
}
HRESULT EventRecorder::UpdateMachineOfUser(BSTR UserID, BSTR MachineID) {
    Note("UpdateMachineOfUser(" + Text(UserID) + ", " + Text(MachineID) + ")");
    return S_OK;
}
HRESULT EventRecorder::UpdateUserOfMachine(BSTR MachineID, BSTR UserID) {
    Note("UpdateUserOfMachine(" + Text(MachineID) + ", " + Text(UserID) + ")");
    return S_OK;
}
HRESULT EventRecorder::DeleteUser(BSTR UserID) {
    Note("DeleteUser(" + Text(UserID) + ")");
    return S_OK;
}
HRESULT EventRecorder::UpdateUseMode(BSTR UserID, SHORT UseMode) {
    Note("UpdateUseMode(" + Text(UserID) + ", " + std::to_string(UseMode) + ")");
    return S_OK;
}
HRESULT EventRecorder::UpdateRegisterInfo(BSTR UserID, SHORT Status) {
    Note("UpdateRegisterInfo(" + Text(UserID) + ", " + std::to_string(Status) + ")");
    return S_OK;
}
HRESULT EventRecorder::ToRegister(BSTR MachineID) {
    Note("ToRegister(" + Text(MachineID) + ")");
    return S_OK;
}

HRESULT DutyDouble::get_DutyID(LONG* pVal) {
    *pVal = kDutyID;
    return S_OK;
}
HRESULT DutyDouble::get_DutyDate(DATE* pVal) {
    *pVal = TestDayDate(0);
    return S_OK;
}
HRESULT DutyDouble::get_PubTitle(BSTR* pVal) {
    *pVal = com::BstrFromUtf8("Nestiva One");
    return S_OK;
}

Listening::Listening(Ibus_UserC* user) : recorder_(new EventRecorder()) {
    com::ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(com::ComPtr<Ibus_UserC>(user).As(container), S_OK);
    if (!container) return;
    EXPECT_EQ(container->FindConnectionPoint(IID_IUserEvent, point_.Out()), S_OK);
    if (point_) {
        EXPECT_EQ(point_->Advise(recorder_.get(), &cookie_), S_OK);
    }
}

Listening::~Listening() {
    if (point_ && cookie_) point_->Unadvise(cookie_);
}

UsersTest::UsersTest() : duty_(new DutyDouble()) {
    for (const char* module :
         {"Tessaly.so", "Ravelline.so", "Wharfel.so", "Yarrick.so", "Feldspin.so", "Sappeta.so"})
        folder_.Register(module);
    using database::DatabaseKind;
    for (DatabaseKind kind : {DatabaseKind::Control, DatabaseKind::Business,
                              DatabaseKind::Commodity, DatabaseKind::Member})
        folder_.CreateDatabase(kind);
    control_ = folder_.Open(DatabaseKind::Control);
    business_ = folder_.Open(DatabaseKind::Business);
    commodity_ = folder_.Open(DatabaseKind::Commodity);
    member_ = folder_.Open(DatabaseKind::Member);

    com::ComPtr<Ibus_NetPubC> netPub;
    EXPECT_EQ(com::CreateInstance(CLSID_bus_NetPubC, netPub), S_OK);
    if (!netPub) return;
    netPub_ = com::ComPtr<IDispatch>(netPub.get());
    com::Variant users;
    EXPECT_EQ(netPub->get_Users(users.Out()), S_OK);
    if (users.vt == VT_DISPATCH && users.pdispVal)
        com::ComPtr<IDispatch>(users.pdispVal).As(users_);
}

com::ComPtr<Ibus_UserC> UsersTest::OpenNormal(const char* userID, SHORT useMode, double advPayment,
                                              SHORT timerWord) {
    EXPECT_EQ(users_->AddNormalUser(com::Bstr(userID), com::Bstr("普通用户"), TestDayDate(9), 0,
                                    timerWord, Yuan(advPayment), useMode, control_.get()),
              S_OK);
    return User(userID);
}

com::ComPtr<Ibus_UserC> UsersTest::User(const char* userID) const {
    com::Variant found;
    EXPECT_EQ(users_->GetByUserID(com::Bstr(userID), found.Out()), S_OK);
    com::ComPtr<Ibus_UserC> user;
    if (found.vt == VT_DISPATCH && found.pdispVal) com::ComPtr<IDispatch>(found.pdispVal).As(user);
    return user;
}

com::ComPtr<IDispatch> UsersTest::Machine(const char* machineID, SHORT machineType,
                                          const char* ipAddr) {
    com::ComPtr<Ibus_MachineC> machine;
    EXPECT_EQ(com::CreateInstance(CLSID_bus_MachineC, machine), S_OK);
    if (!machine) return nullptr;
    machine->put_MachineID(com::Bstr(machineID));
    machine->put_MachineType(machineType);
    machine->put_IPAddr(com::Bstr(ipAddr));
    return com::ComPtr<IDispatch>(machine.get());
}

SHORT UsersTest::Logon(Ibus_UserC* user, IDispatch* oldMachine, IDispatch* machine,
                       const char* pswd) {
    SHORT result = 0;
    EXPECT_EQ(user->Logon(oldMachine, machine, com::Bstr(pswd), control_.get(), &result), S_OK);
    return result;
}

_Connection* UsersTest::Connection(database::DatabaseKind kind) const {
    switch (kind) {
        case database::DatabaseKind::Control:
            return control_.get();
        case database::DatabaseKind::Business:
            return business_.get();
        case database::DatabaseKind::Commodity:
            return commodity_.get();
        default:
            return member_.get();
    }
}

std::vector<dbtest::Row> UsersTest::Select(database::DatabaseKind kind,
                                           const std::string& statement) {
    com::ComPtr<_Recordset> rows;
    EXPECT_EQ(Connection(kind)->Execute(com::Bstr(statement), nullptr, 1, rows.Out()), S_OK)
        << statement;
    return dbtest::ReadRows(rows.get());
}

void UsersTest::Run(database::DatabaseKind kind, const std::string& statement) {
    com::ComPtr<_Recordset> rows;
    EXPECT_EQ(Connection(kind)->Execute(com::Bstr(statement), nullptr, 1, rows.Out()), S_OK)
        << statement;
}
