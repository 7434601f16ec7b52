// The goods whose count differed at a stock-taking (ComTab_CheckItem).
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_CheckItemO final : public com::DualObject<Cdb_CheckItemO, Idb_CheckItemO> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckID, BSTR CommodityName, VARIANT_BOOL CheckResult,
                                  SHORT Quantity, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE ListByCheckID(LONG CheckID, _Connection* pConn_Commodity,
                                            _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE Update(LONG ID, VARIANT_BOOL CheckResult, SHORT Quantity,
                                     _Connection* pConn_Commodity) override;
};
