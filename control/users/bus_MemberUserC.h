// The account of a member registered in the Member database, who pays from the stored value,
// in cash or both, and collects points. The member's identity is the account's registration, so
// it always reads as registered and its use mode never asks for one.
#pragma once

#include "users/UserObject.h"

class Cbus_MemberUserC final : public com::Object<Cbus_MemberUserC, UserObject> {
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
    HRESULT STDMETHODCALLTYPE AddAdvPayment(LONG AddTimer, SHORT TimerType, CY AddAdvPaymentCash,
                                            CY AddAdvPaymentRsv,
                                            _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE CalcComputerConsume(IDispatch* PriceStandard, SHORT MachineType,
                                                  DATE EndTm, _Connection* pConn_Control,
                                                  CY* Charge) override;
    HRESULT STDMETHODCALLTYPE CalcPayment(SHORT ByCash, CY ComputerConsume, CY ServiceConsume,
                                          CY RsvRemain, IDispatch** PaymentData) override;
    HRESULT STDMETHODCALLTYPE get_AdvPaymentRsv(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE put_AdvPaymentRsv(CY newVal) override;
    HRESULT STDMETHODCALLTYPE get_Registered(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Registered(SHORT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateRegisterInfo(BSTR UserID, BSTR Name, BSTR CertificateType,
                                                 BSTR CertificateID, BSTR Company, BSTR Country,
                                                 BSTR Detail, SHORT Status,
                                                 _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE ToFixedTm(IDispatch* CurDuty, _Connection* pConn_Control,
                                        _Connection* pConn_Business, _Connection* pConn_Commodity,
                                        _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                        CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                        CY ChangeOfRsv, CY PaymentByCash, CY FactPaymentByCash,
                                        CY CashCharge, CY RsvCharge, LONG Timer, LONG Flag,
                                        LONG* Rt) override;
    HRESULT STDMETHODCALLTYPE get_MemberDot(LONG* pVal) override;
    // Points put on the account after its loading are the ones its payment books.
    HRESULT STDMETHODCALLTYPE put_MemberDot(LONG newVal) override;
    void LoadMemberDot(LONG points) override;

protected:
    // The Business share (cash and stored-value income, user info, segments), the goods, and
    // the Member share (history, stored-value consumption, the balance, and for a payment the
    // points put on the account).
    HRESULT Complete(const settlement::Record& record, const CheckOut& checkOut,
                     const settlement::Books& books, bool& decided) override;

private:
    CY advPaymentRsv_{0};
    LONG memberDot_ = 0;
    bool memberDotToBook_ = false;
};
