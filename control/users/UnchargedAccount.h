// An account whose use is recorded and never charged: the staff and the time-package accounts.
// It holds no money, no timer and no use mode; its charges are 0 and its check-out books the use
// only. The properties it does not keep answer fixed values, and their puts answer putAnswer
// (S_OK unless the kind says otherwise: the staff account refuses them).
#pragma once

#include "users/UserObject.h"

class UnchargedAccount : public UserObject {
public:
    HRESULT STDMETHODCALLTYPE ChangeUseMode(SHORT, IDispatch*, SHORT, _Connection*,
                                            SHORT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AddAdvPayment(LONG, SHORT, CY, CY, _Connection*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CalcServiceConsume(_Connection* pConn_Control, CY* Charge) override;
    HRESULT STDMETHODCALLTYPE CalcComputerConsume(IDispatch* PriceStandard, SHORT MachineType,
                                                  DATE EndTm, _Connection* pConn_Control,
                                                  CY* Charge) override;
    HRESULT STDMETHODCALLTYPE CalcPayment(SHORT ByCash, CY ComputerConsume, CY ServiceConsume,
                                          CY RsvRemain, IDispatch** PaymentData) override;
    HRESULT STDMETHODCALLTYPE get_Timer(LONG* pVal) override { return Fixed(pVal, 0); }
    HRESULT STDMETHODCALLTYPE put_Timer(LONG) override { return putAnswer_; }
    HRESULT STDMETHODCALLTYPE get_TimerType(SHORT* pVal) override {
        return Fixed(pVal, TimerNotEnabled);
    }
    HRESULT STDMETHODCALLTYPE put_TimerType(SHORT) override { return putAnswer_; }
    HRESULT STDMETHODCALLTYPE get_AdvPaymentCash(CY* pVal) override { return Fixed(pVal, CY{0}); }
    HRESULT STDMETHODCALLTYPE put_AdvPaymentCash(CY) override { return putAnswer_; }
    HRESULT STDMETHODCALLTYPE get_AdvPaymentRsv(CY* pVal) override { return Fixed(pVal, CY{0}); }
    HRESULT STDMETHODCALLTYPE put_AdvPaymentRsv(CY) override { return putAnswer_; }
    HRESULT STDMETHODCALLTYPE get_UseMode(SHORT* pVal) override {
        return Fixed(pVal, UseModeInternet);
    }
    HRESULT STDMETHODCALLTYPE put_UseMode(SHORT) override { return putAnswer_; }
    HRESULT STDMETHODCALLTYPE get_PriceChanged(VARIANT_BOOL* pVal) override {
        return Fixed(pVal, VARIANT_FALSE);
    }
    HRESULT STDMETHODCALLTYPE put_PriceChanged(VARIANT_BOOL) override { return putAnswer_; }
    // Always registered: the staff member and the package's member are known.
    HRESULT STDMETHODCALLTYPE get_Registered(SHORT* pVal) override {
        return Fixed(pVal, RegisterDone);
    }
    HRESULT STDMETHODCALLTYPE put_Registered(SHORT) override { return putAnswer_; }
    HRESULT STDMETHODCALLTYPE BadDebtsPay(IDispatch*, CY, CY, DATE, BSTR, _Connection*,
                                          _Connection*, _Connection*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ServiceCharge(CY* pVal) override { return Fixed(pVal, CY{0}); }
    HRESULT STDMETHODCALLTYPE put_ServiceCharge(CY) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_CmptCharge(CY* pVal) override { return Fixed(pVal, CY{0}); }
    HRESULT STDMETHODCALLTYPE put_CmptCharge(CY) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_RefreshFlag(SHORT* pVal) override { return Fixed(pVal, 1); }
    HRESULT STDMETHODCALLTYPE put_RefreshFlag(SHORT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ToFixedTm(IDispatch*, _Connection*, _Connection*, _Connection*,
                                        _Connection*, CY, CY, CY, CY, CY, CY, CY, CY, CY, CY, LONG,
                                        LONG, LONG* Rt) override;

    // The timer type of the account's CurTab_UserProp row.

protected:
    UnchargedAccount() = default;
    ~UnchargedAccount() = default;

    template <class T, class V>
    static HRESULT Fixed(T* pVal, V value) {
        if (!pVal) return E_POINTER;
        *pVal = static_cast<T>(value);
        return S_OK;
    }

    // The log-on after its password check: the account moves to ReqMachine, stores `password`
    // and the price-basis mark, and the events follow. With recordUse, the open use segment
    // ends now and one at the new PC begins.
    HRESULT MoveToMachine(IDispatch* oldMachine, IDispatch* reqMachine, const com::Bstr& password,
                          bool recordUse, VARIANT_BOOL priceMark, _Connection* control);

    HRESULT putAnswer_ = S_OK;
};

namespace com {
template <>
struct InterfaceOf<UnchargedAccount> {
    using type = Ibus_UserC;
};
template <>
inline constexpr bool kIsDual<UnchargedAccount> = true;
}  // namespace com
