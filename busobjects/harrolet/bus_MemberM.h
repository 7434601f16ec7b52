// Member accounts. Every change is also appended to the member change log; adding a member
// replaces its row and gives it a fresh time-limit row.
#pragma once

#include "HarroletBases.h"
#include "com/object.h"

class Cbus_MemberM final
    : public Ibus_MemberM_Forward<com::DualObject<Cbus_MemberM, Ibus_MemberM>> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR MemberID, BSTR MemberType, BSTR Name, BSTR CertificateType,
                                  BSTR CertificateID, BSTR Company, BSTR Country, BSTR Detail,
                                  BSTR Pswd, DATE OpenDate, CY RemainMoney, BSTR PubTitle,
                                  BSTR Remark, _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE Remove(BSTR MemberID, _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE Update(BSTR MemberID, BSTR MemberType, BSTR Name,
                                     BSTR CertificateType, BSTR CertificateID, BSTR Company,
                                     BSTR Country, BSTR Detail, BSTR Pswd, CY RemainMoney,
                                     BSTR PubTitle, BSTR Remark,
                                     _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE UpdatePswd(BSTR MemberID, BSTR Pswd,
                                         _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE AddMoney(BSTR MemberID, CY AddMoney,
                                       _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE SubMoney(BSTR MemberID, CY SubMoney,
                                       _Connection* pConn_Member) override;
};
