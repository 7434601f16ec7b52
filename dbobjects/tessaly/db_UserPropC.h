// The accounts open right now, one CurTab_UserProp row each, so that a restarted server can
// rebuild its user table.
#pragma once

#include "Tessaly.h"
#include "com/object.h"

class Cdb_UserPropC final : public com::DualObject<Cdb_UserPropC, Idb_UserPropC> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR UserID, BSTR UserType, BSTR Pswd, DATE BeginTm, LONG Timer,
                                  SHORT TimerType, CY AdvPaymentCash, CY AdvPaymentRsv,
                                  SHORT UseMode, BSTR MachineID, SHORT Registered,
                                  _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE Remove(BSTR UserID, _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE ListAll(_Connection* pConn_Control, _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE UpdateLogon(BSTR UserID, BSTR Pswd, BSTR MachineID,
                                          VARIANT_BOOL PriceChanged,
                                          _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE UpdateUsemode(BSTR UserID, SHORT UseMode,
                                            _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE UpdateAddAdvPayment(BSTR UserID, CY AdvPaymentCash, CY AdvPaymentRsv,
                                                  LONG Timer, SHORT TimerType,
                                                  _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE UpdateRegistryStatus(BSTR UserID, SHORT RegistryStatus,
                                                   _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE UpdateTimerType(BSTR UserID, SHORT TimerType,
                                              _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE CalcTotalAdvPay(_Connection* pConn_Control,
                                              _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ToFixedTm(BSTR UserID, CY CashCharge, CY RsvCharge, LONG Timer,
                                        SHORT TimerType, DATE BeginTm,
                                        _Connection* pConn_Control) override;
};
