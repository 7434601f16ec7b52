// The goods on sale (ComTab_CommodityType), addressed by their three-digit code.
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_CommodityO final : public com::DualObject<Cdb_CommodityO, Idb_CommodityO> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR CommodityID, BSTR CommodityName, BSTR UnitName, CY UnitPrice,
                                  VARIANT_BOOL ChangeStock, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(BSTR CommodityID, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE GetByCommodityID(BSTR CommodityID, _Connection* pConn_Commodity,
                                               _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE Update(BSTR CommodityID, BSTR CommodityName, BSTR UnitName,
                                     CY UnitPrice, VARIANT_BOOL ChangeStock,
                                     _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE GetByCommodityName(BSTR CommodityName, _Connection* pConn_Commodity,
                                                 _Recordset** ppRs) override;
};
