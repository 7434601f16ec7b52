#include "db_UseHistoryC.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

namespace {}  // namespace

HRESULT Cdb_UseHistoryC::Add(BSTR UserID, BSTR UserType, DATE BeginTm, SHORT UseMode,
                             BSTR MachineID, SHORT MachineType, BSTR IPAddr,
                             _Connection* pConn_Control) {
    if (!pConn_Control) return E_POINTER;
    // Clearing CurFlag takes the account's current segment away and only the INSERT gives it a
    // new one; an account left without one is no longer charged (UpdateEndTm finds no row), so
    // both statements commit together or not at all. Inside a transaction of the caller's own,
    // the caller's commit or rollback decides.
    LONG level = 0;
    HRESULT begun = pConn_Control->BeginTrans(&level);
    if (FAILED(begun) && begun != XACT_E_XTIONEXISTS) return begun;
    const bool ownTransaction = SUCCEEDED(begun);

    // Only the rows still flagged: the earlier ones stay as they are, unwritten.
    DataCommand command(
        "UPDATE CurTab_UseHistory SET CurFlag = 0 WHERE UserID = ? AND CurFlag <> 0");
    command.Text("UserID", UserID, 12).Execute(pConn_Control);
    // The INSERT binds to the whole collection by position: UserID comes first.
    command
        .NextStatement(
            "INSERT INTO CurTab_UseHistory(UserID,UserType,BeginTm,EndTm,UseMode,"
            "MachineID,MachineType,IPAddr) VALUES(?,?,?,?,?,?,?,?)")
        .Text("UserType", UserType, 16)
        .Date("BeginTm", BeginTm)
        .Date("EndTm", BeginTm)
        .Short("UseMode", UseMode)
        .Text("MachineID", MachineID, 16)
        .Short("MachineType", MachineType)
        .Text("IPAddr", IPAddr, 16)
        .Execute(pConn_Control);

    HRESULT status = command.Status();
    if (!ownTransaction) return status;
    if (SUCCEEDED(status)) status = pConn_Control->CommitTrans();
    // A failed commit must not leave the caller's connection inside a transaction either.
    if (FAILED(status)) pConn_Control->RollbackTrans();
    return status;
}

HRESULT Cdb_UseHistoryC::ListByUserID(BSTR UserID, _Connection* pConn_Control, _Recordset** ppRs) {
    return dbframe::OpenClearingFirst(
        DataCommand("SELECT * FROM CurTab_UseHistory WHERE UserID = ?").Text("UserID", UserID, 12),
        pConn_Control, ppRs);
}

HRESULT Cdb_UseHistoryC::UpdateEndTm(BSTR UserID, DATE EndTm, _Connection* pConn_Control) {
    // "CurFlag <> 0" lets the index of the current segments find the row.
    return DataCommand(
               "UPDATE CurTab_UseHistory SET EndTm = ? WHERE UserID = ? AND CurFlag <> 0 "
               "AND CurFlag = 1")
        .Date("EndTm", EndTm)
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}

HRESULT Cdb_UseHistoryC::UpdateMachineType(BSTR UserID, SHORT MachineType,
                                           _Connection* pConn_Control) {
    // Only the segments opened before the account's first log-on have no machine type yet.
    return DataCommand(
               "UPDATE CurTab_UseHistory SET MachineType = ? WHERE UserID = ? And "
               "MachineType = -1")
        .Short("MachineType", MachineType)
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}

HRESULT Cdb_UseHistoryC::RemoveByUserID(BSTR UserID, _Connection* pConn_Control) {
    return DataCommand("DELETE * FROM CurTab_UseHistory WHERE UserID = ?")
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}
