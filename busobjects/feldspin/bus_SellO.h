// The sale lines. A line added with IsChangeStock lowers the good's stock by its quantity;
// removing a line never touches the stock.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_SellO final : public Ibus_SellO_Forward<com::DualObject<Cbus_SellO, Ibus_SellO>> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate,
                                  DATE DealTm, BSTR CommodityName, CY UnitPriceAfterDiscount,
                                  SHORT Quantity, SHORT PaymentMode, BSTR Remark,
                                  VARIANT_BOOL IsChangeStock,
                                  _Connection* pConn_Commodity) override;
};
