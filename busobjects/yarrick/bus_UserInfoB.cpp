#include "bus_UserInfoB.h"

#include "DatabaseCall.h"
#include "Ravelline.h"

HRESULT Cbus_UserInfoB::Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate, BSTR UserID,
                            BSTR UserType, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                            BSTR Company, BSTR Country, BSTR Detail, DATE RegisterTm,
                            CY AdvPaymentCash, CY AdvPaymentRsv, CY RemainRsvMoney,
                            CY ComputerConsume, CY ServiceConsume, CY ChangeOfRsv, CY PaymentByCash,
                            CY FactPaymentByCash, DATE PaymentTm, _Connection* pConn_Business) {
    com::ComPtr<Idb_UserInfoB> db;
    HRESULT status = yarrick::CreateByClass(CLSID_db_UserInfoB, db);
    if (FAILED(status)) return status;
    return yarrick::ReplaceRow(
        pConn_Business, [&] { return db->Remove(CheckOutID, pConn_Business); },
        [&] {
            return db->Add(CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, Name,
                           CertificateType, CertificateID, Company, Country, Detail, RegisterTm,
                           AdvPaymentCash, AdvPaymentRsv, RemainRsvMoney, ComputerConsume,
                           ServiceConsume, ChangeOfRsv, PaymentByCash, FactPaymentByCash, PaymentTm,
                           pConn_Business);
        });
}

HRESULT Cbus_UserInfoB::Remove(LONG CheckOutID, _Connection* pConn_Business) {
    return yarrick::Forward(CLSID_db_UserInfoB, &Idb_UserInfoB::Remove, CheckOutID, pConn_Business);
}

HRESULT Cbus_UserInfoB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_UserInfoB, &Idb_UserInfoB::ListByDutyID, DutyID,
                            pConn_Business, ppRs);
}

HRESULT Cbus_UserInfoB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                    DATE EndDutyDate, BSTR UserID, BSTR UserType, BSTR Name,
                                    BSTR CertificateType, BSTR CertificateID, BSTR Company,
                                    BSTR Country, SHORT MoneyBalance, _Connection* pConn_Business,
                                    _Recordset** ppRs) {
    return yarrick::Forward(CLSID_db_UserInfoB, &Idb_UserInfoB::ListByQuery, PubTitle, BeginTm,
                            EndTm, BeginDutyDate, EndDutyDate, UserID, UserType, Name,
                            CertificateType, CertificateID, Company, Country, MoneyBalance,
                            pConn_Business, ppRs);
}

HRESULT Cbus_UserInfoB::CheckIDExist(LONG CheckID, _Connection* pConn_Business, SHORT* Rt) {
    return yarrick::Forward(CLSID_db_UserInfoB, &Idb_UserInfoB::CheckIDExist, CheckID,
                            pConn_Business, Rt);
}
