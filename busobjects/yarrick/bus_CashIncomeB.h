// The money that crosses the desk, typed by income type, and its totals for the duty.
#pragma once

#include "Yarrick.h"
#include "com/object.h"

class Cbus_CashIncomeB final : public com::DualObject<Cbus_CashIncomeB, Ibus_CashIncomeB> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR PubTitle, DATE Tm, DATE DutyDate, LONG DutyID,
                                  SHORT IncomeType, BSTR UserID, BSTR UserType, CY ResultMoney,
                                  CY FactMoney, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Business,
                                                     _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                          DATE BeginDutyDate, DATE EndDutyDate, SHORT IncomeType,
                                          BSTR UserID, BSTR UserType, SHORT MoneyBalance,
                                          _Connection* pConn_Business, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalMoneyByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                                    DATE BeginDutyDate, DATE EndDutyDate,
                                                    SHORT IncomeType, BSTR UserID, BSTR UserType,
                                                    SHORT MoneyBalance, _Connection* pConn_Business,
                                                    _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalMoneyByType(LONG DutyID, SHORT IncomeType,
                                                   _Connection* pConn_Business,
                                                   _Recordset** ppRs) override;
};
