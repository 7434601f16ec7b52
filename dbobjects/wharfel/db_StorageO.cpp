#include "db_StorageO.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_StorageO::Add(BSTR CommodityName, SHORT Quantity, _Connection* pConn_Commodity) {
    return DataCommand("INSERT INTO ComTab_Storage(CommodityName,Quantity) VALUES(?,?)")
        .Text("CommodityName", CommodityName, 16)
        .Short("Quantity", Quantity)
        .Execute(pConn_Commodity);
}

HRESULT Cdb_StorageO::RemoveByCommodityName(BSTR CommodityName, _Connection* pConn_Commodity) {
    return DataCommand("DELETE * FROM ComTab_Storage WHERE CommodityName = ?")
        .Text("CommodityName", CommodityName, 16)
        .Execute(pConn_Commodity);
}

// The stock moves inside the database in one statement, so a sale and a purchase booked at
// once from two programs both count; it is never read here and written back.
HRESULT Cdb_StorageO::ModifyQuantityByCommodityName(BSTR CommodityName, LONG Quantity,
                                                    _Connection* pConn_Commodity) {
    return DataCommand("UPDATE ComTab_Storage SET Quantity = Quantity + ? WHERE CommodityName = ?")
        .Long("Quantity", Quantity)
        .Text("CommodityName", CommodityName, 16)
        .Execute(pConn_Commodity);
}

HRESULT Cdb_StorageO::ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) {
    DataCommand command("SELECT * FROM ComTab_Storage");
    return dbframe::OpenClearingFirst(command, pConn_Commodity, ppRs);
}

HRESULT Cdb_StorageO::ListByCommodityName(BSTR CommodityName, _Connection* pConn_Commodity,
                                          _Recordset** ppRs) {
    return DataCommand("SELECT * FROM ComTab_Storage WHERE CommodityName = ?")
        .Text("CommodityName", CommodityName, 16)
        .Open(pConn_Commodity, ppRs);
}
