/*
 * Passes each storage call on to a database object created for that call. The stock steps of the
 * other goods classes end here, so a failure returned from these members becomes the status of the
 * sale, purchase or stock-taking behind it.
 */
#include "bus_StorageO.h"

#include "GoodsCall.h"
#include "Wharfel.h"

using feldspin::Forward;

HRESULT Cbus_StorageO::Add(BSTR CommodityName, SHORT Quantity, _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StorageO, &Idb_StorageO::Add, CommodityName, Quantity, pConn_Commodity);
}

HRESULT Cbus_StorageO::RemoveByCommodityName(BSTR CommodityName, _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StorageO, &Idb_StorageO::RemoveByCommodityName, CommodityName,
                   pConn_Commodity);
}

// `Quantity` is a difference, not a new total: on a stock of 10, a sale of 3 arrives as -3 and
// leaves 7.
HRESULT Cbus_StorageO::ModifyQuantityByCommodityName(BSTR CommodityName, LONG Quantity,
                                                     _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StorageO, &Idb_StorageO::ModifyQuantityByCommodityName, CommodityName,
                   Quantity, pConn_Commodity);
}

HRESULT Cbus_StorageO::ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) {
    return Forward(CLSID_db_StorageO, &Idb_StorageO::ListAll, pConn_Commodity, ppRs);
}

HRESULT Cbus_StorageO::ListByCommodityName(BSTR CommodityName, _Connection* pConn_Commodity,
                                           _Recordset** ppRs) {
    return Forward(CLSID_db_StorageO, &Idb_StorageO::ListByCommodityName, CommodityName,
                   pConn_Commodity, ppRs);
}
