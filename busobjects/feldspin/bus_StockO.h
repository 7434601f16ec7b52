// Purchase receipts. Removing a receipt leaves its items and the stock they brought.
#pragma once

#include "Feldspin.h"
#include "com/object.h"

class Cbus_StockO final : public com::DualObject<Cbus_StockO, Ibus_StockO> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG StockID, DATE StockDate, BSTR Principal, BSTR BillID,
                                  BSTR Vender, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG StockID, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(LONG StockID, DATE BeginDate, DATE EndDate,
                                          BSTR Principal, BSTR BillID, BSTR Vender,
                                          _Connection* pConn_Commodity, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE Update(LONG StockID, BSTR Principal, BSTR BillID, BSTR Vender,
                                     _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE GetMaxID(_Connection* pConn_Commodity, LONG* MaxID) override;
};
