#include "CUserEventSink.h"

#include <exception>
#include <iostream>

#include "CUserListModel.h"
#include "com/bstr.h"

namespace {

// An error of the desk's own redraw must not reach the control object that fired the event;
// it is logged and the call goes on.
template <class Action>
HRESULT Forward(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        std::cerr << "Corvala: a user event could not be shown: " << error.what() << "\n";
    }
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CUserEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IUserEvent) {
        *object = static_cast<IUserEvent*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CUserEventSink::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE CUserEventSink::UseMode(BSTR MachineID, SHORT UseMode) {
    return Forward([&] {
        if (machines_) machines_->OnUseMode(com::Utf8FromBstr(MachineID), UseMode);
    });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::LockMachine(BSTR MachineID) {
    return Forward([&] {
        if (machines_) machines_->OnLockMachine(com::Utf8FromBstr(MachineID));
    });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::UpdateAdvPayment(BSTR UserID) {
    return Forward([&] { model_.UpdateAdvPayment(com::Utf8FromBstr(UserID)); });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::UpdateMachineOfUser(BSTR UserID, BSTR MachineID) {
    return Forward([&] {
        model_.UpdateMachineOfUser(com::Utf8FromBstr(UserID), com::Utf8FromBstr(MachineID));
    });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::UpdateUserOfMachine(BSTR MachineID, BSTR UserID) {
    return Forward([&] {
        if (machines_)
            machines_->OnUpdateUserOfMachine(com::Utf8FromBstr(MachineID),
                                             com::Utf8FromBstr(UserID));
    });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::DeleteUser(BSTR UserID) {
    return Forward([&] { model_.DeleteUser(com::Utf8FromBstr(UserID)); });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::UpdateUseMode(BSTR UserID, SHORT UseMode) {
    return Forward([&] { model_.UpdateUseMode(com::Utf8FromBstr(UserID), UseMode); });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::UpdateRegisterInfo(BSTR UserID, SHORT Status) {
    return Forward([&] { model_.UpdateRegisterInfo(com::Utf8FromBstr(UserID), Status); });
}

HRESULT STDMETHODCALLTYPE CUserEventSink::ToRegister(BSTR MachineID) {
    return Forward([&] {
        if (machines_) machines_->OnToRegister(com::Utf8FromBstr(MachineID));
    });
}
