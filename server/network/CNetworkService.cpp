#include "CNetworkService.h"

#include <iostream>

#include "CDatagramReceiver.h"
#include "CMainFrame.h"
#include "CRequestListener.h"
#include "CShortMsgDlg.h"
#include "CUserEventSink.h"
#include "ServerAddress.h"
#include "ShortMsgRecord.h"
#include "common_binding/Binding.h"
#include "common_net/NetCommands.h"
#include "net/winsock.h"
#include "ui/status_bar.h"

namespace {

// Forgets the service's view of the receiver when the frame lets it go.
class ReceiverSocket final : public FrameSocket {
public:
    ReceiverSocket(std::unique_ptr<CDatagramReceiver> receiver, CDatagramReceiver*& seen)
        : receiver_(std::move(receiver)), seen_(seen) {}
    ~ReceiverSocket() override { seen_ = nullptr; }

private:
    std::unique_ptr<CDatagramReceiver> receiver_;
    CDatagramReceiver*& seen_;
};

class ListenerSocket final : public FrameSocket {
public:
    explicit ListenerSocket(std::unique_ptr<CRequestListener> listener)
        : listener_(std::move(listener)) {}
    void ShutdownSend() override { listener_->ShutDown(SD_SEND); }

private:
    std::unique_ptr<CRequestListener> listener_;
};

}  // namespace

CNetworkService::CNetworkService() = default;
CNetworkService::~CNetworkService() = default;

FrameServices CNetworkService::Services() {
    FrameServices services;
    services.ClientManager = this;
    services.CreateReceiver = [this](std::uintptr_t owner) -> std::unique_ptr<FrameSocket> {
        if (!Ready()) return nullptr;
        auto receiver = std::make_unique<CDatagramReceiver>(static_cast<std::int32_t>(owner),
                                                            frame_->Context(), *manager_, *this);
        if (!receiver->Open(ServerBindAddress(frame_->Context()))) {
            SayNotServing("UDP", netport::ServerDatagram);
            return nullptr;
        }
        receiver_ = receiver.get();
        return std::make_unique<ReceiverSocket>(std::move(receiver), receiver_);
    };
    services.NetworkManager = [this] { return Ready(); };
    services.NetworkReceiver = [this] { return receiver_; };
    services.CreateListener = [this](std::uintptr_t owner) -> std::unique_ptr<FrameSocket> {
        if (!Ready()) return nullptr;
        auto listener = std::make_unique<CRequestListener>(static_cast<std::int32_t>(owner),
                                                           frame_->Context(), *manager_, *this);
        if (!listener->Open(ServerBindAddress(frame_->Context()))) {
            SayNotServing("TCP", netport::Request);
            return nullptr;
        }
        return std::make_unique<ListenerSocket>(std::move(listener));
    };
    return services;
}

void CNetworkService::Attach(CMainFrame& frame) {
    frame_ = &frame;
    if (frame.Context().DatabasesOpen == 1)
        manager_ = std::make_unique<CClientManager>(frame.Context(), *this);
}

void CNetworkService::SayNotServing(const char* protocol, unsigned port) {
    const std::string address = ServerBindAddress(frame_->Context());
    const std::string why = WsaErrorText(CAsyncSocket::GetLastError());
    std::cerr << "Corvala: " << protocol << ' ' << port << " cannot be bound on "
              << (address.empty() ? std::string("every address") : address) << ": " << why
              << "; the PCs are not served, tried again every minute\n";
    SetPaneText(0, std::string("网络服务未启动：") + protocol + " " + std::to_string(port) + "（" +
                       (address.empty() ? std::string("所有地址") : address) + "）" + why +
                       "，每分钟重试");
}

CClientManager* CNetworkService::Ready() {
    if (!manager_) return nullptr;
    // The main view's list is made in the frame's OnCreate, after the services are given.
    manager_->SetListCtrl(frame_->UserList());
    return manager_.get();
}

void CNetworkService::RefreshMachine(const std::string& machineID) {
    auto* manager = Ready();
    if (!manager) return;
    // The frame walks the machines itself: one machine's failure leaves its account as it was
    // and the walk goes on with the next.
    try {
        manager->RefreshMachine(machineID);
    } catch (const com::ComError& error) {
        std::cerr << "Corvala: the refresh of machine " << machineID << " failed (0x" << std::hex
                  << static_cast<std::uint32_t>(error.Error()) << std::dec << ")\n";
    }
}

void CNetworkService::SendCommand(std::int32_t command, const std::string& ipAddr, const void* body,
                                  std::size_t size) {
    if (auto* manager = Ready())
        manager->SendCommand(static_cast<std::uint32_t>(command), ipAddr, body, size);
}

void CNetworkService::NotifyVeddrin(const std::string& ipAddr) {
    if (auto* manager = Ready()) manager->NotifyVeddrin(ipAddr);
}

void CNetworkService::SendShortMsg(const std::string& machineID, const std::string& text) {
    if (auto* manager = Ready()) manager->SendShortMsg(machineID, text);
}

void CNetworkService::OnUseMode(const std::string& machineID, std::int16_t useMode) {
    if (auto* manager = Ready()) manager->SendUseMode(machineID, useMode);
}

