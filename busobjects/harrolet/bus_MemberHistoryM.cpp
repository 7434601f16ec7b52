#include "bus_MemberHistoryM.h"

#include "DatabaseCall.h"
#include "Kinnery.h"

using harrolet::Forward;

HRESULT Cbus_MemberHistoryM::Add(BSTR MemberID, DATE EventTm, SHORT Event, CY EventMoney,
                                 LONG DutyID, DATE DutyDate, BSTR PubTitle,
                                 _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberHistoryM, &Idb_MemberHistoryM::Add, MemberID, EventTm, Event,
                   EventMoney, DutyID, DutyDate, PubTitle, pConn_Member);
}

HRESULT Cbus_MemberHistoryM::Remove(LONG ID, _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberHistoryM, &Idb_MemberHistoryM::Remove, ID, pConn_Member);
}

HRESULT Cbus_MemberHistoryM::ListByMemberID(BSTR MemberID, _Connection* pConn_Member,
                                            _Recordset** ppRs) {
    return Forward(CLSID_db_MemberHistoryM, &Idb_MemberHistoryM::ListByMemberID, MemberID,
                   pConn_Member, ppRs);
}

HRESULT Cbus_MemberHistoryM::ListByQuery(BSTR MemberID, DATE BeginTm, DATE EndTm, SHORT Event,
                                         LONG DutyID, BSTR PubTitle, _Connection* pConn_Member,
                                         _Recordset** ppRs) {
    return Forward(CLSID_db_MemberHistoryM, &Idb_MemberHistoryM::ListByQuery, MemberID, BeginTm,
                   EndTm, Event, DutyID, PubTitle, pConn_Member, ppRs);
}

HRESULT Cbus_MemberHistoryM::CalcTotalMoneyByQuery(BSTR MemberID, DATE BeginTm, DATE EndTm,
                                                   SHORT Event, _Connection* pConn_Member,
                                                   CY* TotalMoney) {
    return Forward(CLSID_db_MemberHistoryM, &Idb_MemberHistoryM::CalcTotalMoneyByQuery, MemberID,
                   BeginTm, EndTm, Event, pConn_Member, TotalMoney);
}
