// One record per check-out. Saving a check-out again replaces its record.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_UserInfoB final
    : public Ibus_UserInfoB_Forward<com::DualObject<Cbus_UserInfoB, Ibus_UserInfoB>> {
public:
    HRESULT STDMETHODCALLTYPE Add(LONG CheckOutID, BSTR PubTitle, LONG DutyID, DATE DutyDate,
                                  BSTR UserID, BSTR UserType, BSTR Name, BSTR CertificateType,
                                  BSTR CertificateID, BSTR Company, BSTR Country, BSTR Detail,
                                  DATE RegisterTm, CY AdvPaymentCash, CY AdvPaymentRsv,
                                  CY RemainRsvMoney, CY ComputerConsume, CY ServiceConsume,
                                  CY ChangeOfRsv, CY PaymentByCash, CY FactPaymentByCash,
                                  DATE PaymentTm, _Connection* pConn_Business) override;
};
