/*
 * Files each check-out as one BusTab_User row and answers queries over these rows. The check-out
 * number is chosen by the caller: CheckIDExist tells whether a number is already used, Add stores
 * the row under it, and Remove deletes by it. ListByDutyID and ListByQuery hand whole rows to the
 * caller as a recordset, while CheckIDExist opens one for itself and gives back only the count.
 */
#include "db_UserInfoB.h"

#include "dbframe/DataCommand.h"
#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_UserInfoB::Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate, BSTR UserID,
                           BSTR UserType, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                           BSTR Company, BSTR Country, BSTR Detail, DATE RegisterTm,
                           CY AdvPaymentCash, CY AdvPaymentRsv, CY RemainRsvMoney,
                           CY ComputerConsume, CY ServiceConsume, CY ChangeOfRsv, CY PaymentByCash,
                           CY FactPaymentByCash, DATE PaymentTm, _Connection* pConn_Business) {
    // Values are bound by position. Eight money values follow one another, from AdvPaymentCash to
    // FactPaymentByCash, and swapping two of them would still run but store amounts in the wrong
    // columns, so keep the column list and the calls in step.
    return DataCommand(
               "INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, "
               "UserType, Name, CertificateType, CertificateID, Company, Country, "
               "Detail, RegisterTm, AdvPaymentCash, AdvPaymentRsv, RemainRsvMoney, "
               "ComputerConsume, ServiceConsume, ChangeOfRsv, PaymentByCash, "
               "FactPaymentByCash, PaymentTm) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .Long("CheckOutID", CheckOutID)
        .Text("PubTitle", PubTitle, 30)
        .Long("DutyID", DutyID)
        .Date("DutyDate", DutyDate)
        .Text("UserID", UserID, 12)
        .Text("UserType", UserType, 16)
        .Text("Name", Name, 30)
        .Text("CertificateType", CertificateType, 2)
        .Text("CertificateID", CertificateID, 18)
        .Text("Company", Company, 30)
        .Text("Country", Country, 10)
        .Text("Detail", Detail, 30)
        .Date("RegisterTm", RegisterTm)
        .Money("AdvPaymentCash", AdvPaymentCash)
        .Money("AdvPaymentRsv", AdvPaymentRsv)
        .Money("RemainRsvMoney", RemainRsvMoney)
        .Money("ComputerConsume", ComputerConsume)
        .Money("ServiceConsume", ServiceConsume)
        .Money("ChangeOfRsv", ChangeOfRsv)
        .Money("PaymentByCash", PaymentByCash)
        .Money("FactPaymentByCash", FactPaymentByCash)
        .Date("PaymentTm", PaymentTm)
        .Execute(pConn_Business);
}

HRESULT Cdb_UserInfoB::Remove(LONG CheckOutID, _Connection* pConn_Business) {
    // The check-out's machine periods stay.
    return DataCommand("DELETE * FROM BusTab_User WHERE CheckOutID = ?")
        .Long("CheckOutID", CheckOutID)
        .Execute(pConn_Business);
}

HRESULT Cdb_UserInfoB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_User WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Business, ppRs);
}

HRESULT Cdb_UserInfoB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                   DATE EndDutyDate, BSTR UserID, BSTR UserType, BSTR Name,
                                   BSTR CertificateType, BSTR CertificateID, BSTR Company,
                                   BSTR Country, SHORT MoneyBalance, _Connection* pConn_Business,
                                   _Recordset** ppRs) {
    // The time bounds test the moment of the check-out.
    dbframe::QueryCommand query("SELECT * FROM BusTab_User");
    // A customer who registered at 23:00 and paid at 1:00 is found under the second day, as
    // RegisterTm is not tested. The last condition compares two amounts of the same row: 50
    // against 50 balances, 50 against 45 does not.
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" PaymentTm >= ?", "BeginTm", BeginTm)
        .Date(" PaymentTm <= ?", "EndTm", EndTm)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Text(" UserID = ?", "UserID", UserID, 12)
        .Text(" UserType = ?", "UserType", UserType, 16)
        .Text(" Name = ?", "Name", Name, 30)
        .Text(" CertificateType = ?", "CertificateType", CertificateType, 2)
        .Text(" CertificateID = ?", "CertificateID", CertificateID, 18)
        .Text(" Company = ?", "Company", Company, 30)
        .Text(" Country = ?", "Country", Country, 10)
        .Balance(MoneyBalance, " PaymentByCash = FactPaymentByCash",
                 " PaymentByCash <> FactPaymentByCash");
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}

// Counts the BusTab_User rows with this number: 0 means it is free, 1 that it is taken. The result
// is written only on success, so a caller must look at the HRESULT first.
HRESULT Cdb_UserInfoB::CheckIDExist(LONG CheckID, _Connection* pConn_Business, SHORT* Rt) {
    // Checked before the query, so a null pointer costs no trip to the database.
    if (!Rt) return E_POINTER;
    // Owns the recordset and releases it on every return below.
    com::ComPtr<_Recordset> rows;
    HRESULT status = DataCommand("SELECT * FROM BusTab_User WHERE CheckOutID = ?")
                         .Long("CheckID", CheckID)
                         .Open(pConn_Business, rows.Out());
    if (FAILED(status)) return status;
    // Client-side cursors make the count exact.
    LONG count = 0;
    // ADO reports -1 where a cursor cannot count its rows, which would read here as a number in
    // use.
    status = rows->get_RecordCount(&count);
    if (FAILED(status)) return status;
    *Rt = static_cast<SHORT>(count);
    return S_OK;
}
