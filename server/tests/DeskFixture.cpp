/*
 * Builds the desk that a dialog test runs against and gives the test direct ways to prepare and
 * inspect it. The constructor writes the price file before SetUp loads the context, so the load
 * finds it. Users, members and machines then go through the context's own objects and connections,
 * while goods rows and free SQL use separate SQLite handles on the same database files. The
 * recording services collect the events of their sinks in one shared list and keep a reference to
 * each sink, so that connections can be counted later.
 */
#include "DeskFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

#include "HarroletPtr.h"
#include "Sappeta.h"
#include "com/bstr.h"
#include "com/dispatch.h"
#include "common_binding/Binding.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "profile/private_profile.h"

namespace {

// Records the events it receives into the services' log; counts itself while alive.
class RecordingUserEventSink final : public com::DispatchImpl<IUserEvent> {
public:
    // Holds a reference to the caller's log, not a copy, so the log must outlive any event sent to
    // this sink.
    explicit RecordingUserEventSink(std::vector<std::string>& log) : log_(log) {}

    // A successful query adds a reference that the caller has to release; an unknown interface
    // clears the out pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IUserEvent) {
            *object = static_cast<IUserEvent*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first, because references_ no longer exists once the object has
        // deleted itself.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // The handlers record just the event's name and drop the arguments: a test can check which
    // events came and in what order, not whom they concerned.
    HRESULT STDMETHODCALLTYPE UseMode(BSTR, SHORT) override { return Log("UseMode"); }
    HRESULT STDMETHODCALLTYPE LockMachine(BSTR) override { return Log("LockMachine"); }
    HRESULT STDMETHODCALLTYPE UpdateAdvPayment(BSTR) override { return Log("UpdateAdvPayment"); }
    HRESULT STDMETHODCALLTYPE UpdateMachineOfUser(BSTR, BSTR) override {
        return Log("UpdateMachineOfUser");
    }
    HRESULT STDMETHODCALLTYPE UpdateUserOfMachine(BSTR, BSTR) override {
        return Log("UpdateUserOfMachine");
    }
    HRESULT STDMETHODCALLTYPE DeleteUser(BSTR) override { return Log("DeleteUser"); }
    HRESULT STDMETHODCALLTYPE UpdateUseMode(BSTR, SHORT) override { return Log("UpdateUseMode"); }
    HRESULT STDMETHODCALLTYPE UpdateRegisterInfo(BSTR, SHORT) override {
        return Log("UpdateRegisterInfo");
    }
    HRESULT STDMETHODCALLTYPE ToRegister(BSTR) override { return Log("ToRegister"); }

    ULONG References() const { return references_; }

private:
    HRESULT Log(const char* event) {
        log_.push_back(event);
        return S_OK;
    }
    std::vector<std::string>& log_;
    // Starts at 0, so the object belongs to nobody until its first AddRef.
    ULONG references_ = 0;
};

// hourly is in CY units of 1/10,000 yuan: 30000 is 3.00 an hour, and the fixed minimum of 10000 is
// 1.00. The scheme gets one match item for each of the modes 1 and 2.
PriceSchemeData Scheme(const std::string& name, const std::string& userType, std::int64_t hourly) {
    PriceSchemeData scheme;
    scheme.SchemeName = name;
    scheme.UnitPrice = CY{hourly};
    scheme.MinCharge = CY{10000};
    for (std::int16_t mode : {1, 2}) scheme.MatchItems.push_back(PriceMatchItem{0, userType, mode});
    return scheme;
}

}  // namespace

void RecordingDeskServices::AddUser(const Ibus_UserCPtr& user) {
    // Keeps the id and not the user object, so that recording adds no reference to it.
    added.push_back(user.GetUserID().utf8());
}

com::ComPtr<IUnknown> RecordingDeskServices::MakeUserEventSink() {
    com::ComPtr<IUnknown> sink(static_cast<IUserEvent*>(new RecordingUserEventSink(events)));
    // The list's own reference keeps a sink alive after its users have let go, which lets
    // ConnectedSinks still examine it.
    sinks.push_back(sink);
    return sink;
}

// Reads each count from what Release returns. A sink held by the list alone goes from 1 to 2 and
// back to 1 and is not counted; with one more holder Release returns 2. A test that keeps the
// returned pointer therefore counts as a connection too.
int RecordingDeskServices::ConnectedSinks() const {
    int connected = 0;
    for (const auto& sink : sinks) {
        // Our reference and the one in the list: anything more is a connection.
        sink->AddRef();
        if (sink->Release() > 1) ++connected;
    }
    return connected;
}

DeskFixture::DeskFixture() : clock(LocalTime(2026, 3, 14, 9, 30)) {
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;  // to the fen
    tariff.CarryAmount = 10;
    tariff.Schemes.push_back(Scheme("普通", "普通用户", 30000));
    tariff.Schemes.push_back(Scheme("会员", "会员", 20000));
    WritePriceFile(tariff, folder.PathOf("price.cfg"));
}

