// The lines of the purchase receipts (ComTab_StockItem), numbered by the database.
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_StockItemO final : public com::DualObject<Cdb_StockItemO, Idb_StockItemO> {
public:
    OVERRIDES_Idb_StockItemO
};
