// A receiver of one user object's events for the desk's own calls: the row events go to the
// user list model, the machine events to the client PCs' side when one is given. Connected
// only for the length of one call, through an event connection.
#pragma once

#include <atomic>
#include <string>

#include "FrameServices.h"
#include "Sappeta.h"
#include "com/dispatch.h"

class CUserListModel;

class CUserEventSink final : public com::DispatchImpl<IUserEvent> {
public:
    explicit CUserEventSink(CUserListModel& model, UserMachineEvents* machines = nullptr)
        : model_(model), machines_(machines) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE UseMode(BSTR MachineID, SHORT UseMode) override;
    HRESULT STDMETHODCALLTYPE LockMachine(BSTR MachineID) override;
    HRESULT STDMETHODCALLTYPE UpdateAdvPayment(BSTR UserID) override;
    HRESULT STDMETHODCALLTYPE UpdateMachineOfUser(BSTR UserID, BSTR MachineID) override;
    HRESULT STDMETHODCALLTYPE UpdateUserOfMachine(BSTR MachineID, BSTR UserID) override;
    HRESULT STDMETHODCALLTYPE DeleteUser(BSTR UserID) override;
    HRESULT STDMETHODCALLTYPE UpdateUseMode(BSTR UserID, SHORT UseMode) override;
    HRESULT STDMETHODCALLTYPE UpdateRegisterInfo(BSTR UserID, SHORT Status) override;
    HRESULT STDMETHODCALLTYPE ToRegister(BSTR MachineID) override;

private:
    std::atomic<ULONG> references_{0};
    CUserListModel& model_;
    UserMachineEvents* machines_;
};
