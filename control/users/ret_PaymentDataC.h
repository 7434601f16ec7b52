// What a customer pays at check-out, from stored value and in cash, and what it brings in.
#pragma once

#include "Sappeta.h"
#include "com/member.h"
#include "com/object.h"

// Four independent amounts, each starting at 0: setting one never adjusts or checks another, so a
// caller that needs them to agree must set all of them. The getters return whatever com::Give
// reports for the caller's pointer.
class Cret_PaymentDataC final : public com::DualObject<Cret_PaymentDataC, Iret_PaymentDataC> {
public:
    HRESULT STDMETHODCALLTYPE get_RsvPay(CY* pVal) override { return com::Give(pVal, rsvPay_); }
    HRESULT STDMETHODCALLTYPE put_RsvPay(CY newVal) override { return Put(rsvPay_, newVal); }
    HRESULT STDMETHODCALLTYPE get_CashPay(CY* pVal) override { return com::Give(pVal, cashPay_); }
    HRESULT STDMETHODCALLTYPE put_CashPay(CY newVal) override { return Put(cashPay_, newVal); }
    HRESULT STDMETHODCALLTYPE get_RsvIncome(CY* pVal) override {
        return com::Give(pVal, rsvIncome_);
    }
    HRESULT STDMETHODCALLTYPE put_RsvIncome(CY newVal) override { return Put(rsvIncome_, newVal); }
    HRESULT STDMETHODCALLTYPE get_CashIncome(CY* pVal) override {
        return com::Give(pVal, cashIncome_);
    }
    HRESULT STDMETHODCALLTYPE put_CashIncome(CY newVal) override {
        return Put(cashIncome_, newVal);
    }

private:
    // Shared by the setters, which pass their own field by reference. The value is stored as it
    // comes, negative amounts included, and the result is S_OK in every case.
    static HRESULT Put(CY& field, CY value) {
        field = value;
        return S_OK;
    }

    CY rsvPay_{0};
    CY cashPay_{0};
    CY rsvIncome_{0};
    CY cashIncome_{0};
};
