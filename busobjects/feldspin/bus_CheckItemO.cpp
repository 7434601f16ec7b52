#include "bus_CheckItemO.h"

#include "StockKeeping.h"
#include "Wharfel.h"

// The result, not the quantity's sign, tells a surplus from a shortage; the quantity is widened
// before it is negated, so -32768 counts as the shortage it says.
HRESULT Cbus_CheckItemO::Add(LONG CheckID, BSTR CommodityName, VARIANT_BOOL CheckResult,
                             SHORT Quantity, _Connection* pConn_Commodity) {
    const LONG amount = CheckResult ? LONG{Quantity} : -LONG{Quantity};
    return feldspin::WriteThenStock<Idb_CheckItemO>(
        CLSID_db_CheckItemO,
        [&](Idb_CheckItemO* db) {
            return db->Add(CheckID, CommodityName, CheckResult, Quantity, pConn_Commodity);
        },
        feldspin::MoveStock(CommodityName, amount, pConn_Commodity));
}
