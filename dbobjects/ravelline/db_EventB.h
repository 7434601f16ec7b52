// The operator-event log of the cafe (BusTab_Event), filed under the duty.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

class Cdb_EventB final : public com::DualObject<Cdb_EventB, Idb_EventB> {
public:
    OVERRIDES_Idb_EventB
};
