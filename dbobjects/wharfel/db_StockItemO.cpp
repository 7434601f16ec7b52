/*
 * Keeps the lines of purchase receipts and adds up a receipt's value, with one statement per
 * method on the caller's connection. StockID ties lines to their receipt and serves for listing
 * and totalling, while ID picks the one line to change or remove.
 */
#include "db_StockItemO.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_StockItemO::Add(LONG StockID, BSTR CommodityName, SHORT Quantity, CY UnitPrice,
                            _Connection* pConn_Commodity) {
    // ID is absent from the column list because the database assigns it; ListByStockID is the way
    // to learn it.
    return DataCommand(
               "INSERT INTO ComTab_StockItem(StockID, CommodityName, Quantity, "
               "UnitPrice) VALUES(?,?,?,?)")
        .Long("StockID", StockID)
        .Text("CommodityName", CommodityName, 16)
        .Short("Quantity", Quantity)
        .Money("UnitPrice", UnitPrice)
        .Execute(pConn_Commodity);
}

HRESULT Cdb_StockItemO::Remove(LONG ID, _Connection* pConn_Commodity) {
    return DataCommand("DELETE * FROM ComTab_StockItem WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Commodity);
}

// A line never moves to another receipt.
HRESULT Cdb_StockItemO::Update(LONG ID, BSTR CommodityName, SHORT Quantity, CY UnitPrice,
                               _Connection* pConn_Commodity) {
    // The ID binds last, to match the WHERE clause, although it leads the signature.
    return DataCommand(
               "UPDATE ComTab_StockItem SET CommodityName = ?, Quantity = ?, "
               "UnitPrice = ? WHERE ID = ?")
        .Text("CommodityName", CommodityName, 16)
        .Short("Quantity", Quantity)
        .Money("UnitPrice", UnitPrice)
        .Long("ID", ID)
        .Execute(pConn_Commodity);
}

HRESULT Cdb_StockItemO::ListByStockID(LONG StockID, _Connection* pConn_Commodity,
                                      _Recordset** ppRs) {
    return DataCommand("SELECT * FROM ComTab_StockItem WHERE StockID = ?")
        .Long("StockID", StockID)
        .Open(pConn_Commodity, ppRs);
}

// A receipt without lines sums to NULL, which is a total of 0.
HRESULT Cdb_StockItemO::GetTotalMoneyByStockID(LONG StockID, _Connection* pConn_Commodity,
                                               CY* TotalMoney) {
    // Computed from the stored lines at each call, so it follows every change: 10 at 1.25 and 4 at
    // 2.00 give 20.50. Without GROUP BY the sum is one row even when no line matches.
    return DataCommand(
               "SELECT SUM(Quantity*UnitPrice) AS TotalMoney FROM ComTab_StockItem "
               "WHERE StockID = ?")
        .Long("StockID", StockID)
        .Scalar(pConn_Commodity, "TotalMoney", dbframe::Null::Maps, TotalMoney);
}
