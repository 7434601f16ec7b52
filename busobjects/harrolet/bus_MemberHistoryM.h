// A member's money events (opened, stored value added, paid, ...), handed on to the database.
#pragma once

#include "Harrolet.h"
#include "com/object.h"

class Cbus_MemberHistoryM final : public com::DualObject<Cbus_MemberHistoryM, Ibus_MemberHistoryM> {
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
