/*
 * Runs the SQL for member accounts as parameterised commands on the connection the caller passes
 * in. The two filtered reads, ListByQuery and GetSumMoneyByQuery, share MemberFilter, which builds
 * the command and lets a callback open a recordset or read one value from it. Add and Update share
 * Person for the seven personal columns. Values bind by position, so the chained calls must follow
 * the order of the question marks in the SQL. AddMoney and SubMoney shift the balance, while
 * Update replaces it with the value it is given.
 */
#include "db_MemberM.h"

#include <string>

#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;
using dbframe::Null;
using dbframe::QueryCommand;

namespace {

// The member filter, handing the command it builds to `run`. A given member number is the
// whole query: the other filters are not consulted. Otherwise each given text narrows by
// equality, the certificate and nationality bound at the filter's width of 30.
template <class Run>
HRESULT MemberFilter(const char* base, BSTR MemberID, BSTR MemberType, BSTR Name,
                     BSTR CertificateType, BSTR CertificateID, BSTR Company, BSTR Country,
                     BSTR PubTitle, Run run) {
    // SysStringLen gives 0 for a null BSTR as well as for an empty one, so both mean that no
    // number was given. A single blank has length 1 and would be looked up as a number.
    if (SysStringLen(MemberID) != 0) {
        DataCommand key(std::string(base) + " WHERE MemberID = ?");
        // The command is a local, so `run` has to finish with it before returning and must not
        // keep the reference.
        return run(key.Text("MemberID", MemberID, 12));
    }
    // The base text has no WHERE. QueryCommand puts WHERE before the first condition it accepts
    // and AND before later ones: with type and PubTitle given, the text ends in " WHERE MemberType
    // = ? AND PubTitle = ?". With nothing given the base runs as it stands, over the whole table.
    QueryCommand query(base);
    return run(query.Text(" MemberType = ?", "MemberType", MemberType, 16)
                   .Text(" Name = ?", "Name", Name, 30)
                   .Text(" CertificateType = ?", "CertificateType", CertificateType, 30)
                   .Text(" CertificateID = ?", "CertificateID", CertificateID, 30)
                   .Text(" Company = ?", "Company", Company, 30)
                   .Text(" Country = ?", "Country", Country, 30)
                   .Text(" PubTitle = ?", "PubTitle", PubTitle, 30));
}

// The person's data as both writes bind it, at the widths of their columns.
DataCommand& Person(DataCommand& command, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                    BSTR Company, BSTR Country, BSTR Detail, BSTR Pswd) {
    // Returns the same command, so the caller's chain goes on from the eighth value. The order
    // here has to match the run from Name to Pswd in both the INSERT and the UPDATE text.
    return command.Text("Name", Name, 30)
        .Text("CertificateType", CertificateType, 2)
        .Text("CertificateID", CertificateID, 18)
        .Text("Company", Company, 30)
        .Text("Country", Country, 10)
        .Text("Detail", Detail, 30)
        .Text("Pswd", Pswd, 10);
}

}  // namespace

