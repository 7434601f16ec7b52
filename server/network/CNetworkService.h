// The network service as the main frame takes it: the frame's ClientManagerService over the
// client manager, the report receiver as the frame's receiving socket, and this service's
// needs of the frame (panes, the user list, the short-message dialog, the points rule, the
// shared one-user check-out) answered by the frame.
//
// Made before the frame, whose services it gives; attached once the frame (and so the context)
// exists; the frame creates the receiver in OnCreate.
//
//     CNetworkService network;
//     CMainFrame frame(folder, network.Services());
//     network.Attach(frame);
#pragma once

#include <memory>
#include <string>

#include "CClientManager.h"
#include "ClientManagerFrame.h"
#include "FrameServices.h"
#include "RequestFrame.h"

class CMainFrame;
class CStatusBar;
class CDatagramReceiver;

class CNetworkService final : public ClientManagerService,
                              public ClientManagerFrame,
                              public RequestFrame {
public:
    CNetworkService();
    ~CNetworkService() override;

    FrameServices Services();
    void Attach(CMainFrame& frame);
    CClientManager* Manager() const { return manager_.get(); }

    // ClientManagerService
    void RefreshMachine(const std::string& machineID) override;
    void SendCommand(std::int32_t command, const std::string& ipAddr, const void* body,
                     std::size_t size) override;
    void NotifyVeddrin(const std::string& ipAddr) override;
    void SendShortMsg(const std::string& machineID, const std::string& text) override;
    void SetStatusBar(CStatusBar* statusBar) override { statusBar_ = statusBar; }
    void OnUseMode(const std::string& machineID, std::int16_t useMode) override;
    void OnLockMachine(const std::string& machineID) override;
    void OnUpdateUserOfMachine(const std::string& machineID, const std::string& userID) override;
    void OnToRegister(const std::string& machineID) override;
    void ShowMachineView() override;
    void FillMachineList() override;
    void SortMachines(int column) override;
    void RebootClient(const std::string& machineID) override;
    void ShutdownClient(const std::string& machineID) override;
    void WakeUpClient(const std::string& machineID) override;
    void CaptureScreen(const std::string& machineID) override;
    void CopyFileToClient(const std::string& machineID, const std::string& source,
                          const std::string& target) override;
    void RunOnClient(const std::string& machineID, const std::string& path) override;
    void CleanClient(const std::string& machineID, std::int16_t choice) override;

    // ClientManagerFrame
    void SetPaneText(int pane, const std::string& text) override;
    void UpdateMachineOfUser(const std::string& userID, const std::string& machineID) override;
    void SetTimeUp(const std::string& userID) override;
    void SetReminded(const std::string& userID) override;
    void NewShortMsg(const unsigned char* record) override;
    void StartSecondPollTimer() override {}  // the frame sets timer 3 itself
    CY MemberCharge(const std::string& userID, std::int32_t memberDot, const std::string& userType,
                    CY charge) override;
    CheckOutResult CheckOutUser(const Ibus_UserCPtr& user, const AutoCheckOut& how) override;

    // RequestFrame (UpdateMachineOfUser as above)
    com::ComPtr<IUnknown> NewUserEventSink() override;
    void AddUserRow(const Ibus_UserCPtr& user) override;
    std::int32_t LimitTmMachineAllowed(const std::string& typeName) override;
    CMemberDotRule& MemberDotRule() override;
    const CRsvLargressList* RsvLargressList() override;
    void UpdateRegisterInfoRow(const std::string& userID, std::int16_t state) override;
    void UpdateAdvPaymentRow(const std::string& userID) override;

private:
    // The manager with the main view's list, or null before the frame is attached.
    CClientManager* Ready();
    // A port that cannot be bound: the log and pane 0 say which, where and why.
    void SayNotServing(const char* protocol, unsigned port);

    CMainFrame* frame_ = nullptr;
    CStatusBar* statusBar_ = nullptr;
    std::unique_ptr<CClientManager> manager_;
    CDatagramReceiver* receiver_ = nullptr;  // owned by the frame
};
