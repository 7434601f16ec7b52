// The goods discount of each user type. Saving a rate replaces the user type's row, so a user
// type keeps at most one.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_CommodityDiscountO final
    : public Ibus_CommodityDiscountO_Forward<
          com::DualObject<Cbus_CommodityDiscountO, Ibus_CommodityDiscountO>> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR UserType, SHORT DiscountRate,
                                  _Connection* pConn_Commodity) override;
};
