// The amounts that settlements took from members' stored value (BusTab_RsvIncome), booked
// against the duty in which they happened.
#pragma once

#include "Ravelline.h"
#include "com/object.h"

namespace dbframe {
class QueryCommand;
}

class Cdb_RsvIncomeB final : public com::DualObject<Cdb_RsvIncomeB, Idb_RsvIncomeB> {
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

private:
    static void Filter(dbframe::QueryCommand& query, BSTR PubTitle, DATE BeginTm, DATE EndTm,
                       DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID, BSTR UserType);
};
