// The machine uses of staff users (BusTab_StafferUse), filed under the duty and found by the
// time they ended.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

class Cdb_StafferUseHistoryB final
    : public com::DualObject<Cdb_StafferUseHistoryB, Idb_StafferUseHistoryB> {
public:
    OVERRIDES_Idb_StafferUseHistoryB
};
