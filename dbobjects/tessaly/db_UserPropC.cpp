#include "db_UserPropC.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

namespace {

// One 16-bit value of an account, the statement naming the column.
HRESULT UpdateShort(const char* statement, const char* name, SHORT value, BSTR UserID,
                    _Connection* connection) {
    return DataCommand(statement).Short(name, value).Text("UserID", UserID, 12).Execute(connection);
}

}  // namespace

HRESULT Cdb_UserPropC::Add(BSTR UserID, BSTR UserType, BSTR Pswd, DATE BeginTm, LONG Timer,
                           SHORT TimerType, CY AdvPaymentCash, CY AdvPaymentRsv, SHORT UseMode,
                           BSTR MachineID, SHORT Registered, _Connection* pConn_Control) {
    // A new account has changed neither its use mode nor its price basis, whatever the caller
    // holds: the statement writes both zeros itself.
    return DataCommand(
               "INSERT INTO CurTab_UserProp(UserID,UserType,Pswd,BeginTm,Timer,TimerType,"
               "AdvPaymentCash,AdvPaymentRsv,UseMode,UseModeChangedNum,MachineID,"
               "PriceChanged,Registered) VALUES(?,?,?,?,?,?,?,?,?,0,?,0,?)")
        .Text("UserID", UserID, 12)
        .Text("UserType", UserType, 16)
        .Text("Pswd", Pswd, 10)
        .Date("BeginTm", BeginTm)
        .Long("Timer", Timer)
        .Short("TimerType", TimerType)
        .Money("AdvPaymentCash", AdvPaymentCash)
        .Money("AdvPaymentRsv", AdvPaymentRsv)
        .Short("UseMode", UseMode)
        .Text("MachineID", MachineID, 16)
        .Short("Registered", Registered)
        .Execute(pConn_Control);
}

HRESULT Cdb_UserPropC::Remove(BSTR UserID, _Connection* pConn_Control) {
    return DataCommand("DELETE * FROM CurTab_UserProp WHERE UserID = ?")
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}

HRESULT Cdb_UserPropC::ListAll(_Connection* pConn_Control, _Recordset** ppRs) {
    DataCommand command("SELECT * FROM CurTab_UserProp");
    return dbframe::OpenClearingFirst(command, pConn_Control, ppRs);
}

HRESULT Cdb_UserPropC::UpdateLogon(BSTR UserID, BSTR Pswd, BSTR MachineID,
                                   VARIANT_BOOL PriceChanged, _Connection* pConn_Control) {
    return DataCommand(
               "UPDATE CurTab_UserProp SET Pswd = ?,MachineID = ?,PriceChanged = ? "
               "WHERE UserID = ?")
        .Text("Pswd", Pswd, 10)
        .Text("MachineID", MachineID, 16)
        .Bool("PriceChanged", PriceChanged)
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}

HRESULT Cdb_UserPropC::UpdateUsemode(BSTR UserID, SHORT UseMode, _Connection* pConn_Control) {
    // The statement counts the change itself, so the row never depends on the caller's copy.
    return UpdateShort(
        "UPDATE CurTab_UserProp SET UseMode = ?, UseModeChangedNum = "
        "UseModeChangedNum + 1, PriceChanged = 1 WHERE UserID = ?",
        "UseMode", UseMode, UserID, pConn_Control);
}

HRESULT Cdb_UserPropC::UpdateAddAdvPayment(BSTR UserID, CY AdvPaymentCash, CY AdvPaymentRsv,
                                           LONG Timer, SHORT TimerType,
                                           _Connection* pConn_Control) {
    return DataCommand(
               "UPDATE CurTab_UserProp SET AdvPaymentCash = ?,AdvPaymentRsv = ?,"
               "Timer = ?,TimerType = ? WHERE UserID = ?")
        .Money("AdvPaymentCash", AdvPaymentCash)
        .Money("vAdvPaymentRsv", AdvPaymentRsv)
        .Long("Timer", Timer)
        .Short("TimerType", TimerType)
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}

HRESULT Cdb_UserPropC::UpdateRegistryStatus(BSTR UserID, SHORT RegistryStatus,
                                            _Connection* pConn_Control) {
    return UpdateShort("UPDATE CurTab_UserProp SET Registered = ? WHERE UserID = ?", "Registered",
                       RegistryStatus, UserID, pConn_Control);
}

HRESULT Cdb_UserPropC::UpdateTimerType(BSTR UserID, SHORT TimerType, _Connection* pConn_Control) {
    return UpdateShort("UPDATE CurTab_UserProp SET TimerType = ? WHERE UserID = ?", "TimerType",
                       TimerType, UserID, pConn_Control);
}

HRESULT Cdb_UserPropC::CalcTotalAdvPay(_Connection* pConn_Control, _Recordset** ppRs) {
    // The totals are handed over as the database gives them, NULL for no open account.
    return DataCommand(
               "SELECT SUM(AdvPaymentCash) AS TotalCashAdv, SUM(AdvPaymentRsv) AS "
               "TotalRsvAdv FROM CurTab_UserProp")
        .Open(pConn_Control, ppRs);
}

HRESULT Cdb_UserPropC::ToFixedTm(BSTR UserID, CY CashCharge, CY RsvCharge, LONG Timer,
                                 SHORT TimerType, DATE BeginTm, _Connection* pConn_Control) {
    return DataCommand(
               "UPDATE CurTab_UserProp SET AdvPaymentCash = ?,AdvPaymentRsv = ?,"
               "Timer = ?,TimerType = ?,BeginTm = ? WHERE UserID = ?")
        .Money("AdvPaymentCash", CashCharge)
        .Money("AdvPaymentRsv", RsvCharge)
        .Long("Timer", Timer)
        .Short("TimerType", TimerType)
        .Date("BeginTm", BeginTm)
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}
