// The cafe's tariff: the rounding rule, the night period and the price schemes of the price
// file, and the charge calculation over them. The server makes one, loads the file at start and
// after every save of the price page, and keeps it for its whole run.
#pragma once

#include "PriceTariff.h"
#include "Sappeta.h"
#include "bus_PriceSchemesC.h"
#include "com/object.h"
#include "com/ptr.h"

class Cbus_PriceStandardC final : public com::DualObject<Cbus_PriceStandardC, Ibus_PriceStandardC> {
public:
    // Before the first Load: every setting 0 and no scheme, so every charge is 0.
    Cbus_PriceStandardC();

    HRESULT STDMETHODCALLTYPE get_CarryAmount(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PrecisionDegree(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_NightBegin(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_NightEnd(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PriceSchemes(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE Load(BSTR FilePath) override;
    HRESULT STDMETHODCALLTYPE CalcComputerConsumeInMem(BSTR UserType, SHORT MachineType,
                                                       SHORT UseMode, DATE BeginTm, DATE EndTm,
                                                       CY* Charge) override;
    HRESULT STDMETHODCALLTYPE CalcComputerConsumeInDB(BSTR UserID, _Connection* pConn_Control,
                                                      CY* Charge) override;
    HRESULT STDMETHODCALLTYPE get_PrecisionDegreeMember(SHORT* pVal) override;

private:
    PriceTariff general_;  // the general settings; the schemes live in schemes_
    com::ComPtr<Cbus_PriceSchemesC> schemes_;
};
