// The journal of payments out of members' stored value (MemTab_RsvConsume).
#pragma once

#include "Kinnery.h"
#include "com/object.h"

class Cdb_MemberRsvConsumeM final
    : public com::DualObject<Cdb_MemberRsvConsumeM, Idb_MemberRsvConsumeM> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR MemberID, DATE EventTm, CY AddMoney, LONG DutyID,
                                  BSTR PubTitle, SHORT Settlement, LONG Flag,
                                  _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE SetSettlement(LONG ID, SHORT Flag,
                                            _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                          LONG DutyID, BSTR PubTitle, SHORT Settlement, LONG Flag,
                                          _Connection* pConn_Member, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE GetSumMoneyByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                                 LONG DutyID, BSTR PubTitle, SHORT Settlement,
                                                 LONG Flag, _Connection* pConn_Member,
                                                 CY* TotalMoney) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Member,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListConsumeDESMember(DATE BeginEventTm, DATE EndEventTm, LONG DutyID,
                                                   BSTR PubTitle, SHORT Settlement, LONG Flag,
                                                   _Connection* pConn_Member,
                                                   _Recordset** ppRs) override;
};
