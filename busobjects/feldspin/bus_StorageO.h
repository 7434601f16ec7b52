// The stock on hand of the stock-kept goods, by name. Every stock change of the library goes
// through this class, as the control objects' do.
#pragma once

#include "Feldspin.h"
#include "com/object.h"

class Cbus_StorageO final : public com::DualObject<Cbus_StorageO, Ibus_StorageO> {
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
