// The operator-event log of the cafe.
#pragma once

#include "Yarrick.h"
#include "com/object.h"

class Cbus_EventB final : public com::DualObject<Cbus_EventB, Ibus_EventB> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, DATE Tm,
                                  BSTR Principal, BSTR EventName, BSTR Remark, SHORT EventLevel,
                                  _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                          DATE BeginDutyDate, DATE EndDutyDate, BSTR Principal,
                                          BSTR EventName, SHORT EventLevel,
                                          _Connection* pConn_Business, _Recordset** ppRs) override;
};
