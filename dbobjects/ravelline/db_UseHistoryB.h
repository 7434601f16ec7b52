// The machine periods of a check-out (BusTab_UseHistory), filed under its check-out number.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

class Cdb_UseHistoryB final : public com::DualObject<Cdb_UseHistoryB, Idb_UseHistoryB> {
public:
    OVERRIDES_Idb_UseHistoryB
};
