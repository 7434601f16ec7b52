// The stock-takings (ComTab_Check); the caller numbers them.
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_CheckO final : public com::DualObject<Cdb_CheckO, Idb_CheckO> {
public:
    OVERRIDES_Idb_CheckO
};
