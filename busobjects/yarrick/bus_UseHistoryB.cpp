#include "bus_UseHistoryB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_UseHistoryB::Add(LONG CheckOutID, DATE BeginTm, DATE EndTm, SHORT UseMode,
                              BSTR MachineID, SHORT MachineType, BSTR IPAddr,
                              _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_UseHistoryB, &Idb_UseHistoryB::Add, CheckOutID, BeginTm, EndTm,
                            UseMode, MachineID, MachineType, IPAddr, pConn_Business);
}

HRESULT Cbus_UseHistoryB::ListByCheckID(LONG CheckOutID, _Connection* pConn_Business,
                                        _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_UseHistoryB, &Idb_UseHistoryB::ListByCheckID, CheckOutID,
                            pConn_Business, ppRs);
}
