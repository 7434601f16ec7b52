/*
 * Saves goods in two steps: the goods row is written first, then a storage row is made sure of
 * when the good is stock-kept. Add replaces the row of the same code, while Update changes it in
 * place. A failed storage step is reported, but the goods row stays.
 */
#include "bus_CommodityO.h"

#include "StockKeeping.h"
#include "Wharfel.h"
#include "busframe/ReplaceRow.h"

namespace {

// A good that is not stock-kept gets no storage row, and a row its name already has is left
// alone; the row's quantity is never touched here.
feldspin::StockStep StorageRowOf(VARIANT_BOOL changeStock, BSTR name, _Connection* connection) {
    // Clearing the flag on a good that was stock-kept therefore leaves its old storage row in
    // place.
    if (!changeStock) return feldspin::KeepStock();
    return [=](Ibus_StorageO* storage) {
        return feldspin::EnsureStorageRow(storage, name, connection);
    };
}

}  // namespace

HRESULT Cbus_CommodityO::Add(BSTR CommodityID, BSTR CommodityName, BSTR UnitName, CY UnitPrice,
                             VARIANT_BOOL ChangeStock, _Connection* pConn_Commodity) {
    return feldspin::WriteThenStock<Idb_CommodityO>(
        CLSID_db_CommodityO,
        [&](Idb_CommodityO* db) {
            return busframe::ReplaceRow(
                pConn_Commodity, [&] { return db->Remove(CommodityID, pConn_Commodity); },
                [&] {
                    return db->Add(CommodityID, CommodityName, UnitName, UnitPrice, ChangeStock,
                                   pConn_Commodity);
                });
        },
        StorageRowOf(ChangeStock, CommodityName, pConn_Commodity));
}

// After a rename the storage row is looked up under the new name; the row of the old name and its
// quantity are not carried over.
HRESULT Cbus_CommodityO::Update(BSTR CommodityID, BSTR CommodityName, BSTR UnitName, CY UnitPrice,
                                VARIANT_BOOL ChangeStock, _Connection* pConn_Commodity) {
    return feldspin::WriteThenStock<Idb_CommodityO>(
        CLSID_db_CommodityO,
        [&](Idb_CommodityO* db) {
            return db->Update(CommodityID, CommodityName, UnitName, UnitPrice, ChangeStock,
                              pConn_Commodity);
        },
        StorageRowOf(ChangeStock, CommodityName, pConn_Commodity));
}
