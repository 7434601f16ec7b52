// The identity registrations by user number (CurTab_Registry). A registration outlives its
// account and serves the next account of the same number, so nothing here deletes one.
#pragma once

#include "Tessaly.h"
#include "com/object.h"

class Cdb_RegisterInfoC final : public com::DualObject<Cdb_RegisterInfoC, Idb_RegisterInfoC> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR UserID, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                                  BSTR Company, BSTR Country, BSTR Detail, DATE RegisterTm,
                                  _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE Update(BSTR UserID, BSTR Name, BSTR CertificateType,
                                     BSTR CertificateID, BSTR Company, BSTR Country, BSTR Detail,
                                     _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE GetByUserID(BSTR UserID, _Connection* pConn_Control,
                                          _Recordset** ppRs) override;
};
