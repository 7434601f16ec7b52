// The items of purchase receipts. Adding an item raises the good's stock by its quantity;
// removing or changing one never touches the stock.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_StockItemO final
    : public Ibus_StockItemO_Forward<com::DualObject<Cbus_StockItemO, Ibus_StockItemO>> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG StockID, BSTR CommodityName, SHORT Quantity, CY UnitPrice,
                                  _Connection* pConn_Commodity) override;
};
