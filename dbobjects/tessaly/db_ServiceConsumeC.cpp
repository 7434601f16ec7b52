#include "db_ServiceConsumeC.h"

#include "dbframe/DataCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_ServiceConsumeC::Add(BSTR UserID, BSTR CommodityName, CY UnitPrice, SHORT Quantity,
                                 VARIANT_BOOL IsChangeStock, _Connection* pConn_Control) {
    return DataCommand(
               "INSERT INTO CurTab_Commodity(UserID,CommodityName,UnitPrice,Quantity,"
               "IsChangeStock) VALUES(?,?,?,?,?)")
        .Text("UserID", UserID, 12)
        .Text("CommodityName", CommodityName, 16)
        .Money("UnitPrice", UnitPrice)
        .Short("Quantity", Quantity)
        .Bool("IsChangeStock", IsChangeStock)
        .Execute(pConn_Control);
}

HRESULT Cdb_ServiceConsumeC::Remove(LONG ID, _Connection* pConn_Control) {
    return DataCommand("DELETE * FROM CurTab_Commodity WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Control);
}

HRESULT Cdb_ServiceConsumeC::ListByUserID(BSTR UserID, _Connection* pConn_Control,
                                          _Recordset** ppRs) {
    return dbframe::OpenClearingFirst(
        DataCommand("SELECT * FROM CurTab_Commodity WHERE UserID = ?").Text("UserID", UserID, 12),
        pConn_Control, ppRs);
}

HRESULT Cdb_ServiceConsumeC::CalcTotalCharge(BSTR UserID, _Connection* pConn_Control,
                                             CY* TotalCharge) {
    // No goods booked gives a NULL sum, which is a charge of 0.
    return DataCommand(
               "SELECT SUM(UnitPrice*Quantity) AS TotalCharge FROM CurTab_Commodity "
               "WHERE UserID = ?")
        .Text("UserID", UserID, 12)
        .Scalar(pConn_Control, "TotalCharge", dbframe::Null::Maps, TotalCharge);
}

HRESULT Cdb_ServiceConsumeC::RemoveByUserID(BSTR UserID, _Connection* pConn_Control) {
    return DataCommand("DELETE * FROM CurTab_Commodity WHERE UserID = ?")
        .Text("UserID", UserID, 12)
        .Execute(pConn_Control);
}

HRESULT Cdb_ServiceConsumeC::ListTotalCharges(_Connection* pConn_Control, _Recordset** ppRs) {
    // Every account's goods at once (UserID, TotalCharge), for a pass over all of them; an
    // account without goods has no row. User numbers group as they compare, any letter case.
    DataCommand command(
        "SELECT UserID, SUM(UnitPrice*Quantity) AS TotalCharge FROM CurTab_Commodity "
        "GROUP BY UserID");
    return dbframe::OpenClearingFirst(command, pConn_Control, ppRs);
}
