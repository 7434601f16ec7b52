// The goods discount of each user type (ComTab_CommodityDiscount), in percent.
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_CommodityDiscountO final
    : public com::DualObject<Cdb_CommodityDiscountO, Idb_CommodityDiscountO> {
public:
    OVERRIDES_Idb_CommodityDiscountO
};
