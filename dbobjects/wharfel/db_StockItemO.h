// The lines of the purchase receipts (ComTab_StockItem), numbered by the database.
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_StockItemO final : public com::DualObject<Cdb_StockItemO, Idb_StockItemO> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG StockID, BSTR CommodityName, SHORT Quantity, CY UnitPrice,
                                  _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Update(LONG ID, BSTR CommodityName, SHORT Quantity, CY UnitPrice,
                                     _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE ListByStockID(LONG StockID, _Connection* pConn_Commodity,
                                            _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE GetTotalMoneyByStockID(LONG StockID, _Connection* pConn_Commodity,
                                                     CY* TotalMoney) override;
};
