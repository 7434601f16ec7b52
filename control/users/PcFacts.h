// A client PC as a log-on reads it: the machine table's object and what the log-on needs of it.
#pragma once

#include "Sappeta.h"
#include "com/bstr.h"
#include "com/ptr.h"

struct PcFacts {
    com::ComPtr<Ibus_MachineC> machine;
    com::Bstr MachineID;
    SHORT MachineType = 0;
    com::Bstr IPAddr;
};

// E_NOINTERFACE for an object that is no machine.
HRESULT ReadPc(IDispatch* object, PcFacts& facts);
