#include "bus_SellO.h"

#include "StockKeeping.h"
#include "Wharfel.h"

using feldspin::Forward;

// IsChangeStock stays out of the sale row; the widened quantity is negated, so a negative
// quantity (goods handed back) raises the stock.
HRESULT Cbus_SellO::Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate, DATE DealTm,
                        BSTR CommodityName, CY UnitPriceAfterDiscount, SHORT Quantity,
                        SHORT PaymentMode, BSTR Remark, VARIANT_BOOL IsChangeStock,
                        _Connection* pConn_Commodity) {
    return feldspin::WriteThenStock<Idb_SellO>(
        CLSID_db_SellO,
        [&](Idb_SellO* db) {
            return db->Add(CheckOutID, PubTitle, DutyID, DutyDate, DealTm, CommodityName,
                           UnitPriceAfterDiscount, Quantity, PaymentMode, Remark, pConn_Commodity);
        },
        IsChangeStock ? feldspin::MoveStock(CommodityName, -LONG{Quantity}, pConn_Commodity)
                      : feldspin::KeepStock());
}

HRESULT Cbus_SellO::Remove(LONG ID, _Connection* pConn_Commodity) {
    return Forward(CLSID_db_SellO, &Idb_SellO::Remove, ID, pConn_Commodity);
}

HRESULT Cbus_SellO::GetByCheckOutID(LONG CheckOutID, _Connection* pConn_Commodity,
                                    _Recordset** ppRs) {
    return Forward(CLSID_db_SellO, &Idb_SellO::GetByCheckOutID, CheckOutID, pConn_Commodity, ppRs);
}

HRESULT Cbus_SellO::ListByDutyID(LONG DutyID, _Connection* pConn_Commodity, _Recordset** ppRs) {
    return Forward(CLSID_db_SellO, &Idb_SellO::ListByDutyID, DutyID, pConn_Commodity, ppRs);
}

HRESULT Cbus_SellO::ListByQuery(BSTR PubTitle, DATE BeginDutyDate, DATE EndDutyDate,
                                BSTR CommodityName, SHORT PaymentMode, _Connection* pConn_Commodity,
                                _Recordset** ppRs) {
    return Forward(CLSID_db_SellO, &Idb_SellO::ListByQuery, PubTitle, BeginDutyDate, EndDutyDate,
                   CommodityName, PaymentMode, pConn_Commodity, ppRs);
}

HRESULT Cbus_SellO::CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Commodity,
                                           CY* TotalMoney) {
    return Forward(CLSID_db_SellO, &Idb_SellO::CalcTotalMoneyByDutyID, DutyID, pConn_Commodity,
                   TotalMoney);
}
