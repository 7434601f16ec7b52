// The consumption written off unpaid (BusTab_BadDebts), found by the time its use ended.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

class Cdb_BadDebtsB final : public com::DualObject<Cdb_BadDebtsB, Idb_BadDebtsB> {
public:
    OVERRIDES_Idb_BadDebtsB
};
