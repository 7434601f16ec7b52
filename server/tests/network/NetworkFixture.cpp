#include "NetworkFixture.h"

#include <array>
#include <cstring>
#include <ctime>

#include "CountedDouble.h"
#include "HarroletPtr.h"
#include "SappetaBases.h"
#include "TessalyPtr.h"
#include "base_testing/local_time.h"
#include "common_binding/Binding.h"
#include "profile/private_profile.h"
#include "text/gbk.h"

namespace {

// Stands for the frame's side of the user events: a locked machine gets command 2 at once
// (or the lock notice, when asked) and a freed machine is free and shows so.
class ForwardingSink final : public IUserEvent_Stub<CountedDouble<ForwardingSink, IUserEvent>> {
public:
    ForwardingSink(CClientManager& manager, bool lockNotice)
        : manager_(manager), lockNotice_(lockNotice) {}
    HRESULT STDMETHODCALLTYPE LockMachine(BSTR MachineID) override {
        const std::string machineID = com::Utf8FromBstr(MachineID);
        if (lockNotice_)
            manager_.LockMachine(machineID);
        else
            manager_.EndSession(machineID);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateUserOfMachine(BSTR MachineID, BSTR UserID) override {
        manager_.UserOfMachineChanged(com::Utf8FromBstr(MachineID), com::Utf8FromBstr(UserID));
        return S_OK;
    }

private:
    CClientManager& manager_;
    bool lockNotice_;
};

}  // namespace

com::ComPtr<IUnknown> MakeForwardingSink(CClientManager& manager, bool lockNotice) {
    return com::ComPtr<IUnknown>(static_cast<IUserEvent*>(new ForwardingSink(manager, lockNotice)));
}

std::time_t NetworkFixture::StartTime() { return base_testing::LocalTime(2026, 3, 14, 9); }

void NetworkFixture::Start(const std::vector<TestMachine>& machines,
                           const std::vector<int>& diagramHosts) {
    const std::string cfg = folder.CfgPath();
    WritePrivateProfileString("IPAddr", "Num", std::to_string(machines.size()).c_str(),
                              cfg.c_str());
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const TestMachine& m = machines[i];
        std::array<unsigned char, 42> record{};
        const std::string id = text::GbkFromUtf8(m.MachineID);
        const std::string ip = LoopbackAddress(m.Host);
        std::memcpy(record.data(), id.data(), id.size());
        std::memcpy(record.data() + 17, ip.data(), ip.size());
        record[34] = static_cast<unsigned char>(m.MachineType & 0xFF);
        record[35] = static_cast<unsigned char>((m.MachineType >> 8) & 0xFF);
        std::memcpy(record.data() + 36, m.Mac, 6);
        WritePrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), record.data(),
                                  record.size(), cfg.c_str());
    }
    WritePrivateProfileString("DGIPAddrs", "Num", std::to_string(diagramHosts.size()).c_str(),
                              cfg.c_str());
    for (std::size_t i = 0; i < diagramHosts.size(); ++i)
        WritePrivateProfileString("DGIPAddrs", ("IP" + std::to_string(i)).c_str(),
                                  diagramHosts[i] ? LoopbackAddress(diagramHosts[i]).c_str() : "",
                                  cfg.c_str());

    ASSERT_TRUE(RunServer(Server()));
    CAsyncSocket::SetBroadcastAddress(LoopbackAddress(255));
    for (const TestMachine& m : machines) {
        agents[m.MachineID] = std::make_unique<TestAgent>(LoopbackAddress(m.Host));
        ASSERT_TRUE(agents[m.MachineID]->Bound()) << m.MachineID;
    }
}

bool NetworkServer::RunServer(const std::string& address) {
    context = std::make_unique<CServerContext>(folder.Path());
    context->Load();
    if (context->DatabasesOpen != 1) return false;
    context->ClientSetting.ServerIPAddr = address;
    frame.context = context.get();
    list = std::make_unique<CListCtrl>();
    manager = std::make_unique<CClientManager>(*context, frame);
    manager->SetListCtrl(list.get());
    sink = MakeForwardingSink(*manager, false);
    frame.sink = sink.get();
    receiver = std::make_unique<CDatagramReceiver>(0, *context, *manager, frame);
    return receiver->Open(address);
}

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "corvala-network";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);
}

Ibus_UserCPtr NetworkFixture::User(const std::string& userID) {
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    return InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(userID));
}

Ibus_MachineCPtr NetworkFixture::Machine(const std::string& machineID) {
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context->NetPub.GetMachines());
    return InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(machineID));
}

Ibus_UserCPtr NetworkFixture::LogOnNormal(const std::string& userID, const std::string& machineID,
                                          std::int16_t timerType, std::int32_t timer,
                                          long long cashYuan) {
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddNormalUser(userID, context->NormalUserTypeName, timekeeping::NowDate(), timer,
                        timerType, CY{cashYuan * 10000}, 2, context->ConnControl.get());
    Ibus_UserCPtr user = User(userID);
    const Ibus_MachineCPtr machine = Machine(machineID);
    const SHORT result = user.Logon(nullptr, machine.get(), "", context->ConnControl.get());
    EXPECT_GE(result, 0) << userID;
    return user;
}

Ibus_UserCPtr NetworkFixture::LogOnMember(const std::string& userID, const std::string& machineID,
                                          std::int16_t timerType, std::int32_t timer,
                                          long long rsvCents, long long balanceCents) {
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    members.Add(userID, "会员", "Han Mei", "1", "110102", "Co", "CN", "regular", "",
                timekeeping::NowDate(), CY{balanceCents * 100}, "Nestiva", "",
                context->ConnMember.get());
    auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    limits.Add(userID, timekeeping::NowDate(), 0.0, 0, context->ConnMember.get());
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddMemberUser(userID, "会员", timekeeping::NowDate(), timer, timerType, CY{0},
                        CY{rsvCents * 100}, 2, context->CurDuty.get(), context->ConnControl.get(),
                        context->ConnMember.get());
    Ibus_UserCPtr user = User(userID);
    const SHORT result =
        user.Logon(nullptr, Machine(machineID).get(), "", context->ConnControl.get());
    EXPECT_GE(result, 0) << userID;
    return user;
}

void NetworkFixture::Goods(const std::string& userID, long long cents) {
    auto goods = CreateForCall<Idb_ServiceConsumeCPtr>(CLSID_db_ServiceConsumeC);
    goods.Add(userID, "Cola", CY{cents * 100}, 1, VARIANT_FALSE, context->ConnControl.get());
}

long long NetworkFixture::Query(const std::string& database, const std::string& sql) const {
    return folder.Number(database, sql);
}
