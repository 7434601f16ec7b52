#include "db_RegisterInfoC.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

namespace {

// The customer's particulars, in the order both statements list them.
DataCommand& Particulars(DataCommand& command, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                         BSTR Company, BSTR Country, BSTR Detail) {
    return command.Text("Name", Name, 30)
        .Text("CertificateType", CertificateType, 2)
        .Text("CertificateID", CertificateID, 18)
        .Text("Company", Company, 30)
        .Text("Country", Country, 10)
        .Text("Detail", Detail, 30);
}

}  // namespace

HRESULT Cdb_RegisterInfoC::Add(BSTR UserID, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                               BSTR Company, BSTR Country, BSTR Detail, DATE RegisterTm,
                               _Connection* pConn_Control) {
    DataCommand command(
        "INSERT INTO CurTab_Registry(UserID,Name,CertificateType,CertificateID,"
        "Company,Country,Detail,RegisterTm) VALUES(?,?,?,?,?,?,?,?)");
    command.Text("UserID", UserID, 12);
    return Particulars(command, Name, CertificateType, CertificateID, Company, Country, Detail)
        .Date("RegisterTm", RegisterTm)
        .Execute(pConn_Control);
}

HRESULT Cdb_RegisterInfoC::Update(BSTR UserID, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                                  BSTR Company, BSTR Country, BSTR Detail,
                                  _Connection* pConn_Control) {
    // RegisterTm keeps the time of the first registration.
    DataCommand command(
        "UPDATE CurTab_Registry SET Name = ?,CertificateType = ?,"
        "CertificateID = ?,Company = ?,Country = ?,Detail = ? WHERE UserID = ?");
    return Particulars(command, Name, CertificateType, CertificateID, Company, Country, Detail)
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}

HRESULT Cdb_RegisterInfoC::GetByUserID(BSTR UserID, _Connection* pConn_Control, _Recordset** ppRs) {
    return dbframe::OpenClearingFirst(
        DataCommand("SELECT * FROM CurTab_Registry WHERE UserID = ?").Text("UserID", UserID, 12),
        pConn_Control, ppRs);
}
