#include "bus_EventB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_EventB::Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, DATE Tm, BSTR Principal,
                         BSTR EventName, BSTR Remark, SHORT EventLevel,
                         _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_EventB, &Idb_EventB::Add, PubTitle, DutyDate, DutyID, Tm,
                            Principal, EventName, Remark, EventLevel, pConn_Business);
}

HRESULT Cbus_EventB::Remove(LONG ID, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_EventB, &Idb_EventB::Remove, ID, pConn_Business);
}

HRESULT Cbus_EventB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_EventB, &Idb_EventB::ListByDutyID, DutyID, pConn_Business,
                            ppRs);
}

HRESULT Cbus_EventB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                 DATE EndDutyDate, BSTR Principal, BSTR EventName, SHORT EventLevel,
                                 _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_EventB, &Idb_EventB::ListByQuery, PubTitle, BeginTm, EndTm,
                            BeginDutyDate, EndDutyDate, Principal, EventName, EventLevel,
                            pConn_Business, ppRs);
}
