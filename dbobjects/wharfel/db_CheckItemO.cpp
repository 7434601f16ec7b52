/*
 * Adds, removes, lists and changes the lines of a stock-taking, each method building one
 * parameterised statement and running it on the connection the caller passes. The objects keep no
 * state between calls. Parameters bind by position, so the chained calls must follow the order of
 * the question marks.
 */
#include "db_CheckItemO.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

// CheckResult tells a surplus (true) from a shortage (false); the quantity is the size.
HRESULT Cdb_CheckItemO::Add(LONG CheckID, BSTR CommodityName, VARIANT_BOOL CheckResult,
                            SHORT Quantity, _Connection* pConn_Commodity) {
    return DataCommand(
               "INSERT INTO ComTab_CheckItem(CheckID,CommodityName,CheckResult,Quantity) "
               "VALUES(?,?,?,?)")
        .Long("CheckID", CheckID)
        .Text("CommodityName", CommodityName, 16)
        .Bool("CheckResult", CheckResult)
        .Short("Quantity", Quantity)
        .Execute(pConn_Commodity);
}

// ID names a single line, unlike CheckID, which all lines of one stock-taking share.
HRESULT Cdb_CheckItemO::Remove(LONG ID, _Connection* pConn_Commodity) {
    return DataCommand("DELETE * FROM ComTab_CheckItem WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Commodity);
}

HRESULT Cdb_CheckItemO::ListByCheckID(LONG CheckID, _Connection* pConn_Commodity,
                                      _Recordset** ppRs) {
    // The statement has no ORDER BY, so callers must not rely on the order of the lines.
    return DataCommand("SELECT * FROM ComTab_CheckItem WHERE CheckID = ?")
        .Long("CheckID", CheckID)
        .Open(pConn_Commodity, ppRs);
}

// The good and the stock-taking of a line stay as they were added.
HRESULT Cdb_CheckItemO::Update(LONG ID, VARIANT_BOOL CheckResult, SHORT Quantity,
                               _Connection* pConn_Commodity) {
    // ID comes first in the signature but binds last, because its question mark stands in the
    // WHERE clause.
    return DataCommand("UPDATE ComTab_CheckItem SET CheckResult = ?, Quantity = ? WHERE ID = ?")
        .Bool("CheckResult", CheckResult)
        .Short("Quantity", Quantity)
        .Long("ID", ID)
        .Execute(pConn_Commodity);
}
