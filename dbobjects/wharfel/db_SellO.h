// The goods sold (ComTab_Sell), one row per good on one occasion.
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_SellO final : public com::DualObject<Cdb_SellO, Idb_SellO> {
public:
    OVERRIDES_Idb_SellO
};
