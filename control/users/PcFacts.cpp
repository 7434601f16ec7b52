/*
 * Narrows an object to the machine interface and copies three properties from it, stopping at the
 * first failure.
 */
#include "users/PcFacts.h"

HRESULT ReadPc(IDispatch* object, PcFacts& facts) {
    HRESULT hr = com::ComPtr<IDispatch>(object).As(facts.machine);
    if (SUCCEEDED(hr)) hr = facts.machine->get_MachineID(facts.MachineID.Out());
    if (SUCCEEDED(hr)) hr = facts.machine->get_MachineType(&facts.MachineType);
    if (SUCCEEDED(hr)) hr = facts.machine->get_IPAddr(facts.IPAddr.Out());
    return hr;
}
