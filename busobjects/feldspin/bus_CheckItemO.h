// The goods whose count differed at a stock-taking. Adding one corrects the good's stock by its
// quantity, upward for a surplus and downward for a shortage; removing or changing one never
// touches the stock.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_CheckItemO final
    : public Ibus_CheckItemO_Forward<com::DualObject<Cbus_CheckItemO, Ibus_CheckItemO>> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckID, BSTR CommodityName, VARIANT_BOOL CheckResult,
                                  SHORT Quantity, _Connection* pConn_Commodity) override;
};
