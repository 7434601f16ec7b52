/*
 * Passes each stock-taking call on to a database object made for that call alone, so this class
 * holds no state and its calls need no order. Forward copies its arguments, but `ppRs` and `MaxID`
 * are pointers, so the database object still writes into the caller's variables.
 */
#include "bus_CheckO.h"

#include "GoodsCall.h"
#include "Wharfel.h"

using feldspin::Forward;

HRESULT Cbus_CheckO::Add(LONG CheckID, DATE CheckDate, BSTR Principal, BSTR Remark,
                         _Connection* pConn_Commodity) {
    return Forward(CLSID_db_CheckO, &Idb_CheckO::Add, CheckID, CheckDate, Principal, Remark,
                   pConn_Commodity);
}

HRESULT Cbus_CheckO::Remove(LONG CheckID, _Connection* pConn_Commodity) {
    return Forward(CLSID_db_CheckO, &Idb_CheckO::Remove, CheckID, pConn_Commodity);
}

HRESULT Cbus_CheckO::ListByQuery(LONG CheckID, DATE BeginDate, DATE EndDate, BSTR Principal,
                                 _Connection* pConn_Commodity, _Recordset** ppRs) {
    return Forward(CLSID_db_CheckO, &Idb_CheckO::ListByQuery, CheckID, BeginDate, EndDate,
                   Principal, pConn_Commodity, ppRs);
}

HRESULT Cbus_CheckO::GetMaxID(_Connection* pConn_Commodity, LONG* MaxID) {
    return Forward(CLSID_db_CheckO, &Idb_CheckO::GetMaxID, pConn_Commodity, MaxID);
}
