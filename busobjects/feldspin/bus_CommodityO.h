// The goods on sale. Saving a good replaces the row of its code; a stock-kept good gets a
// storage row when its name has none.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_CommodityO final
    : public Ibus_CommodityO_Forward<com::DualObject<Cbus_CommodityO, Ibus_CommodityO>> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR CommodityID, BSTR CommodityName, BSTR UnitName, CY UnitPrice,
                                  VARIANT_BOOL ChangeStock, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Update(BSTR CommodityID, BSTR CommodityName, BSTR UnitName,
                                     CY UnitPrice, VARIANT_BOOL ChangeStock,
                                     _Connection* pConn_Commodity) override;
};
