// The goods on sale (ComTab_CommodityType), addressed by their three-digit code.
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_CommodityO final : public com::DualObject<Cdb_CommodityO, Idb_CommodityO> {
public:
    OVERRIDES_Idb_CommodityO
};
