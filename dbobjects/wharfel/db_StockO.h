// The purchase receipts (ComTab_Stock); the caller numbers them.
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_StockO final : public com::DualObject<Cdb_StockO, Idb_StockO> {
public:
    OVERRIDES_Idb_StockO
};
