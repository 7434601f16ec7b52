// The amounts a settlement took from members' stored value, and their totals.
#pragma once

#include "Yarrick.h"
#include "com/object.h"

class Cbus_RsvIncomeB final : public com::DualObject<Cbus_RsvIncomeB, Ibus_RsvIncomeB> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR PubTitle, DATE Tm, DATE DutyDate, LONG DutyID, BSTR UserID,
                                  BSTR UserType, CY SubMoney, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Business,
                                                     CY* TotalMoney) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                          DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID,
                                          BSTR UserType, _Connection* pConn_Business,
                                          _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalMoneyByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                                    DATE BeginDutyDate, DATE EndDutyDate,
                                                    BSTR UserID, BSTR UserType,
                                                    _Connection* pConn_Business,
                                                    CY* TotalMoney) override;
};
