// The machine periods of a check-out (BusTab_UseHistory), filed under its check-out number.
#pragma once

#include "Ravelline.h"
#include "com/object.h"

class Cdb_UseHistoryB final : public com::DualObject<Cdb_UseHistoryB, Idb_UseHistoryB> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckOutID, DATE BeginTm, DATE EndTm, SHORT UseMode,
                                  BSTR MachineID, SHORT MachineType, BSTR IPAddr,
                                  _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByCheckID(LONG CheckOutID, _Connection* pConn_Business,
                                            _Recordset** ppRs) override;
};
