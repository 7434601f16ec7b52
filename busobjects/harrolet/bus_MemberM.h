// Member accounts. Every change is also appended to the member change log; adding a member
// replaces its row and gives it a fresh time-limit row.
#pragma once

#include "Harrolet.h"
#include "com/object.h"

class Cbus_MemberM final : public com::DualObject<Cbus_MemberM, Ibus_MemberM> {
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
    HRESULT STDMETHODCALLTYPE ListByQuery(BSTR MemberID, BSTR MemberType, BSTR Name,
                                          BSTR CertificateType, BSTR CertificateID, BSTR Company,
                                          BSTR Country, BSTR PubTitle, _Connection* pConn_Member,
                                          _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE GetMoney(BSTR MemberID, _Connection* pConn_Member,
                                       CY* RemainMoney) override;
    HRESULT STDMETHODCALLTYPE GetPswd(BSTR MemberID, _Connection* pConn_Member,
                                      BSTR* Pswd) override;
    HRESULT STDMETHODCALLTYPE GetByMemberID(BSTR MemberID, _Connection* pConn_Member,
                                            _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE GetSumMoneyByQuery(BSTR MemberID, BSTR MemberType, BSTR Name,
                                                 BSTR CertificateType, BSTR CertificateID,
                                                 BSTR Company, BSTR Country, BSTR PubTitle,
                                                 _Connection* pConn_Member,
                                                 CY* TotalMoney) override;
    HRESULT STDMETHODCALLTYPE GetMemberType(BSTR MemberID, _Connection* pConn_Member,
                                            BSTR* MemberType) override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR MemberID, _Connection* pConn_Member,
                                      BSTR* Name) override;
};
