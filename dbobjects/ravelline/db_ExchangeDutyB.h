// The duties (shifts) of the cafe (BusTab_Duty). The open duty is the row whose FactCashOnHand
// is -1; closing it writes the counted cash there.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

class Cdb_ExchangeDutyB final : public com::DualObject<Cdb_ExchangeDutyB, Idb_ExchangeDutyB> {
public:
    OVERRIDES_Idb_ExchangeDutyB
};
