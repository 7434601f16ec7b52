// The journal of a member's money events (MemTab_History).
#pragma once

#include "Kinnery.h"
#include "com/object.h"

class Cdb_MemberHistoryM final : public com::DualObject<Cdb_MemberHistoryM, Idb_MemberHistoryM> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR MemberID, DATE EventTm, SHORT Event, CY EventMoney,
                                  LONG DutyID, DATE DutyDate, BSTR PubTitle,
                                  _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE ListByMemberID(BSTR MemberID, _Connection* pConn_Member,
                                             _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR MemberID, DATE BeginTm, DATE EndTm, SHORT Event,
                                          LONG DutyID, BSTR PubTitle, _Connection* pConn_Member,
                                          _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalMoneyByQuery(BSTR MemberID, DATE BeginTm, DATE EndTm,
                                                    SHORT Event, _Connection* pConn_Member,
                                                    CY* TotalMoney) override;
};
