// The machine uses of staff users (BusTab_StafferUse), filed under the duty and found by the
// time they ended.
#pragma once

#include "Ravelline.h"
#include "com/object.h"

class Cdb_StafferUseHistoryB final
    : public com::DualObject<Cdb_StafferUseHistoryB, Idb_StafferUseHistoryB> {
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
