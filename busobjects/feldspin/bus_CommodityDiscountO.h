// The goods discount of each user type. Saving a rate replaces the user type's row, so a user
// type keeps at most one.
#pragma once

#include "Feldspin.h"
#include "com/object.h"

class Cbus_CommodityDiscountO final
    : public com::DualObject<Cbus_CommodityDiscountO, Ibus_CommodityDiscountO> {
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
