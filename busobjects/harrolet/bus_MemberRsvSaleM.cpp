#include "bus_MemberRsvSaleM.h"

#include "DatabaseCall.h"
#include "Kinnery.h"

using harrolet::Forward;

HRESULT Cbus_MemberRsvSaleM::Add(BSTR MemberID, DATE EventTm, CY AddMoney, SHORT Event, LONG DutyID,
                                 BSTR PubTitle, SHORT Settlement, LONG Flag,
                                 _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberRsvSaleM, &Idb_MemberRsvSaleM::Add, MemberID, EventTm, AddMoney,
                   Event, DutyID, PubTitle, Settlement, Flag, pConn_Member);
}

HRESULT Cbus_MemberRsvSaleM::GetSumMoneyByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                                SHORT Event, LONG DutyID, BSTR PubTitle,
                                                SHORT Settlement, LONG Flag,
                                                _Connection* pConn_Member, CY* TotalMoney) {
    return Forward(CLSID_db_MemberRsvSaleM, &Idb_MemberRsvSaleM::GetSumMoneyByQuery, MemberID,
                   BeginEventTm, EndEventTm, Event, DutyID, PubTitle, Settlement, Flag,
                   pConn_Member, TotalMoney);
}

HRESULT Cbus_MemberRsvSaleM::ListByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                         SHORT Event, LONG DutyID, BSTR PubTitle, SHORT Settlement,
                                         LONG Flag, _Connection* pConn_Member, _Recordset** ppRs) {
    return Forward(CLSID_db_MemberRsvSaleM, &Idb_MemberRsvSaleM::ListByQuery, MemberID,
                   BeginEventTm, EndEventTm, Event, DutyID, PubTitle, Settlement, Flag,
                   pConn_Member, ppRs);
}

HRESULT Cbus_MemberRsvSaleM::Remove(LONG ID, _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberRsvSaleM, &Idb_MemberRsvSaleM::Remove, ID, pConn_Member);
}

HRESULT Cbus_MemberRsvSaleM::SetSettlement(LONG ID, SHORT Flag, _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberRsvSaleM, &Idb_MemberRsvSaleM::SetSettlement, ID, Flag,
                   pConn_Member);
}

HRESULT Cbus_MemberRsvSaleM::ListByDutyID(LONG DutyID, _Connection* pConn_Member,
                                          _Recordset** ppRs) {
    return Forward(CLSID_db_MemberRsvSaleM, &Idb_MemberRsvSaleM::ListByDutyID, DutyID, pConn_Member,
                   ppRs);
}
