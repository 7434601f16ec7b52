/*
 * Stores the machine periods of a check-out and lists them by its number; rows are added and read
 * here, not changed or deleted.
 */
#include "db_UseHistoryB.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_UseHistoryB::Add(LONG CheckOutID, DATE BeginTm, DATE EndTm, SHORT UseMode,
                             BSTR MachineID, SHORT MachineType, BSTR IPAddr,
                             _Connection* pConn_Business) {
    return DataCommand(
               "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, "
               "MachineID, MachineType, IPAddr) VALUES(?,?,?,?,?,?,?)")
        .Long("CheckOutID", CheckOutID)
        .Date("BeginTm", BeginTm)
        .Date("EndTm", EndTm)
        .Short("UseMode", UseMode)
        .Text("MachineID", MachineID, 16)
        .Short("MachineType", MachineType)
        .Text("IPAddr", IPAddr, 16)
        .Execute(pConn_Business);
}

// A check-out with periods on two machines gives two rows. They are still found after
// Cdb_UserInfoB::Remove has deleted the BusTab_User row.
HRESULT Cdb_UseHistoryB::ListByCheckID(LONG CheckOutID, _Connection* pConn_Business,
                                       _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_UseHistory WHERE CheckOutID = ?")
        .Long("CheckOutID", CheckOutID)
        .Open(pConn_Business, ppRs);
}
