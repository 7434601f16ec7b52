// One client PC as the server knows it: what the machine list says of it and what the server
// last learned. Every get gives a copy and every put stores one; nothing else happens.
#pragma once

#include "SappetaBases.h"
#include "com/bstr.h"
#include "com/object.h"
#include "com/variant.h"

class Cbus_MachineC final : public com::DualObject<Cbus_MachineC, Ibus_MachineC> {
public:
    OVERRIDES_Ibus_MachineC

        // For the machine table, which fills a new machine before handing it out.
        const com::Bstr&
        IPAddr() const {
        return ipAddr_;
    }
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
