// Consumption written off unpaid.
#pragma once

#include "Yarrick.h"
#include "com/object.h"

class Cbus_BadDebtsB final : public com::DualObject<Cbus_BadDebtsB, Ibus_BadDebtsB> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, BSTR UserID,
                                  BSTR UserType, DATE BeginTm, DATE EndTm, CY ComputerConsume,
                                  CY ServiceConsume, BSTR Reason,
                                  _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                          DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID,
                                          BSTR UserType, BSTR Reason, _Connection* pConn_Business,
                                          _Recordset** ppRs) override;
};