void CNetworkService::OnLockMachine(const std::string& machineID) {
    if (auto* manager = Ready()) {
        manager->SetOwnerWindow(frame_->WindowHandle());
        manager->LockMachine(machineID);
    }
}

void CNetworkService::OnUpdateUserOfMachine(const std::string& machineID,
                                            const std::string& userID) {
    if (auto* manager = Ready()) manager->UserOfMachineChanged(machineID, userID);
}

void CNetworkService::OnToRegister(const std::string& machineID) {
    if (auto* manager = Ready()) manager->ToRegister(machineID);
}

void CNetworkService::ShowMachineView() {
    if (auto* manager = Ready()) manager->ShowMachineView();
}

void CNetworkService::FillMachineList() {
    if (auto* manager = Ready()) manager->FillMachineList();
}

void CNetworkService::SortMachines(int column) {
    if (auto* manager = Ready()) manager->SortMachines(column);
}

void CNetworkService::RebootClient(const std::string& machineID) {
    if (auto* manager = Ready()) manager->RebootClient(machineID);
}

void CNetworkService::ShutdownClient(const std::string& machineID) {
    if (auto* manager = Ready()) manager->ShutdownClient(machineID);
}

void CNetworkService::WakeUpClient(const std::string& machineID) {
    if (auto* manager = Ready()) manager->WakeUpClient(machineID);
}

void CNetworkService::CaptureScreen(const std::string& machineID) {
    if (auto* manager = Ready()) manager->CaptureScreen(machineID);
}

void CNetworkService::CopyFileToClient(const std::string& machineID, const std::string& source,
                                       const std::string& target) {
    if (auto* manager = Ready()) manager->CopyFileToClient(machineID, source, target);
}

void CNetworkService::RunOnClient(const std::string& machineID, const std::string& path) {
    if (auto* manager = Ready()) manager->RunOnClient(machineID, path);
}

void CNetworkService::CleanClient(const std::string& machineID, std::int16_t choice) {
    if (auto* manager = Ready()) manager->CleanClient(machineID, choice);
}

void CNetworkService::SetPaneText(int pane, const std::string& text) {
    if (statusBar_) statusBar_->SetPaneText(pane, text);
}

void CNetworkService::UpdateMachineOfUser(const std::string& userID, const std::string& machineID) {
    if (frame_) frame_->UserListModel().UpdateMachineOfUser(userID, machineID);
}

void CNetworkService::SetTimeUp(const std::string& userID) {
    if (frame_) frame_->UserListModel().SetTimeUp(userID);
}

void CNetworkService::SetReminded(const std::string& userID) {
    if (frame_) frame_->UserListModel().SetReminded(userID);
}

void CNetworkService::NewShortMsg(const unsigned char* record) {
    if (!frame_ || !frame_->Context().OpenShortMsgDlg) return;
    ShortMsgRecord::Bytes bytes;
    std::copy(record, record + ShortMsgRecord::kSize, bytes.begin());
    const ShortMsgRecord message = ShortMsgRecord::Decode(bytes);
    frame_->Context().OpenShortMsgDlg->SendMessage(WM_NEWSHORTMSG,
                                                   reinterpret_cast<WPARAM>(&message), 0);
}

CY CNetworkService::MemberCharge(const std::string&, std::int32_t memberDot,
                                 const std::string& userType, CY charge) {
    return frame_ ? frame_->MemberDotRule().CalcCharge(memberDot, userType, charge) : charge;
}

CheckOutResult CNetworkService::CheckOutUser(const Ibus_UserCPtr& user, const AutoCheckOut& how) {
    if (!frame_) return CheckOutResult::Failed;
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(frame_->Context().NetPub.GetMachines());
    switch (frame_->UserListModel().CheckOutOneUser(user, machines, how.EndTm, false,
                                                    how.CapAtPrepayment)) {
        case CheckOutOutcome::CheckedOut:
            return CheckOutResult::CheckedOut;
        case CheckOutOutcome::Spared:
            return CheckOutResult::NotDue;
        case CheckOutOutcome::PaymentFailed:
            break;
    }
    return CheckOutResult::Failed;
}

com::ComPtr<IUnknown> CNetworkService::NewUserEventSink() {
    if (!frame_) return {};
    return com::ComPtr<IUnknown>(
        static_cast<IUserEvent*>(new CUserEventSink(frame_->UserListModel(), this)));
}

void CNetworkService::AddUserRow(const Ibus_UserCPtr& user) {
    if (frame_) frame_->UserListModel().AddUser(user);
}

std::int32_t CNetworkService::LimitTmMachineAllowed(const std::string& typeName) {
    return frame_ ? frame_->LimitTmMachineList().IsAllowed(typeName) : 0;
}

CMemberDotRule& CNetworkService::MemberDotRule() { return frame_->MemberDotRule(); }

const CRsvLargressList* CNetworkService::RsvLargressList() {
    return frame_ ? &frame_->RsvLargressList() : nullptr;
}

void CNetworkService::UpdateRegisterInfoRow(const std::string& userID, std::int16_t state) {
    if (frame_) frame_->UserListModel().UpdateRegisterInfo(userID, state);
}

void CNetworkService::UpdateAdvPaymentRow(const std::string& userID) {
    if (frame_) frame_->UserListModel().UpdateAdvPayment(userID);
}
