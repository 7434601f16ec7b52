#include "bus_RsvIncomeB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_RsvIncomeB::Add(BSTR PubTitle, DATE Tm, DATE DutyDate, LONG DutyID, BSTR UserID,
                             BSTR UserType, CY SubMoney, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_RsvIncomeB, &Idb_RsvIncomeB::Add, PubTitle, Tm, DutyDate,
                            DutyID, UserID, UserType, SubMoney, pConn_Business);
}

HRESULT Cbus_RsvIncomeB::Remove(LONG ID, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_RsvIncomeB, &Idb_RsvIncomeB::Remove, ID, pConn_Business);
}

HRESULT Cbus_RsvIncomeB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_RsvIncomeB, &Idb_RsvIncomeB::ListByDutyID, DutyID,
                            pConn_Business, ppRs);
}

HRESULT Cbus_RsvIncomeB::CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Business,
                                                CY* TotalMoney) {
    return yarrick::Forward(CLSID_db_RsvIncomeB, &Idb_RsvIncomeB::CalcTotalMoneyByDutyID, DutyID,
                            pConn_Business, TotalMoney);
}

HRESULT Cbus_RsvIncomeB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                     DATE EndDutyDate, BSTR UserID, BSTR UserType,
                                     _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_RsvIncomeB, &Idb_RsvIncomeB::ListByQuery, PubTitle, BeginTm,
                            EndTm, BeginDutyDate, EndDutyDate, UserID, UserType, pConn_Business,
                            ppRs);
}

HRESULT Cbus_RsvIncomeB::CalcTotalMoneyByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                               DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID,
                                               BSTR UserType, _Connection* pConn_Business,
                                               CY* TotalMoney) {
    return yarrick::Forward(CLSID_db_RsvIncomeB, &Idb_RsvIncomeB::CalcTotalMoneyByQuery, PubTitle,
                            BeginTm, EndTm, BeginDutyDate, EndDutyDate, UserID, UserType,
                            pConn_Business, TotalMoney);
}