HRESULT Cdb_MemberM::Add(BSTR MemberID, BSTR MemberType, BSTR Name, BSTR CertificateType,
                         BSTR CertificateID, BSTR Company, BSTR Country, BSTR Detail, BSTR Pswd,
                         DATE OpenDate, CY RemainMoney, BSTR PubTitle, BSTR Remark,
                         _Connection* pConn_Member) {
    DataCommand command(
        "INSERT INTO MemTab_Member(MemberID,MemberType,Name,CertificateType,"
        "CertificateID,Company,Country,Detail,Pswd,OpenDate,RemainMoney,"
        "PubTitle,Remark) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // These two fill the first two of thirteen placeholders; Person fills the next seven and the
    // chain below the last four.
    command.Text("MemberID", MemberID, 12).Text("MemberType", MemberType, 16);
    return Person(command, Name, CertificateType, CertificateID, Company, Country, Detail, Pswd)
        .Date("OpenDate", OpenDate)
        .Money("RemainMoney", RemainMoney)
        .Text("PubTitle", PubTitle, 30)
        .Text("Remark", Remark, 30)
        .Execute(pConn_Member);
}

// A number that matches no row is not an error: the call still returns S_OK.
HRESULT Cdb_MemberM::Remove(BSTR MemberID, _Connection* pConn_Member) {
    return DataCommand("DELETE * FROM MemTab_Member WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberM::Update(BSTR MemberID, BSTR MemberType, BSTR Name, BSTR CertificateType,
                            BSTR CertificateID, BSTR Company, BSTR Country, BSTR Detail, BSTR Pswd,
                            CY RemainMoney, BSTR PubTitle, BSTR Remark, _Connection* pConn_Member) {
    // The opening day is never rewritten; the key binds last, as its placeholder stands.
    DataCommand command(
        "UPDATE MemTab_Member SET Name = ?,CertificateType = ?,"
        "CertificateID = ?,Company = ?,Country = ?,Detail = ?,Pswd = ?,"
        "RemainMoney = ?,PubTitle = ?,Remark = ?,MemberType = ? "
        "WHERE MemberID = ?");
    // Person covers placeholders one to seven and RemainMoney is the eighth. MemberType comes
    // eleventh, after Remark, although it is second in the parameter list. The balance is set
    // outright here, not shifted.
    return Person(command, Name, CertificateType, CertificateID, Company, Country, Detail, Pswd)
        .Money("RemainMoney", RemainMoney)
        .Text("PubTitle", PubTitle, 30)
        .Text("Remark", Remark, 30)
        .Text("MemberType", MemberType, 16)
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberM::UpdatePswd(BSTR MemberID, BSTR Pswd, _Connection* pConn_Member) {
    // The width of 10 is the one Person uses for the same column; the two have to change together.
    return DataCommand("UPDATE MemTab_Member SET Pswd = ? WHERE MemberID = ?")
        .Text("Pswd", Pswd, 10)
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

// The balance moves inside the database in one statement, so two desks paying at once both
// count; it is never read here and written back.
HRESULT Cdb_MemberM::AddMoney(BSTR MemberID, CY AddMoney, _Connection* pConn_Member) {
    // A member number without a row changes nothing and still returns S_OK, so success does not
    // prove that a balance moved.
    return DataCommand("UPDATE MemTab_Member SET RemainMoney = RemainMoney + ? WHERE MemberID = ?")
        .Money("AddMoney", AddMoney)
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberM::SubMoney(BSTR MemberID, CY SubMoney, _Connection* pConn_Member) {
    // No lower bound is checked, so the balance may go below zero: 12 less 15 leaves -3.
    return DataCommand("UPDATE MemTab_Member SET RemainMoney = RemainMoney - ? WHERE MemberID = ?")
        .Money("SubMoney", SubMoney)
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberM::ListByQuery(BSTR MemberID, BSTR MemberType, BSTR Name, BSTR CertificateType,
                                 BSTR CertificateID, BSTR Company, BSTR Country, BSTR PubTitle,
                                 _Connection* pConn_Member, _Recordset** ppRs) {
    return MemberFilter("SELECT * FROM MemTab_Member", MemberID, MemberType, Name, CertificateType,
                        CertificateID, Company, Country, PubTitle, [&](DataCommand& command) {
                            // Capturing by reference is fine because MemberFilter calls this
                            // before it returns. The clearing variant resets the caller's pointer
                            // before opening, so a failed query does not leave an old recordset
                            // there.
                            return dbframe::OpenClearingFirst(command, pConn_Member, ppRs);
                        });
}

HRESULT Cdb_MemberM::GetMoney(BSTR MemberID, _Connection* pConn_Member, CY* RemainMoney) {
    // A NULL balance reads as 0 through Null::Maps. A missing member is a different case: the call
    // fails and RemainMoney keeps what the caller had in it.
    return DataCommand("SELECT RemainMoney FROM MemTab_Member WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Scalar(pConn_Member, "RemainMoney", Null::Maps, RemainMoney);
}

HRESULT Cdb_MemberM::GetPswd(BSTR MemberID, _Connection* pConn_Member, BSTR* Pswd) {
    // A NULL password comes back as an allocated empty string, not as a null pointer, and by the
    // COM rule the caller frees it.
    return DataCommand("SELECT Pswd FROM MemTab_Member WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Scalar(pConn_Member, "Pswd", Null::Maps, Pswd);
}

HRESULT Cdb_MemberM::GetByMemberID(BSTR MemberID, _Connection* pConn_Member, _Recordset** ppRs) {
    // Uses plain Open, so on failure the caller's pointer stays as it was, unlike in ListByQuery.
    return DataCommand("SELECT * FROM MemTab_Member WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Open(pConn_Member, ppRs);
}

HRESULT Cdb_MemberM::GetSumMoneyByQuery(BSTR MemberID, BSTR MemberType, BSTR Name,
                                        BSTR CertificateType, BSTR CertificateID, BSTR Company,
                                        BSTR Country, BSTR PubTitle, _Connection* pConn_Member,
                                        CY* TotalMoney) {
    return MemberFilter(
        "SELECT SUM(RemainMoney) AS TotalMoney FROM MemTab_Member", MemberID, MemberType, Name,
        CertificateType, CertificateID, Company, Country, PubTitle, [&](DataCommand& command) {
            // SUM over no matching rows still yields one row, holding NULL, which Null::Maps turns
            // into 0. The alias in the SELECT has to stay equal to the column name read here.
            return command.Scalar(pConn_Member, "TotalMoney", Null::Maps, TotalMoney);
        });
}

HRESULT Cdb_MemberM::GetMemberType(BSTR MemberID, _Connection* pConn_Member, BSTR* MemberType) {
    return DataCommand("SELECT MemberType FROM MemTab_Member WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Scalar(pConn_Member, "MemberType", Null::Maps, MemberType);
}

HRESULT Cdb_MemberM::GetName(BSTR MemberID, _Connection* pConn_Member, BSTR* Name) {
    return DataCommand("SELECT Name FROM MemTab_Member WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Scalar(pConn_Member, "Name", Null::Maps, Name);
}
