// The machine periods of a check-out; every period saved is a row of its own.
#pragma once

#include "Yarrick.h"
#include "com/object.h"

class Cbus_UseHistoryB final : public com::DualObject<Cbus_UseHistoryB, Ibus_UseHistoryB> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckOutID, DATE BeginTm, DATE EndTm, SHORT UseMode,
                                  BSTR MachineID, SHORT MachineType, BSTR IPAddr,
                                  _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByCheckID(LONG CheckOutID, _Connection* pConn_Business,
                                            _Recordset** ppRs) override;
};
