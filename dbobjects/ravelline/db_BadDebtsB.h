// The consumption written off unpaid (BusTab_BadDebts), found by the time its use ended.
#pragma once

#include "Ravelline.h"
#include "com/object.h"

class Cdb_BadDebtsB final : public com::DualObject<Cdb_BadDebtsB, Idb_BadDebtsB> {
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
