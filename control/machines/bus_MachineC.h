// One client PC as the server knows it: what the machine list says of it and what the server
// last learned. Every get gives a copy and every put stores one; nothing else happens.
#pragma once

#include "Sappeta.h"
#include "com/bstr.h"
#include "com/object.h"
#include "com/variant.h"

class Cbus_MachineC final : public com::DualObject<Cbus_MachineC, Ibus_MachineC> {
public:
    HRESULT STDMETHODCALLTYPE get_MachineID(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_MachineID(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_IPAddr(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_IPAddr(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_MapAddr(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_MapAddr(VARIANT newVal) override;
    HRESULT STDMETHODCALLTYPE get_MachineType(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_MachineType(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE get_State(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_State(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE get_UsedBy(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_UsedBy(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_ProcessNum(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_ProcessNum(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE get_FreeDskC(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_FreeDskC(LONG newVal) override;

    // For the machine table, which fills a new machine before handing it out.
    const com::Bstr& IPAddr() const { return ipAddr_; }
    void Fill(com::Bstr machineID, com::Bstr ipAddr, const BYTE (&mac)[6], SHORT machineType,
              com::Bstr usedBy);

private:
    com::Bstr machineID_;
    com::Bstr ipAddr_;
    com::Variant mapAddr_;
    SHORT machineType_ = 0;
    SHORT state_ = 0;
    com::Bstr usedBy_;
    SHORT processNum_ = 0;
    LONG freeDskC_ = 0;
};
