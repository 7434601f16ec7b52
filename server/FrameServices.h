// What the main frame takes from the network service: the client manager's commands to the
// client PCs, and the two sockets it owns. A frame given none of them (the desk's own tests)
// polls and commands no PC and opens no port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CStatusBar;

// What the machine events ask of the side that talks to the client PCs.
class UserMachineEvents {
public:
    virtual ~UserMachineEvents() = default;
    virtual void OnUseMode(const std::string& machineID, std::int16_t useMode) = 0;
    virtual void OnLockMachine(const std::string& machineID) = 0;
    virtual void OnUpdateUserOfMachine(const std::string& machineID, const std::string& userID) = 0;
    virtual void OnToRegister(const std::string& machineID) = 0;
};

class ClientManagerService : public UserMachineEvents {
public:
    // Status poll and charge of one machine.
    virtual void RefreshMachine(const std::string& machineID) = 0;
    // One UDP command to a client PC.
    virtual void SendCommand(std::int32_t command, const std::string& ipAddr, const void* body,
                             std::size_t size) = 0;
    // Message 5136 to Veddrin, when its window exists.
    virtual void NotifyVeddrin(const std::string& ipAddr) = 0;
    // Command 6 to the PC of a machine number.
    virtual void SendShortMsg(const std::string& machineID, const std::string& text) = 0;
    virtual void SetStatusBar(CStatusBar*) {}

    // The machine view and the desk's machine commands; without a network service they do
    // nothing.
    virtual void ShowMachineView() {}
    virtual void FillMachineList() {}
    virtual void SortMachines(int /*column*/) {}
    virtual void RebootClient(const std::string& /*machineID*/) {}
    virtual void ShutdownClient(const std::string& /*machineID*/) {}
    virtual void WakeUpClient(const std::string& /*machineID*/) {}
    virtual void CaptureScreen(const std::string& /*machineID*/) {}
    virtual void CopyFileToClient(const std::string& /*machineID*/, const std::string& /*source*/,
                                  const std::string& /*target*/) {}
    virtual void RunOnClient(const std::string& /*machineID*/, const std::string& /*path*/) {}
    virtual void CleanClient(const std::string& /*machineID*/, std::int16_t /*choice*/) {}
};

// A listening or receiving socket the frame owns.
class FrameSocket {
public:
    virtual ~FrameSocket() = default;
    // The listener shuts its socket down for sending before it goes.
    virtual void ShutdownSend() {}
};

class CClientManager;
class CDatagramReceiver;

struct FrameServices {
    ClientManagerService* ClientManager = nullptr;
    // The network settings page's broadcast and alive test and the receiver of their answers;
    // null without a network service.
    std::function<CClientManager*()> NetworkManager;
    std::function<CDatagramReceiver*()> NetworkReceiver;
    // Made with the frame's window handle as owner; null when the port cannot be opened.
    std::function<std::unique_ptr<FrameSocket>(std::uintptr_t owner)> CreateListener;
    std::function<std::unique_ptr<FrameSocket>(std::uintptr_t owner)> CreateReceiver;
};
