#include "db_CheckO.h"

#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

HRESULT Cdb_CheckO::Add(LONG CheckID, DATE CheckDate, BSTR Principal, BSTR Remark,
                        _Connection* pConn_Commodity) {
    return DataCommand(
               "INSERT INTO ComTab_Check(CheckID,CheckDate,Principal,Remark) "
               "VALUES(?,?,?,?)")
        .Long("CheckID", CheckID)
        .Date("CheckDate", CheckDate)
        .Text("Principal", Principal, 30)
        .Text("Remark", Remark, 30)
        .Execute(pConn_Commodity);
}

// The stock-taking's lines stay; the caller removes them one by one.
HRESULT Cdb_CheckO::Remove(LONG CheckID, _Connection* pConn_Commodity) {
    return DataCommand("DELETE * FROM ComTab_Check WHERE CheckID = ?")
        .Long("CheckID", CheckID)
        .Execute(pConn_Commodity);
}

// The number is one condition among the others: with a period it must also lie in it.
HRESULT Cdb_CheckO::ListByQuery(LONG CheckID, DATE BeginDate, DATE EndDate, BSTR Principal,
                                _Connection* pConn_Commodity, _Recordset** ppRs) {
    QueryCommand query("SELECT * FROM ComTab_Check");
    query.Long(" CheckID = ?", "CheckID", CheckID)
        .Date(" CheckDate >= ?", "BeginDate", BeginDate)
        .Date(" CheckDate <= ?", "EndDate", EndDate)
        .Text(" Principal = ?", "Principal", Principal, 30);
    return dbframe::OpenClearingFirst(query, pConn_Commodity, ppRs);
}

// An empty table gives 0; choosing the next number is the caller's.
HRESULT Cdb_CheckO::GetMaxID(_Connection* pConn_Commodity, LONG* MaxID) {
    return DataCommand("SELECT Max(CheckID) AS MaxID FROM ComTab_Check")
        .ScalarOrZero(pConn_Commodity, "MaxID", MaxID);
}
