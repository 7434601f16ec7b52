/*
 * Passes each purchase receipt call on to a database object that is created for the call and
 * released before it returns. A failed creation or database call comes back as the status, and any
 * success becomes S_OK. Nothing is kept between calls, so they need no particular order.
 */
#include "bus_StockO.h"

#include "GoodsCall.h"
#include "Wharfel.h"

using feldspin::Forward;

HRESULT Cbus_StockO::Add(LONG StockID, DATE StockDate, BSTR Principal, BSTR BillID, BSTR Vender,
                         _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StockO, &Idb_StockO::Add, StockID, StockDate, Principal, BillID, Vender,
                   pConn_Commodity);
}

HRESULT Cbus_StockO::Remove(LONG StockID, _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StockO, &Idb_StockO::Remove, StockID, pConn_Commodity);
}

HRESULT Cbus_StockO::ListByQuery(LONG StockID, DATE BeginDate, DATE EndDate, BSTR Principal,
                                 BSTR BillID, BSTR Vender, _Connection* pConn_Commodity,
                                 _Recordset** ppRs) {
    return Forward(CLSID_db_StockO, &Idb_StockO::ListByQuery, StockID, BeginDate, EndDate,
                   Principal, BillID, Vender, pConn_Commodity, ppRs);
}

HRESULT Cbus_StockO::Update(LONG StockID, BSTR Principal, BSTR BillID, BSTR Vender,
                            _Connection* pConn_Commodity) {
    return Forward(CLSID_db_StockO, &Idb_StockO::Update, StockID, Principal, BillID, Vender,
                   pConn_Commodity);
}

// Forward turns success codes other than S_OK into S_OK, so callers learn the result from `MaxID`
// alone and should read it only after a success.
HRESULT Cbus_StockO::GetMaxID(_Connection* pConn_Commodity, LONG* MaxID) {
    return Forward(CLSID_db_StockO, &Idb_StockO::GetMaxID, pConn_Commodity, MaxID);
}
