/*
 * Reads and writes a member's validity period and points in MemTab_LimitTm, addressed by member
 * number. The points live in the Flag column: Add stores its Flag argument there, and GetMemberDot
 * and UpdateMemberDot work on the same column. The scalar reads fail for an unknown member, while
 * the updates and Remove succeed without changing a row, so their success does not prove that the
 * member exists.
 */
#include "db_MemberLimitTmM.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;
using dbframe::Null;

// The two reads give no default for a NULL column: a validity date or points that were never
// stored are a failure, not a 0 the caller could take for real.
HRESULT Cdb_MemberLimitTmM::GetValidRange(BSTR MemberID, _Connection* pConn_Member,
                                          DATE* ValidRange) {
    // Only EndTm of the first row is read; BeginTm plays no part in the result.
    return DataCommand("SELECT * FROM MemTab_LimitTm WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Scalar(pConn_Member, "EndTm", Null::Fails, ValidRange);
}

HRESULT Cdb_MemberLimitTmM::Add(BSTR MemberID, DATE BeginTm, DATE EndTm, LONG Flag,
                                _Connection* pConn_Member) {
    return DataCommand("INSERT INTO MemTab_LimitTm(MemberID,BeginTm,EndTm,Flag) VALUES(?,?,?,?)")
        .Text("MemberID", MemberID, 12)
        .Date("BeginTm", BeginTm)
        .Date("EndTm", EndTm)
        .Long("Flag", Flag)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberLimitTmM::UpdateValidDate(BSTR MemberID, DATE ValidDate,
                                            _Connection* pConn_Member) {
    // The placeholders run opposite to the method's arguments: the date is appended first, then
    // the member number. BeginTm stays as stored.
    return DataCommand("UPDATE MemTab_LimitTm SET EndTm = ? WHERE MemberID = ?")
        .Date("EndTm", ValidDate)
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberLimitTmM::GetMemberDot(BSTR MemberID, _Connection* pConn_Member,
                                         LONG* MemberDot) {
    return DataCommand("SELECT Flag FROM MemTab_LimitTm WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Scalar(pConn_Member, "Flag", Null::Fails, MemberDot);
}

HRESULT Cdb_MemberLimitTmM::UpdateMemberDot(BSTR MemberID, LONG MemberDot,
                                            _Connection* pConn_Member) {
    // Sets the points and does not add to them: with 30 stored, a call with 5 leaves 5.
    return DataCommand("UPDATE MemTab_LimitTm SET Flag = ? WHERE MemberID = ?")
        .Long("Flag", MemberDot)
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberLimitTmM::Remove(BSTR MemberID, _Connection* pConn_Member) {
    return DataCommand("DELETE * FROM MemTab_LimitTm WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Execute(pConn_Member);
}

// An unknown member gives success with an empty recordset here, so the caller has to test for EOF.
HRESULT Cdb_MemberLimitTmM::GetDotRt(BSTR MemberID, _Connection* pConn_Member, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM MemTab_LimitTm WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Open(pConn_Member, ppRs);
}
