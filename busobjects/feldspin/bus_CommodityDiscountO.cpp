/*
 * Saves a discount by removing the user type's row and adding the new one, both through one
 * database object that is created before either step is handed to ReplaceRow.
 */
#include "bus_CommodityDiscountO.h"

#include "Wharfel.h"
#include "busframe/ReplaceRow.h"
#include "com/activation.h"

HRESULT Cbus_CommodityDiscountO::Add(BSTR UserType, SHORT DiscountRate,
                                     _Connection* pConn_Commodity) {
    com::ComPtr<Idb_CommodityDiscountO> db;
    HRESULT status = com::CreateByClass(CLSID_db_CommodityDiscountO, db);
    if (FAILED(status)) return status;
    return busframe::ReplaceRow(
        pConn_Commodity, [&] { return db->Remove(UserType, pConn_Commodity); },
        [&] { return db->Add(UserType, DiscountRate, pConn_Commodity); });
}
