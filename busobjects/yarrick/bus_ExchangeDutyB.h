// The duties (shifts). Saving a duty again replaces its record; the open duty is found,
// renamed and closed here.
#pragma once

#include "Yarrick.h"
#include "com/object.h"

class Cbus_ExchangeDutyB final : public com::DualObject<Cbus_ExchangeDutyB, Ibus_ExchangeDutyB> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG DutyID, BSTR PubTitle, DATE DutyDate, BSTR DutyName,
                                  CY CashOnHand, CY CashRemainToNextDuty, CY RemainedCashAdvPayment,
                                  CY RemainedRsvAdvPayment, CY CurCashAdvPayment,
                                  CY CurRsvAdvPayment, BSTR Principal, CY FactCashOnHand,
                                  _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG DutyID, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE RemoveByDate(DATE BeginDate, DATE EndDate,
                                           _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByDutyDate(DATE DutyDate, _Connection* pConn_Business,
                                             _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR PubTitle, DATE BeginDutyDate, DATE EndDutyDate,
                                          BSTR DutyName, BSTR Principal, SHORT MoneyBalance,
                                          _Connection* pConn_Business, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListMonths(_Connection* pConn_Business, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListDays(_Connection* pConn_Business, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE GetCurrent(_Connection* pConn_Business, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE FinishCurDuty(CY CashOnHand, CY CashRemainToNextDuty,
                                            CY CurCashAdvPayment, CY CurRsvAdvPayment,
                                            CY FactCashOnHand,
                                            _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE UpdateDutyName(BSTR DutyName, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE UpdatePrincipal(BSTR Principal, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                           _Recordset** ppRs) override;
};
