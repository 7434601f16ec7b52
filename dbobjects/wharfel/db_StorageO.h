// The stock on hand of each stock-kept good (ComTab_Storage), by the good's name.
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_StorageO final : public com::DualObject<Cdb_StorageO, Idb_StorageO> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR CommodityName, SHORT Quantity,
                                  _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE RemoveByCommodityName(BSTR CommodityName,
                                                    _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE ModifyQuantityByCommodityName(BSTR CommodityName, LONG Quantity,
                                                            _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByCommodityName(BSTR CommodityName, _Connection* pConn_Commodity,
                                                  _Recordset** ppRs) override;
};
