// The goods sold (ComTab_Sell), one row per good on one occasion.
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_SellO final : public com::DualObject<Cdb_SellO, Idb_SellO> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate,
                                  DATE DealTm, BSTR CommodityName, CY UnitPriceAfterDiscount,
                                  SHORT Quantity, SHORT PaymentMode, BSTR Remark,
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
