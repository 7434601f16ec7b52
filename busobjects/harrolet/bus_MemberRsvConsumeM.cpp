#include "bus_MemberRsvConsumeM.h"

#include "DatabaseCall.h"
#include "Kinnery.h"

using harrolet::Forward;

HRESULT Cbus_MemberRsvConsumeM::Add(BSTR MemberID, DATE EventTm, CY AddMoney, LONG DutyID,
                                    BSTR PubTitle, SHORT Settlement, LONG Flag,
                                    _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberRsvConsumeM, &Idb_MemberRsvConsumeM::Add, MemberID, EventTm,
                   AddMoney, DutyID, PubTitle, Settlement, Flag, pConn_Member);
}

HRESULT Cbus_MemberRsvConsumeM::GetSumMoneyByQuery(BSTR MemberID, DATE BeginEventTm,
                                                   DATE EndEventTm, LONG DutyID, BSTR PubTitle,
                                                   SHORT Settlement, LONG Flag,
                                                   _Connection* pConn_Member, CY* TotalMoney) {
    return Forward(CLSID_db_MemberRsvConsumeM, &Idb_MemberRsvConsumeM::GetSumMoneyByQuery, MemberID,
                   BeginEventTm, EndEventTm, DutyID, PubTitle, Settlement, Flag, pConn_Member,
                   TotalMoney);
}

HRESULT Cbus_MemberRsvConsumeM::ListByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                            LONG DutyID, BSTR PubTitle, SHORT Settlement, LONG Flag,
                                            _Connection* pConn_Member, _Recordset** ppRs) {
    return Forward(CLSID_db_MemberRsvConsumeM, &Idb_MemberRsvConsumeM::ListByQuery, MemberID,
                   BeginEventTm, EndEventTm, DutyID, PubTitle, Settlement, Flag, pConn_Member,
                   ppRs);
}

HRESULT Cbus_MemberRsvConsumeM::Remove(LONG ID, _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberRsvConsumeM, &Idb_MemberRsvConsumeM::Remove, ID, pConn_Member);
}

HRESULT Cbus_MemberRsvConsumeM::SetSettlement(LONG ID, SHORT Flag, _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberRsvConsumeM, &Idb_MemberRsvConsumeM::SetSettlement, ID, Flag,
                   pConn_Member);
}

HRESULT Cbus_MemberRsvConsumeM::ListByDutyID(LONG DutyID, _Connection* pConn_Member,
                                             _Recordset** ppRs) {
    return Forward(CLSID_db_MemberRsvConsumeM, &Idb_MemberRsvConsumeM::ListByDutyID, DutyID,
                   pConn_Member, ppRs);
}

HRESULT Cbus_MemberRsvConsumeM::ListConsumeDESMember(DATE BeginEventTm, DATE EndEventTm,
                                                     LONG DutyID, BSTR PubTitle, SHORT Settlement,
                                                     LONG Flag, _Connection* pConn_Member,
                                                     _Recordset** ppRs) {
    return Forward(CLSID_db_MemberRsvConsumeM, &Idb_MemberRsvConsumeM::ListConsumeDESMember,
                   BeginEventTm, EndEventTm, DutyID, PubTitle, Settlement, Flag, pConn_Member,
                   ppRs);
}
