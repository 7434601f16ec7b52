// Sales of stored value to members, handed on to the database. The members stand in an order
// of their own (the total and the list before Remove and SetSettlement).
#pragma once

#include "Harrolet.h"
#include "com/object.h"

class Cbus_MemberRsvSaleM final : public com::DualObject<Cbus_MemberRsvSaleM, Ibus_MemberRsvSaleM> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR MemberID, DATE EventTm, CY AddMoney, SHORT Event,
                                  LONG DutyID, BSTR PubTitle, SHORT Settlement, LONG Flag,
                                  _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE GetSumMoneyByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                                 SHORT Event, LONG DutyID, BSTR PubTitle,
                                                 SHORT Settlement, LONG Flag,
                                                 _Connection* pConn_Member,
                                                 CY* TotalMoney) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                          SHORT Event, LONG DutyID, BSTR PubTitle, SHORT Settlement,
                                          LONG Flag, _Connection* pConn_Member,
                                          _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE SetSettlement(LONG ID, SHORT Flag,
                                            _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Member,
                                           _Recordset** ppRs) override;
};
