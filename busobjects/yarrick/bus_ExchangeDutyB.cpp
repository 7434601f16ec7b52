#include "bus_ExchangeDutyB.h"

#include "Ravelline.h"
#include "busframe/ReplaceRow.h"
#include "com/activation.h"

HRESULT Cbus_ExchangeDutyB::Add(LONG DutyID, BSTR PubTitle, DATE DutyDate, BSTR DutyName,
                                CY CashOnHand, CY CashRemainToNextDuty, CY RemainedCashAdvPayment,
                                CY RemainedRsvAdvPayment, CY CurCashAdvPayment, CY CurRsvAdvPayment,
                                BSTR Principal, CY FactCashOnHand, _Connection* pConn_Business) {
    com::ComPtr<Idb_ExchangeDutyB> db;
    HRESULT status = com::CreateByClass(CLSID_db_ExchangeDutyB, db);
    if (FAILED(status)) return status;
    return busframe::ReplaceRow(
        pConn_Business, [&] { return db->Remove(DutyID, pConn_Business); },
        [&] {
            return db->Add(DutyID, PubTitle, DutyDate, DutyName, CashOnHand, CashRemainToNextDuty,
                           RemainedCashAdvPayment, RemainedRsvAdvPayment, CurCashAdvPayment,
                           CurRsvAdvPayment, Principal, FactCashOnHand, pConn_Business);
        });
}
