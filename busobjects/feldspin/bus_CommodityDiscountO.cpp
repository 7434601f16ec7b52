#include "bus_CommodityDiscountO.h"

#include "GoodsCall.h"
#include "Wharfel.h"

using feldspin::Forward;

HRESULT Cbus_CommodityDiscountO::Add(BSTR UserType, SHORT DiscountRate,
                                     _Connection* pConn_Commodity) {
    com::ComPtr<Idb_CommodityDiscountO> db;
    HRESULT status = feldspin::CreateByClass(CLSID_db_CommodityDiscountO, db);
    if (FAILED(status)) return status;
    return feldspin::ReplaceRow(
        pConn_Commodity, [&] { return db->Remove(UserType, pConn_Commodity); },
        [&] { return db->Add(UserType, DiscountRate, pConn_Commodity); });
}

HRESULT Cbus_CommodityDiscountO::Remove(BSTR UserType, _Connection* pConn_Commodity) {
    return Forward(CLSID_db_CommodityDiscountO, &Idb_CommodityDiscountO::Remove, UserType,
                   pConn_Commodity);
}

HRESULT Cbus_CommodityDiscountO::GetByUserType(BSTR UserType, _Connection* pConn_Commodity,
                                               _Recordset** ppRs) {
    return Forward(CLSID_db_CommodityDiscountO, &Idb_CommodityDiscountO::GetByUserType, UserType,
                   pConn_Commodity, ppRs);
}

HRESULT Cbus_CommodityDiscountO::ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) {
    return Forward(CLSID_db_CommodityDiscountO, &Idb_CommodityDiscountO::ListAll, pConn_Commodity,
                   ppRs);
}

HRESULT Cbus_CommodityDiscountO::Update(BSTR UserType, SHORT DiscountRate,
                                        _Connection* pConn_Commodity) {
    return Forward(CLSID_db_CommodityDiscountO, &Idb_CommodityDiscountO::Update, UserType,
                   DiscountRate, pConn_Commodity);
}
