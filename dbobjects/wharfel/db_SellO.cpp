/*
 * Records sale lines, finds them by key or by a set of filters, and totals the takings of a duty.
 * Add stores what the caller supplies, the discounted price included, and the total later
 * multiplies those stored prices without consulting the discount table. Fixed statements go
 * through DataCommand; the filtered list hands its conditions to QueryCommand. No method opens a
 * transaction, so grouping several calls is up to the caller.
 */
#include "db_SellO.h"

#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

HRESULT Cdb_SellO::Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate, DATE DealTm,
                       BSTR CommodityName, CY UnitPriceAfterDiscount, SHORT Quantity,
                       SHORT PaymentMode, BSTR Remark, _Connection* pConn_Commodity) {
    // Ten columns, ten question marks and ten bind calls must stay in step. Swapping two of the
    // same type, such as DutyDate and DealTm, would raise no error and store each value in the
    // other's column.
    return DataCommand(
               "INSERT INTO ComTab_Sell(CheckOutID,PubTitle,DutyID,DutyDate,DealTm,"
               "CommodityName,UnitPriceAfterDiscount,Quantity,PaymentMode,Remark) "
               "VALUES(?,?,?,?,?,?,?,?,?,?)")
        .Long("CheckOutID", CheckOutID)
        .Text("PubTitle", PubTitle, 30)
        .Long("DutyID", DutyID)
        .Date("DutyDate", DutyDate)
        .Date("DealTm", DealTm)
        .Text("CommodityName", CommodityName, 16)
        .Money("UnitPriceAfterDiscount", UnitPriceAfterDiscount)
        .Short("Quantity", Quantity)
        .Short("PaymentMode", PaymentMode)
        .Text("Remark", Remark, 30)
        .Execute(pConn_Commodity);
}

// The stock is not given back: a sale line and the stock are separate records.
HRESULT Cdb_SellO::Remove(LONG ID, _Connection* pConn_Commodity) {
    // ID is the single line's number; CheckOutID would take every line sold on that occasion.
    return DataCommand("DELETE * FROM ComTab_Sell WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Commodity);
}

// One check-out can hold several goods, so expect several rows.
HRESULT Cdb_SellO::GetByCheckOutID(LONG CheckOutID, _Connection* pConn_Commodity,
                                   _Recordset** ppRs) {
    return DataCommand("SELECT * FROM ComTab_Sell WHERE CheckOutID = ?")
        .Long("CheckOutID", CheckOutID)
        .Open(pConn_Commodity, ppRs);
}

HRESULT Cdb_SellO::ListByDutyID(LONG DutyID, _Connection* pConn_Commodity, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM ComTab_Sell WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Commodity, ppRs);
}

HRESULT Cdb_SellO::ListByQuery(BSTR PubTitle, DATE BeginDutyDate, DATE EndDutyDate,
                               BSTR CommodityName, SHORT PaymentMode, _Connection* pConn_Commodity,
                               _Recordset** ppRs) {
    // The base statement has no WHERE, as the conditions are added below.
    QueryCommand query("SELECT * FROM ComTab_Sell");
    // Both ends of the period are included. A DATE counts days with the time as a fraction, so an
    // end of 45296.0 leaves out a DutyDate of 45296.5, noon of that day.
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Text(" CommodityName = ?", "CommodityName", CommodityName, 16)
        .Short(" PaymentMode = ?", "PaymentMode", PaymentMode);
    return dbframe::OpenClearingFirst(query, pConn_Commodity, ppRs);
}

// A duty without sales sums to NULL, which is a total of 0.
HRESULT Cdb_SellO::CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Commodity,
                                          CY* TotalMoney) {
    // Two at 3.50 and one at 4.00 give 11.00, whatever the payment mode. The alias must match the
    // column name given to Scalar.
    return DataCommand(
               "SELECT SUM(Quantity * UnitPriceAfterDiscount) AS TotalMoney "
               "FROM ComTab_Sell WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Scalar(pConn_Commodity, "TotalMoney", dbframe::Null::Maps, TotalMoney);
}
