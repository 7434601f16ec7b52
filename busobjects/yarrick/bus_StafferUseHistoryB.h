// The use of the machines by staff users, filed under the duty.
#pragma once

#include "Yarrick.h"
#include "com/object.h"

class Cbus_StafferUseHistoryB final
    : public com::DualObject<Cbus_StafferUseHistoryB, Ibus_StafferUseHistoryB> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, BSTR UserID,
                                  DATE BeginTm, DATE EndTm, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                          DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID,
                                          _Connection* pConn_Business, _Recordset** ppRs) override;
};
