#include "bus_StockItemO.h"

#include "StockKeeping.h"
#include "Wharfel.h"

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
