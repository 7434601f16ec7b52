// The sale lines. A line added with IsChangeStock lowers the good's stock by its quantity;
// removing a line never touches the stock.
#pragma once

#include "Feldspin.h"
#include "com/object.h"

class Cbus_SellO final : public com::DualObject<Cbus_SellO, Ibus_SellO> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate,
                                  DATE DealTm, BSTR CommodityName, CY UnitPriceAfterDiscount,
                                  SHORT Quantity, SHORT PaymentMode, BSTR Remark,
                                  VARIANT_BOOL IsChangeStock,
                                  _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE GetByCheckOutID(LONG CheckOutID, _Connection* pConn_Commodity,
                                              _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Commodity,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR PubTitle, DATE BeginDutyDate, DATE EndDutyDate,
                                          BSTR CommodityName, SHORT PaymentMode,
                                          _Connection* pConn_Commodity, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Commodity,
                                                     CY* TotalMoney) override;
};
