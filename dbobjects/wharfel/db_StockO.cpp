#include "db_StockO.h"

#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

HRESULT Cdb_StockO::Add(LONG StockID, DATE StockDate, BSTR Principal, BSTR BillID, BSTR Vender,
                        _Connection* pConn_Commodity) {
    return DataCommand(
               "INSERT INTO ComTab_Stock(StockID,StockDate,Principal,BillID,Vender) "
               "VALUES(?,?,?,?,?)")
        .Long("StockID", StockID)
        .Date("StockDate", StockDate)
        .Text("Principal", Principal, 30)
        .Text("BillID", BillID, 30)
        .Text("Vender", Vender, 30)
        .Execute(pConn_Commodity);
}

// The receipt's lines stay; the caller removes them one by one.
HRESULT Cdb_StockO::Remove(LONG StockID, _Connection* pConn_Commodity) {
    return DataCommand("DELETE * FROM ComTab_Stock WHERE StockID = ?")
        .Long("StockID", StockID)
        .Execute(pConn_Commodity);
}

// A given receipt number is the whole query; the other filters are not consulted.
HRESULT Cdb_StockO::ListByQuery(LONG StockID, DATE BeginDate, DATE EndDate, BSTR Principal,
                                BSTR BillID, BSTR Vender, _Connection* pConn_Commodity,
                                _Recordset** ppRs) {
    if (StockID != 0) {
        DataCommand key("SELECT * FROM ComTab_Stock WHERE StockID = ?");
        key.Long("StockID", StockID);
        return dbframe::OpenClearingFirst(key, pConn_Commodity, ppRs);
    }
    QueryCommand query("SELECT * FROM ComTab_Stock");
    query.Date(" StockDate >= ?", "BeginDate", BeginDate)
        .Date(" StockDate <= ?", "EndDate", EndDate)
        .Text(" Principal = ?", "Principal", Principal, 30)
        .Text(" BillID = ?", "BillID", BillID, 30)
        .Text(" Vender = ?", "Vender", Vender, 30);
    return dbframe::OpenClearingFirst(query, pConn_Commodity, ppRs);
}

// The number and the date of a receipt stay as they were added.
HRESULT Cdb_StockO::Update(LONG StockID, BSTR Principal, BSTR BillID, BSTR Vender,
                           _Connection* pConn_Commodity) {
    return DataCommand(
               "UPDATE ComTab_Stock SET Principal = ?, BillID = ?, Vender = ? "
               "WHERE StockID = ?")
        .Text("Principal", Principal, 30)
        .Text("BillID", BillID, 30)
        .Text("Vender", Vender, 30)
        .Long("StockID", StockID)
        .Execute(pConn_Commodity);
}

// An empty table gives 0; choosing the next number is the caller's.
HRESULT Cdb_StockO::GetMaxID(_Connection* pConn_Commodity, LONG* MaxID) {
    return DataCommand("SELECT Max(StockID) AS MaxID FROM ComTab_Stock")
        .ScalarOrZero(pConn_Commodity, "MaxID", MaxID);
}
