/*
 * Holds the properties of one PC as plain values. Fill sets them all at once for a new machine,
 * and after that the getters and putters work on each one alone. Texts and variants are copied on
 * the way in and out, so a caller's value and the stored one never share memory.
 */
#include "machines/bus_MachineC.h"

#include <cstring>
#include <utility>

#include "com/member.h"

namespace {

template <class T>
HRESULT Store(T& field, T value) {
    field = value;
    return S_OK;
}

HRESULT StoreText(com::Bstr& field, BSTR value) {
    field = com::Bstr(com::View(value));
    return S_OK;
}

}  // namespace

void Cbus_MachineC::Fill(com::Bstr machineID, com::Bstr ipAddr, const BYTE (&mac)[6],
                         SHORT machineType, com::Bstr usedBy) {
    machineID_ = std::move(machineID);
    ipAddr_ = std::move(ipAddr);
    machineType_ = machineType;
    usedBy_ = std::move(usedBy);
    // A filled machine starts in state 1, whereas one that was never filled reports 0.
    state_ = 1;
    processNum_ = 0;
    freeDskC_ = 0;
    // Emptied first, so if the array cannot be created the address reads as an empty variant and
    // not as the previous one.
    mapAddr_ = com::Variant();
    if (SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, sizeof mac)) {
        void* data = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
            std::memcpy(data, mac, sizeof mac);
            SafeArrayUnaccessData(array);
        }
        // From here on the variant owns the array, so it is not destroyed in this method.
        mapAddr_.vt = VT_ARRAY | VT_UI1;
        mapAddr_.parray = array;
    }
}

HRESULT Cbus_MachineC::get_MachineID(BSTR* pVal) { return com::GiveText(pVal, machineID_); }
HRESULT Cbus_MachineC::put_MachineID(BSTR newVal) { return StoreText(machineID_, newVal); }
HRESULT Cbus_MachineC::get_IPAddr(BSTR* pVal) { return com::GiveText(pVal, ipAddr_); }
HRESULT Cbus_MachineC::put_IPAddr(BSTR newVal) { return StoreText(ipAddr_, newVal); }
HRESULT Cbus_MachineC::get_MapAddr(VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    // VariantCopy clears its target before copying, so an uninitialised output variant must be
    // made empty first.
    VariantInit(pVal);
    return VariantCopy(pVal, &mapAddr_);
}
HRESULT Cbus_MachineC::put_MapAddr(VARIANT newVal) {
    // Copied aside first: if the copy fails, the old address is kept.
    com::Variant copy;
    HRESULT hr = VariantCopy(&copy, &newVal);
    if (FAILED(hr)) return hr;
    mapAddr_ = std::move(copy);
    return S_OK;
}
HRESULT Cbus_MachineC::get_MachineType(SHORT* pVal) { return com::Give(pVal, machineType_); }
HRESULT Cbus_MachineC::put_MachineType(SHORT newVal) { return Store(machineType_, newVal); }
HRESULT Cbus_MachineC::get_State(SHORT* pVal) { return com::Give(pVal, state_); }
HRESULT Cbus_MachineC::put_State(SHORT newVal) { return Store(state_, newVal); }
HRESULT Cbus_MachineC::get_UsedBy(BSTR* pVal) { return com::GiveText(pVal, usedBy_); }
HRESULT Cbus_MachineC::put_UsedBy(BSTR newVal) { return StoreText(usedBy_, newVal); }
HRESULT Cbus_MachineC::get_ProcessNum(SHORT* pVal) { return com::Give(pVal, processNum_); }
HRESULT Cbus_MachineC::put_ProcessNum(SHORT newVal) { return Store(processNum_, newVal); }
HRESULT Cbus_MachineC::get_FreeDskC(LONG* pVal) { return com::Give(pVal, freeDskC_); }
HRESULT Cbus_MachineC::put_FreeDskC(LONG newVal) { return Store(freeDskC_, newVal); }
