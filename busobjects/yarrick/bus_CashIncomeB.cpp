#include "bus_CashIncomeB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_CashIncomeB::Add(BSTR PubTitle, DATE Tm, DATE DutyDate, LONG DutyID, SHORT IncomeType,
                              BSTR UserID, BSTR UserType, CY ResultMoney, CY FactMoney,
                              _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_CashIncomeB, &Idb_CashIncomeB::Add, PubTitle, Tm, DutyDate,
                            DutyID, IncomeType, UserID, UserType, ResultMoney, FactMoney,
                            pConn_Business);
}

HRESULT Cbus_CashIncomeB::Remove(LONG ID, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_CashIncomeB, &Idb_CashIncomeB::Remove, ID, pConn_Business);
}

HRESULT Cbus_CashIncomeB::ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                       _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_CashIncomeB, &Idb_CashIncomeB::ListByDutyID, DutyID,
                            pConn_Business, ppRs);
}

HRESULT Cbus_CashIncomeB::CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Business,
                                                 _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_CashIncomeB, &Idb_CashIncomeB::CalcTotalMoneyByDutyID, DutyID,
                            pConn_Business, ppRs);
}

HRESULT Cbus_CashIncomeB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                      DATE EndDutyDate, SHORT IncomeType, BSTR UserID,
                                      BSTR UserType, SHORT MoneyBalance,
                                      _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_CashIncomeB, &Idb_CashIncomeB::ListByQuery, PubTitle, BeginTm,
                            EndTm, BeginDutyDate, EndDutyDate, IncomeType, UserID, UserType,
                            MoneyBalance, pConn_Business, ppRs);
}

HRESULT Cbus_CashIncomeB::CalcTotalMoneyByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                                DATE BeginDutyDate, DATE EndDutyDate,
                                                SHORT IncomeType, BSTR UserID, BSTR UserType,
                                                SHORT MoneyBalance, _Connection* pConn_Business,
                                                _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_CashIncomeB, &Idb_CashIncomeB::CalcTotalMoneyByQuery, PubTitle,
                            BeginTm, EndTm, BeginDutyDate, EndDutyDate, IncomeType, UserID,
                            UserType, MoneyBalance, pConn_Business, ppRs);
}

HRESULT Cbus_CashIncomeB::CalcTotalMoneyByType(LONG DutyID, SHORT IncomeType,
                                               _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_CashIncomeB, &Idb_CashIncomeB::CalcTotalMoneyByType, DutyID,
                            IncomeType, pConn_Business, ppRs);
}
