// The goods whose count differed at a stock-taking (ComTab_CheckItem).
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_CheckItemO final : public com::DualObject<Cdb_CheckItemO, Idb_CheckItemO> {
public:
    OVERRIDES_Idb_CheckItemO
};
