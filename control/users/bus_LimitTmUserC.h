// The account of a time-package member: unlimited use up to a validity date. Every log-on logs
// a use segment; the check-out books the segments with a user-info record and a member event of
// amount 0, and charges nothing.
#pragma once

#include "users/UnchargedAccount.h"

class Cbus_LimitTmUserC final : public com::Object<Cbus_LimitTmUserC, UnchargedAccount> {
public:
    IUnknown* QueryOther(REFIID iid) { return QueryContainer(iid); }

    HRESULT STDMETHODCALLTYPE Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                    _Connection* pConn_Control, SHORT* Result) override;
    HRESULT STDMETHODCALLTYPE Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                      _Connection* pConn_Business, _Connection* pConn_Commodity,
                                      _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                      CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                      CY ChangeOfRsv, CY PaymentByCash,
                                      CY FactPaymentByCash) override;
    HRESULT STDMETHODCALLTYPE get_UseModeChangedNum(SHORT* pVal) override { return Fixed(pVal, 0); }
    HRESULT STDMETHODCALLTYPE put_UseModeChangedNum(SHORT) override { return S_OK; }
    // Only the registration row: the member is registered already.
    HRESULT STDMETHODCALLTYPE UpdateRegisterInfo(BSTR UserID, BSTR Name, BSTR CertificateType,
                                                 BSTR CertificateID, BSTR Company, BSTR Country,
                                                 BSTR Detail, SHORT Status,
                                                 _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE get_ValidDateRange(DATE* pVal) override {
        return Fixed(pVal, validDateRange_);
    }
    HRESULT STDMETHODCALLTYPE put_ValidDateRange(DATE newVal) override {
        validDateRange_ = newVal;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateCardType(SHORT CardType, _Connection* pConn_Control) override;

protected:
    HRESULT Complete(const settlement::Record& record, const CheckOut& checkOut,
                     const settlement::Books& books, bool& decided) override;

private:
    DATE validDateRange_ = 0;
};
