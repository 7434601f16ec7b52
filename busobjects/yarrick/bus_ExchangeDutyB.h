// The duties (shifts). Saving a duty again replaces its record; the open duty is found,
// renamed and closed here.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_ExchangeDutyB final
    : public Ibus_ExchangeDutyB_Forward<com::DualObject<Cbus_ExchangeDutyB, Ibus_ExchangeDutyB>> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG DutyID, BSTR PubTitle, DATE DutyDate, BSTR DutyName,
                                  CY CashOnHand, CY CashRemainToNextDuty, CY RemainedCashAdvPayment,
                                  CY RemainedRsvAdvPayment, CY CurCashAdvPayment,
                                  CY CurRsvAdvPayment, BSTR Principal, CY FactCashOnHand,
                                  _Connection* pConn_Business) override;
};
