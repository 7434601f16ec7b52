// The purchase receipts (ComTab_Stock); the caller numbers them.
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_StockO final : public com::DualObject<Cdb_StockO, Idb_StockO> {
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
