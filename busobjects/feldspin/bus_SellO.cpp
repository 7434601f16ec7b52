#include "bus_SellO.h"

#include "StockKeeping.h"
#include "Wharfel.h"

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
