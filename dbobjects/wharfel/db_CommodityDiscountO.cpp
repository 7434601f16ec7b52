/*
 * Keeps one discount rate per user type, with the user type itself as the key for lookup, change
 * and removal. Each method sends one statement over the caller's connection and keeps nothing
 * afterwards. The user type is bound with size 16 throughout, and a change to that size must reach
 * every method.
 */
#include "db_CommodityDiscountO.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_CommodityDiscountO::Add(BSTR UserType, SHORT DiscountRate,
                                    _Connection* pConn_Commodity) {
    return DataCommand("INSERT INTO ComTab_CommodityDiscount(UserType,DiscountRate) VALUES(?,?)")
        .Text("UserType", UserType, 16)
        .Short("DiscountRate", DiscountRate)
        .Execute(pConn_Commodity);
}

HRESULT Cdb_CommodityDiscountO::Remove(BSTR UserType, _Connection* pConn_Commodity) {
    return DataCommand("DELETE * FROM ComTab_CommodityDiscount WHERE UserType = ?")
        .Text("UserType", UserType, 16)
        .Execute(pConn_Commodity);
}

// The match is on the whole user type; there is no fallback to another type's rate here.
HRESULT Cdb_CommodityDiscountO::GetByUserType(BSTR UserType, _Connection* pConn_Commodity,
                                              _Recordset** ppRs) {
    return DataCommand("SELECT * FROM ComTab_CommodityDiscount WHERE UserType = ?")
        .Text("UserType", UserType, 16)
        .Open(pConn_Commodity, ppRs);
}

HRESULT Cdb_CommodityDiscountO::ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) {
    DataCommand command("SELECT * FROM ComTab_CommodityDiscount");
    return dbframe::OpenClearingFirst(command, pConn_Commodity, ppRs);
}

// The key itself cannot be changed here; renaming a user type takes a Remove and an Add.
HRESULT Cdb_CommodityDiscountO::Update(BSTR UserType, SHORT DiscountRate,
                                       _Connection* pConn_Commodity) {
    // The order is the reverse of Add: for a rate of 80, the first question mark takes 80 and the
    // second the user type.
    return DataCommand("UPDATE ComTab_CommodityDiscount SET DiscountRate = ? WHERE UserType = ?")
        .Short("DiscountRate", DiscountRate)
        .Text("UserType", UserType, 16)
        .Execute(pConn_Commodity);
}
