// A stand-in for the user table, for the machine table's tests: it seats users at machines and
// answers nothing else. Only what the machine table asks is written out.
#pragma once

#include <map>
#include <string>

#include "CountedDouble.h"
#include "Sappeta.h"
#include "com/bstr.h"
#include "com/variant.h"

class UserDouble final : public CountedDouble<UserDouble, Ibus_UserC> {
public:
    explicit UserDouble(const std::string& userID) : userID_(userID) {}

    HRESULT STDMETHODCALLTYPE Logon(IDispatch*, IDispatch*, BSTR, _Connection*, SHORT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Payment(IDispatch*, _Connection*, _Connection*, _Connection*,
                                      _Connection*, CURRENCY, CURRENCY, CURRENCY, CURRENCY,
                                      CURRENCY, CURRENCY, CURRENCY, CURRENCY) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ChangeUseMode(SHORT, IDispatch*, SHORT, _Connection*,
                                            SHORT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AddAdvPayment(LONG, SHORT, CURRENCY, CURRENCY,
                                            _Connection*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CalcServiceConsume(_Connection*, CURRENCY*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CalcComputerConsume(IDispatch*, SHORT, DATE, _Connection*,
                                                  CURRENCY*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CalcPayment(SHORT, CURRENCY, CURRENCY, CURRENCY,
                                          IDispatch**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_UserID(BSTR* pVal) override {
        *pVal = userID_.Copy();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_UserID(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_UserType(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_UserType(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Pswd(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Pswd(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_BeginTm(DATE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_BeginTm(DATE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Timer(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Timer(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TimerType(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TimerType(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AdvPaymentCash(CURRENCY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AdvPaymentCash(CURRENCY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AdvPaymentRsv(CURRENCY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AdvPaymentRsv(CURRENCY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_UseMode(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_UseMode(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_UseModeChangedNum(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_UseModeChangedNum(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_MachineID(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_MachineID(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_PriceChanged(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_PriceChanged(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Registered(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Registered(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UpdateRegisterInfo(BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, SHORT,
                                                 _Connection*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetRegisterInfo(BSTR, _Connection*, _Recordset**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE BadDebtsPay(IDispatch*, CURRENCY, CURRENCY, DATE, BSTR, _Connection*,
                                          _Connection*, _Connection*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_ServiceCharge(CURRENCY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ServiceCharge(CURRENCY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CmptCharge(CURRENCY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_CmptCharge(CURRENCY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RefreshFlag(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_RefreshFlag(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ValidDateRange(DATE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ValidDateRange(DATE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ToFixedTm(IDispatch*, _Connection*, _Connection*, _Connection*,
                                        _Connection*, CURRENCY, CURRENCY, CURRENCY, CURRENCY,
                                        CURRENCY, CURRENCY, CURRENCY, CURRENCY, CURRENCY, CURRENCY,
                                        LONG, LONG, LONG*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_MemberDot(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_MemberDot(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CardType(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_CardType(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UpdateCardType(SHORT, _Connection*) override { return E_NOTIMPL; }

private:
    com::Bstr userID_;
};

class UserTableDouble final : public CountedDouble<UserTableDouble, Ibus_UsersC> {
public:
    // Seats a user at a machine; the table keeps one reference to the user.
    void Seat(const std::string& machineID, const std::string& userID) {
        users_[machineID] = com::ComPtr<UserDouble>(new UserDouble(userID));
    }

    HRESULT STDMETHODCALLTYPE get_Item(LONG, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Count(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CurSortItem(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_CurSortItem(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddNormalUser(BSTR, BSTR, DATE, LONG, SHORT, CURRENCY, SHORT,
                                            _Connection*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AddMemberUser(BSTR, BSTR, DATE, LONG, SHORT, CURRENCY, CURRENCY,
                                            SHORT, IDispatch*, _Connection*,
                                            _Connection*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AddStafferUser(BSTR, BSTR, DATE, _Connection*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Remove(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetByUserID(BSTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetByMachineID(BSTR MachineID, VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE Init(_Connection*, _Connection*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddLimitTmUser(BSTR, BSTR, DATE, DATE, _Connection*,
                                             _Connection*) override {
        return E_NOTIMPL;
    }

private:
    std::map<std::string, com::ComPtr<UserDouble>> users_;
};

inline HRESULT UserTableDouble::GetByMachineID(BSTR MachineID, VARIANT* pVal) {
    VariantInit(pVal);
    pVal->vt = VT_DISPATCH;
    auto found = users_.find(com::Utf8FromBstr(MachineID));
    if (found != users_.end()) {
        pVal->pdispVal = found->second.get();
        pVal->pdispVal->AddRef();
    }
    return S_OK;
}