// Must run before anything that uses a connection. When the assertion fails the test body is not
// run, but a derived SetUp that called this one carries on after the call.
void DeskFixture::SetUp() {
    ui::SetProgramTitle("Nestiva4 服务版");
    context.Load();
    ASSERT_EQ(context.DatabasesOpen, 1);
}

Ibus_UserCPtr DeskFixture::User(const std::string& id) {
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    return InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(id));
}

// AddNormalUser takes the timer before its type, the reverse of the parameters here. Both are
// integers, so a mix-up would compile.
void DeskFixture::OpenNormal(const std::string& id, DATE begin, double cash, std::int16_t timerType,
                             std::int32_t timer) {
    InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
        .AddNormalUser(id, context.NormalUserTypeName, begin, timer, timerType, Yuan(cash), 2,
                       context.ConnControl.get());
}

void DeskFixture::AddMemberRecord(const std::string& id, const std::string& type, double money) {
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add(id, type, "顾客", "11", "110101199001011234", "", "中国", "", "pw",
             timekeeping::NowDate() - 10, Yuan(money), context.ServerSetting.PubTitle, "",
             context.ConnMember.get());
}

// The member's record always gets 50 yuan, while rsv goes to the logged-on user alone, so the two
// can differ. The session began 30 minutes before the fixed clock, at 09:00.
void DeskFixture::OpenMember(const std::string& id, const std::string& type, double rsv) {
    AddMemberRecord(id, type, 50);
    InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
        .AddMemberUser(id, type, MinutesAgo(30), 0, 3, Yuan(0), Yuan(rsv), 2, context.CurDuty.get(),
                       context.ConnControl.get(), context.ConnMember.get());
}

void DeskFixture::AddGoods(const std::string& id, const std::string& name, double price,
                           int quantity) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.PathOf("Database/Control.mdb").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves the statement null; the step below then returns something other than
    // SQLITE_DONE and the check there reports it.
    sqlite3_prepare_v2(db,
                       "INSERT INTO CurTab_Commodity (UserID, CommodityName, UnitPrice, Quantity, "
                       "IsChangeStock) VALUES (?, ?, ?, ?, 0)",
                       -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 3, Yuan(price).int64);
    sqlite3_bind_int(statement, 4, quantity);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Writes machine number 0 and sets the count to 1, so a second call replaces the first machine.
// Init comes last because it is handed both the cfg and the users, which must be ready by then.
void DeskFixture::PlaceOnMachine(const std::string& userID, const std::string& machineID,
                                 std::int16_t machineType) {
    // Layout: the machine id from byte 0, cut to 16 bytes; the address from byte 17; the type at
    // 34 and 35, low byte first, so 0x0102 is stored as 02 01. The rest stays zero.
    unsigned char record[42] = {};
    std::memcpy(record, machineID.data(), std::min<std::size_t>(machineID.size(), 16));
    const std::string address = "127.0.0.2";
    std::memcpy(record + 17, address.data(), address.size());
    record[34] = static_cast<unsigned char>(machineType & 0xFF);
    record[35] = static_cast<unsigned char>((machineType >> 8) & 0xFF);
    const std::string cfg = context.GetCfgPath();
    WritePrivateProfileStruct("IPAddr", "IP0", record, sizeof record, cfg.c_str());
    WritePrivateProfileString("IPAddr", "Num", "1", cfg.c_str());
    User(userID).PutMachineID(machineID);
    InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines())
        .Init(cfg, context.NetPub.GetUsers().pdispVal);
}

// Flattens the result into one string for easy comparison: "|" between columns, ";" between rows,
// and NULL spelled out. The rows (a, NULL) and (b, 1) give "a|NULL;b|1". A statement that doesn't
// compile is reported as a test failure and gives an empty string.
std::string DeskFixture::Query(const std::string& database, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(folder.PathOf("Database/" + database).c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                if (!result.empty()) result += ";";
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    if (c > 0) result += "|";
                    const auto* text = sqlite3_column_text(statement, c);
                    result += text ? reinterpret_cast<const char*>(text) : "NULL";
                }
            }
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    // SQLite may hand back a handle even when the open failed, so the close runs on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return result;
}

void DeskFixture::Execute(const std::string& database, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a file that is not there, so a misspelt database name shows up as an
    // SQL error below and not here.
    ASSERT_EQ(sqlite3_open(folder.PathOf("Database/" + database).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// sql is what follows FROM: a table name, with a WHERE clause if wanted. If the query fails, its
// empty result makes stoll throw.
long long DeskFixture::Count(const std::string& database, const std::string& sql) {
    return std::stoll(Query(database, "SELECT count(*) FROM " + sql));
}
