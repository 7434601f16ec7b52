// The items of purchase receipts. Adding an item raises the good's stock by its quantity;
// removing or changing one never touches the stock.
#pragma once

#include "Feldspin.h"
#include "com/object.h"

class Cbus_StockItemO final : public com::DualObject<Cbus_StockItemO, Ibus_StockItemO> {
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
