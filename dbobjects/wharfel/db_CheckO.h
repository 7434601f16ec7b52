// The stock-takings (ComTab_Check); the caller numbers them.
#pragma once

#include "Wharfel.h"
#include "com/object.h"

class Cdb_CheckO final : public com::DualObject<Cdb_CheckO, Idb_CheckO> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckID, DATE CheckDate, BSTR Principal, BSTR Remark,
                                  _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG CheckID, _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(LONG CheckID, DATE BeginDate, DATE EndDate,
                                          BSTR Principal, _Connection* pConn_Commodity,
                                          _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE GetMaxID(_Connection* pConn_Commodity, LONG* MaxID) override;
};
