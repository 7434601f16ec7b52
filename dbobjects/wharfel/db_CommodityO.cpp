/*
 * Maintains the list of goods, one statement per method, on a connection the caller owns and
 * passes in. Goods are changed and removed by CommodityID and can be looked up by code or by name.
 * Values bind to the question marks by position, so a new column needs its name, its question mark
 * and its bind call at the same place in the order.
 */
#include "db_CommodityO.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

// UnitPrice is a CY, an integer scaled by 10,000, so a price of 7.5 arrives as 75000 and carries
// no binary rounding error.
HRESULT Cdb_CommodityO::Add(BSTR CommodityID, BSTR CommodityName, BSTR UnitName, CY UnitPrice,
                            VARIANT_BOOL ChangeStock, _Connection* pConn_Commodity) {
    return DataCommand(
               "INSERT INTO ComTab_CommodityType(CommodityID,CommodityName,UnitName,"
               "UnitPrice,ChangeStock) VALUES(?,?,?,?,?)")
        .Text("CommodityID", CommodityID, 3)
        .Text("CommodityName", CommodityName, 16)
        .Text("UnitName", UnitName, 8)
        .Money("UnitPrice", UnitPrice)
        .Bool("ChangeStock", ChangeStock)
        .Execute(pConn_Commodity);
}

// Deletes the good's own row only; this statement does not touch sale, receipt or stock-taking
// lines that carry its name.
HRESULT Cdb_CommodityO::Remove(BSTR CommodityID, _Connection* pConn_Commodity) {
    return DataCommand("DELETE * FROM ComTab_CommodityType WHERE CommodityID = ?")
        .Text("CommodityID", CommodityID, 3)
        .Execute(pConn_Commodity);
}

HRESULT Cdb_CommodityO::GetByCommodityID(BSTR CommodityID, _Connection* pConn_Commodity,
                                         _Recordset** ppRs) {
    return DataCommand("SELECT * FROM ComTab_CommodityType WHERE CommodityID = ?")
        .Text("CommodityID", CommodityID, 3)
        .Open(pConn_Commodity, ppRs);
}

HRESULT Cdb_CommodityO::ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) {
    DataCommand command("SELECT * FROM ComTab_CommodityType");
    return dbframe::OpenClearingFirst(command, pConn_Commodity, ppRs);
}

// The code binds last, as its placeholder stands, so it can never be changed here.
HRESULT Cdb_CommodityO::Update(BSTR CommodityID, BSTR CommodityName, BSTR UnitName, CY UnitPrice,
                               VARIANT_BOOL ChangeStock, _Connection* pConn_Commodity) {
    // Sale, receipt and stock-taking lines store CommodityName rather than the code, so a new name
    // here does not reach the lines already written under the old one.
    return DataCommand(
               "UPDATE ComTab_CommodityType SET CommodityName = ?, UnitName = ?, "
               "UnitPrice = ?, ChangeStock = ? WHERE CommodityID = ?")
        .Text("CommodityName", CommodityName, 16)
        .Text("UnitName", UnitName, 8)
        .Money("UnitPrice", UnitPrice)
        .Bool("ChangeStock", ChangeStock)
        .Text("CommodityID", CommodityID, 3)
        .Execute(pConn_Commodity);
}

// The statement does not limit the result to one row; a single match depends on names being unique
// in the table.
HRESULT Cdb_CommodityO::GetByCommodityName(BSTR CommodityName, _Connection* pConn_Commodity,
                                           _Recordset** ppRs) {
    return DataCommand("SELECT * FROM ComTab_CommodityType WHERE CommodityName = ?")
        .Text("CommodityName", CommodityName, 16)
        .Open(pConn_Commodity, ppRs);
}
