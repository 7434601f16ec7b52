/*
 * Makes the user table and the machine table once, in the constructor, and hands out those same
 * two objects on every request.
 */
#include "users/bus_NetPubC.h"

#include <new>

#include "com/member.h"
#include "machines/bus_MachinesC.h"
#include "price/ItemVariant.h"
#include "users/bus_UsersC.h"

namespace {

template <class T>
com::ComPtr<IDispatch> MakeTable() {
    T* table = new (std::nothrow) T();
    if (!table) return nullptr;
    com::ComPtr<IDispatch> held;
    // The table is kept through the reference that held takes here; the raw pointer is not used
    // afterwards.
    table->QueryInterface(IID_IDispatch, held.OutVoid());
    return held;
}

HRESULT Give(VARIANT* out, const com::ComPtr<IDispatch>& table) {
    // The constructor cannot return an error, so a table that could not be made is reported here,
    // at each request.
    if (!table) return E_OUTOFMEMORY;
    return ObjectAsVariant(table.get(), out);
}

}  // namespace

Cbus_NetPubC::Cbus_NetPubC()
    : users_(MakeTable<Cbus_UsersC>()), machines_(MakeTable<Cbus_MachinesC>()) {}

Cbus_NetPubC::~Cbus_NetPubC() = default;

HRESULT Cbus_NetPubC::get_Users(VARIANT* pVal) { return Give(pVal, users_); }
HRESULT Cbus_NetPubC::get_Machines(VARIANT* pVal) { return Give(pVal, machines_); }

HRESULT Cbus_NetPubC::get_ActiveView(SHORT* pVal) { return com::Give(pVal, activeView_); }

HRESULT Cbus_NetPubC::put_ActiveView(SHORT newVal) {
    activeView_ = newVal;
    return S_OK;
}
