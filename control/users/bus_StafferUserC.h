// The account of a staff member at a client PC: the use is logged under the current duty, never
// charged. Its registration status is kept for UpdateRegisterInfo only; it always reads as
// registered.
#pragma once

#include "users/UnchargedAccount.h"

class Cbus_StafferUserC final : public com::Object<Cbus_StafferUserC, UnchargedAccount> {
public:
    Cbus_StafferUserC() { putAnswer_ = E_NOTIMPL; }

    IUnknown* QueryOther(REFIID iid) { return QueryContainer(iid); }

    HRESULT STDMETHODCALLTYPE Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                    _Connection* pConn_Control, SHORT* Result) override;
    HRESULT STDMETHODCALLTYPE Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                      _Connection* pConn_Business, _Connection* pConn_Commodity,
                                      _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                      CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                      CY ChangeOfRsv, CY PaymentByCash,
                                      CY FactPaymentByCash) override;
    HRESULT STDMETHODCALLTYPE get_UseModeChangedNum(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_UseModeChangedNum(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CardType(SHORT* pVal) override { return Fixed(pVal, CardStaff); }
    HRESULT STDMETHODCALLTYPE UpdateCardType(SHORT, _Connection*) override { return S_OK; }

    static constexpr SHORT kStaffCardType = 5;

protected:
    HRESULT Complete(const settlement::Record& record, const CheckOut& checkOut,
                     const settlement::Books& books, bool& decided) override;
};
