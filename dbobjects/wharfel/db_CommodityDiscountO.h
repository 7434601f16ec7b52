// The goods discount of each user type (ComTab_CommodityDiscount), in percent.
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_CommodityDiscountO final
    : public com::DualObject<Cdb_CommodityDiscountO, Idb_CommodityDiscountO> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR UserType, SHORT DiscountRate,
                                  _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(BSTR UserType, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE GetByUserType(BSTR UserType, _Connection* pConn_Commodity,
                                            _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListAll(_Connection* pConn_Commodity, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE Update(BSTR UserType, SHORT DiscountRate,
                                     _Connection* pConn_Commodity) override;
};
