#include "bus_BadDebtsB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_BadDebtsB::Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, BSTR UserID, BSTR UserType,
                            DATE BeginTm, DATE EndTm, CY ComputerConsume, CY ServiceConsume,
                            BSTR Reason, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_BadDebtsB, &Idb_BadDebtsB::Add, PubTitle, DutyDate, DutyID,
                            UserID, UserType, BeginTm, EndTm, ComputerConsume, ServiceConsume,
                            Reason, pConn_Business);
}

HRESULT Cbus_BadDebtsB::Remove(LONG ID, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_BadDebtsB, &Idb_BadDebtsB::Remove, ID, pConn_Business);
}

HRESULT Cbus_BadDebtsB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_BadDebtsB, &Idb_BadDebtsB::ListByDutyID, DutyID,
                            pConn_Business, ppRs);
}

HRESULT Cbus_BadDebtsB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                    DATE EndDutyDate, BSTR UserID, BSTR UserType, BSTR Reason,
                                    _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_BadDebtsB, &Idb_BadDebtsB::ListByQuery, PubTitle, BeginTm,
                            EndTm, BeginDutyDate, EndDutyDate, UserID, UserType, Reason,
                            pConn_Business, ppRs);
}
