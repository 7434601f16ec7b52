// The use segments of the open accounts (CurTab_UseHistory): one row per stretch of use on one
// machine in one use mode; the account's latest row carries CurFlag 1.
#pragma once

#include "TessalyBases.h"
#include "com/object.h"

class Cdb_UseHistoryC final : public com::DualObject<Cdb_UseHistoryC, Idb_UseHistoryC> {
public:
    OVERRIDES_Idb_UseHistoryC
};
