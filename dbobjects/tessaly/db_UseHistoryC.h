// The use segments of the open accounts (CurTab_UseHistory): one row per stretch of use on one
// machine in one use mode; the account's latest row carries CurFlag 1.
#pragma once

#include "Tessaly.h"
#include "com/object.h"

class Cdb_UseHistoryC final : public com::DualObject<Cdb_UseHistoryC, Idb_UseHistoryC> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR UserID, BSTR UserType, DATE BeginTm, SHORT UseMode,
                                  BSTR MachineID, SHORT MachineType, BSTR IPAddr,
                                  _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE ListByUserID(BSTR UserID, _Connection* pConn_Control,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE UpdateEndTm(BSTR UserID, DATE EndTm,
                                          _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE UpdateMachineType(BSTR UserID, SHORT MachineType,
                                                _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE RemoveByUserID(BSTR UserID, _Connection* pConn_Control) override;
};
