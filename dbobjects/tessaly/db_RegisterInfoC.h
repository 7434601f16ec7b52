// The identity registrations by user number (CurTab_Registry). A registration outlives its
// account and serves the next account of the same number, so nothing here deletes one.
#pragma once

#include "TessalyBases.h"
#include "com/object.h"

class Cdb_RegisterInfoC final : public com::DualObject<Cdb_RegisterInfoC, Idb_RegisterInfoC> {
public:
    OVERRIDES_Idb_RegisterInfoC
};
