// The root of the cafe held in memory: the user table and the machine table, made with the net
// pub and kept for its whole life, and a view code the server stores here.
#pragma once

#include "Sappeta.h"
#include "com/object.h"
#include "com/ptr.h"

class Cbus_UsersC;
class Cbus_MachinesC;

class Cbus_NetPubC final : public com::DualObject<Cbus_NetPubC, Ibus_NetPubC> {
public:
    Cbus_NetPubC();
    ~Cbus_NetPubC();

    HRESULT STDMETHODCALLTYPE get_Users(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Machines(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_ActiveView(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_ActiveView(SHORT newVal) override;

private:
    com::ComPtr<IDispatch> users_;     // null only when it could not be made
    com::ComPtr<IDispatch> machines_;  // likewise
    SHORT activeView_ = 0;
};
