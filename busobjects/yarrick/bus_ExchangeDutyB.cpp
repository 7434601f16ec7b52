#include "bus_ExchangeDutyB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_ExchangeDutyB::Add(LONG DutyID, BSTR PubTitle, DATE DutyDate, BSTR DutyName,
                                CY CashOnHand, CY CashRemainToNextDuty, CY RemainedCashAdvPayment,
                                CY RemainedRsvAdvPayment, CY CurCashAdvPayment, CY CurRsvAdvPayment,
                                BSTR Principal, CY FactCashOnHand, _Connection* pConn_Business) {
    com::ComPtr<Idb_ExchangeDutyB> db;
    HRESULT status = yarrick::CreateByClass(CLSID_db_ExchangeDutyB, db);
    if (FAILED(status)) return status;
    return yarrick::ReplaceRow(
        pConn_Business, [&] { return db->Remove(DutyID, pConn_Business); },
        [&] {
            return db->Add(DutyID, PubTitle, DutyDate, DutyName, CashOnHand, CashRemainToNextDuty,
                           RemainedCashAdvPayment, RemainedRsvAdvPayment, CurCashAdvPayment,
                           CurRsvAdvPayment, Principal, FactCashOnHand, pConn_Business);
        });
}

HRESULT Cbus_ExchangeDutyB::Remove(LONG DutyID, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::Remove, DutyID,
                            pConn_Business);
}

HRESULT Cbus_ExchangeDutyB::RemoveByDate(DATE BeginDate, DATE EndDate,
                                         _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::RemoveByDate, BeginDate,
                            EndDate, pConn_Business);
}

HRESULT Cbus_ExchangeDutyB::ListByDutyDate(DATE DutyDate, _Connection* pConn_Business,
                                           _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::ListByDutyDate, DutyDate,
                            pConn_Business, ppRs);
}

HRESULT Cbus_ExchangeDutyB::ListByQuery(BSTR PubTitle, DATE BeginDutyDate, DATE EndDutyDate,
                                        BSTR DutyName, BSTR Principal, SHORT MoneyBalance,
                                        _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::ListByQuery, PubTitle,
                            BeginDutyDate, EndDutyDate, DutyName, Principal, MoneyBalance,
                            pConn_Business, ppRs);
}

HRESULT Cbus_ExchangeDutyB::ListMonths(_Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::ListMonths, pConn_Business,
                            ppRs);
}

HRESULT Cbus_ExchangeDutyB::ListDays(_Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::ListDays, pConn_Business,
                            ppRs);
}

HRESULT Cbus_ExchangeDutyB::GetCurrent(_Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::GetCurrent, pConn_Business,
                            ppRs);
}

HRESULT Cbus_ExchangeDutyB::FinishCurDuty(CY CashOnHand, CY CashRemainToNextDuty,
                                          CY CurCashAdvPayment, CY CurRsvAdvPayment,
                                          CY FactCashOnHand, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::FinishCurDuty, CashOnHand,
                            CashRemainToNextDuty, CurCashAdvPayment, CurRsvAdvPayment,
                            FactCashOnHand, pConn_Business);
}

HRESULT Cbus_ExchangeDutyB::UpdateDutyName(BSTR DutyName, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::UpdateDutyName, DutyName,
                            pConn_Business);
}

HRESULT Cbus_ExchangeDutyB::UpdatePrincipal(BSTR Principal, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::UpdatePrincipal, Principal,
                            pConn_Business);
}

HRESULT Cbus_ExchangeDutyB::ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                         _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_ExchangeDutyB, &Idb_ExchangeDutyB::ListByDutyID, DutyID,
                            pConn_Business, ppRs);
}
