// The machine table: the cafe's client PCs from the machine list of the server's settings file,
// filed under their machine numbers and ordered by them byte by byte (10 before 9). The items
// are 1-based.
#pragma once

#include <string>
#include <vector>

#include "Sappeta.h"
#include "com/object.h"
#include "com/ptr.h"
#include "machines/bus_MachineC.h"

class Cbus_MachinesC final : public com::DualObject<Cbus_MachinesC, Ibus_MachinesC> {
public:
    HRESULT STDMETHODCALLTYPE GetByMachineID(BSTR MachineID, VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE GetByIPAddr(BSTR IPAddr, VARIANT* pVal) override;
    // Users is the user table (Ibus_UsersC), from which each machine learns who uses it; with
    // none, no machine has a user.
    HRESULT STDMETHODCALLTYPE Init(BSTR FilePath, IDispatch* Users) override;
    HRESULT STDMETHODCALLTYPE get_Count(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Item(LONG Index, VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_CurSortItem(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_CurSortItem(SHORT newVal) override;

private:
    struct Entry {
        std::string machineID;  // the number it was loaded with, GBK bytes
        com::ComPtr<Cbus_MachineC> machine;
    };
    void File(std::string machineID, com::ComPtr<Cbus_MachineC> machine);

    std::vector<Entry> machines_;  // sorted by machineID
    SHORT curSortItem_ = 0;
};
