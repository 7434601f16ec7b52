// The open duty (the shift at the desk) held in memory: its number, date, title, attendant,
// person in charge and what the previous duty handed over. Every money record and use of a PC
// is booked under its DutyID.
//
// (1) Load takes the open duty row of the Business database, or opens one when there is none
//     (S_FALSE). A failed read never opens a second duty; a failure leaves the object as it was.
// (2) Exchange closes the open row and adds the next one in one transaction on the caller's
//     connection, so a failed hand-over keeps the old duty open in the database and here, and
//     raises no UpdateUI; its status is the failing step's.
// (3) The next duty's number is the current second, but never below the closing one's + 1, so
//     a hand-over in the second the duty opened cannot replace the duty just closed.
// (4) CalcCashOnHand fails when the duty's cash total cannot be read; a total over no income
//     (NULL) counts as 0.
#pragma once

#include "Sappeta.h"
#include "com/bstr.h"
#include "com/connection_point.h"
#include "com/object.h"

class Cbus_CurDutyC final
    : public com::Object<Cbus_CurDutyC, com::DispatchImpl<Ibus_CurDutyC>,
                         com::ConnectionPointContainer<Cbus_CurDutyC, IDutyEvent>> {
public:
    HRESULT STDMETHODCALLTYPE get_DutyID(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_DutyDate(DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PubTitle(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_DutyName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_DutyName(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_Principal(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Principal(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_RemainedCash(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE get_RemainedAdvPaymentCash(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE get_RemainedAdvPaymentRsv(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE Load(BSTR PubTitle, _Connection* pConn_Business) override;
    HRESULT STDMETHODCALLTYPE CalcCashOnHand(_Connection* pConn_Business, IDispatch* pUsers,
                                             CY* CashOnHand) override;
    HRESULT STDMETHODCALLTYPE CalcAdvPaymentCash(IDispatch* pUsers, CY* pVal) override;
    HRESULT STDMETHODCALLTYPE CalcAdvPaymentRsv(IDispatch* pUsers, CY* pVal) override;
    HRESULT STDMETHODCALLTYPE Exchange(CY CashOnHand, CY CashRemainToNextDuty, CY CurCashAdvPayment,
                                       CY CurRsvAdvPayment, CY FactCashOnHand, BSTR NextDutyName,
                                       BSTR NextPrincipal, BSTR BKFilePath,
                                       _Connection* pConn_Business) override;

    struct Duty {
        LONG dutyID = 0;
        DATE dutyDate = 0;
        com::Bstr dutyName{""};
        com::Bstr principal{""};
        CY remainedCash{0};
        CY remainedAdvPaymentCash{0};
        CY remainedAdvPaymentRsv{0};
        com::Bstr pubTitle{""};
    };

private:
    Duty duty_;
};
