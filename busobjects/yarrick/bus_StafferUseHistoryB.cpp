#include "bus_StafferUseHistoryB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_StafferUseHistoryB::Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, BSTR UserID,
                                     DATE BeginTm, DATE EndTm, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_StafferUseHistoryB, &Idb_StafferUseHistoryB::Add, PubTitle,
                            DutyDate, DutyID, UserID, BeginTm, EndTm, pConn_Business);
}

HRESULT Cbus_StafferUseHistoryB::Remove(LONG ID, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_StafferUseHistoryB, &Idb_StafferUseHistoryB::Remove, ID,
                            pConn_Business);
}

HRESULT Cbus_StafferUseHistoryB::ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                              _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_StafferUseHistoryB, &Idb_StafferUseHistoryB::ListByDutyID,
                            DutyID, pConn_Business, ppRs);
}

HRESULT Cbus_StafferUseHistoryB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                             DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID,
                                             _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_StafferUseHistoryB, &Idb_StafferUseHistoryB::ListByQuery,
                            PubTitle, BeginTm, EndTm, BeginDutyDate, EndDutyDate, UserID,
                            pConn_Business, ppRs);
}
