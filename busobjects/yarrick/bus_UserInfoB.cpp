#include "bus_UserInfoB.h"

#include "Ravelline.h"
#include "busframe/ReplaceRow.h"
#include "com/activation.h"

HRESULT Cbus_UserInfoB::Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate, BSTR UserID,
                            BSTR UserType, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                            BSTR Company, BSTR Country, BSTR Detail, DATE RegisterTm,
                            CY AdvPaymentCash, CY AdvPaymentRsv, CY RemainRsvMoney,
                            CY ComputerConsume, CY ServiceConsume, CY ChangeOfRsv, CY PaymentByCash,
                            CY FactPaymentByCash, DATE PaymentTm, _Connection* pConn_Business) {
    com::ComPtr<Idb_UserInfoB> db;
    HRESULT status = com::CreateByClass(CLSID_db_UserInfoB, db);
    if (FAILED(status)) return status;
    return busframe::ReplaceRow(
        pConn_Business, [&] { return db->Remove(CheckOutID, pConn_Business); },
        [&] {
            return db->Add(CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, Name,
                           CertificateType, CertificateID, Company, Country, Detail, RegisterTm,
                           AdvPaymentCash, AdvPaymentRsv, RemainRsvMoney, ComputerConsume,
                           ServiceConsume, ChangeOfRsv, PaymentByCash, FactPaymentByCash, PaymentTm,
                           pConn_Business);
        });
}
