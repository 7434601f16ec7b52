#include "bus_StockItemO.h"

#include "StockKeeping.h"
#include "Wharfel.h"

using feldspin::Forward;

// Whether or not the good is stock-kept: a good without a storage row simply keeps none.
HRESULT Cbus_StockItemO::Add(LONG StockID, BSTR CommodityName, SHORT Quantity, CY UnitPrice,
                             _Connection* pConn_Commodity) {
    return feldspin::WriteThenStock<Idb_StockItemO>(
        CLSID_db_StockItemO,
        [&](Idb_StockItemO* db) {
            return db->Add(StockID, CommodityName, Quantity, UnitPrice, pConn_Commodity);
        },
        feldspin::MoveStock(CommodityName, LONG{Quantity}, pConn_Commodity));
}

HRESULT Cbus_StockItemO::Remove(LONG ID, _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StockItemO, &Idb_StockItemO::Remove, ID, pConn_Commodity);
}

HRESULT Cbus_StockItemO::Update(LONG ID, BSTR CommodityName, SHORT Quantity, CY UnitPrice,
                                _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StockItemO, &Idb_StockItemO::Update, ID, CommodityName, Quantity,
                   UnitPrice, pConn_Commodity);
}

HRESULT Cbus_StockItemO::ListByStockID(LONG StockID, _Connection* pConn_Commodity,
                                       _Recordset** ppRs) {
    return Forward(CLSID_db_StockItemO, &Idb_StockItemO::ListByStockID, StockID, pConn_Commodity,
                   ppRs);
}

HRESULT Cbus_StockItemO::GetTotalMoneyByStockID(LONG StockID, _Connection* pConn_Commodity,
                                                CY* TotalMoney) {
    return Forward(CLSID_db_StockItemO, &Idb_StockItemO::GetTotalMoneyByStockID, StockID,
                   pConn_Commodity, TotalMoney);
}
