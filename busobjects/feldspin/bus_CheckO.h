// Stock-takings. Removing one leaves its items and the corrections they made to the stock.
#pragma once

#include "Feldspin.h"
#include "com/object.h"

class Cbus_CheckO final : public com::DualObject<Cbus_CheckO, Ibus_CheckO> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckID, DATE CheckDate, BSTR Principal, BSTR Remark,
                                  _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG CheckID, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(LONG CheckID, DATE BeginDate, DATE EndDate,
                                          BSTR Principal, _Connection* pConn_Commodity,
                                          _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE GetMaxID(_Connection* pConn_Commodity, LONG* MaxID) override;
};
