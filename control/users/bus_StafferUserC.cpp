#include "users/bus_StafferUserC.h"

#include "Yarrick.h"
#include "com/activation.h"
#include "utilities/TimeArithmetic.h"

HRESULT Cbus_StafferUserC::Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                 _Connection* pConn_Control, SHORT* Result) {
    if (!Result) return E_POINTER;
    com::Bstr password;
    if (!AdmitPassword(com::View(Pswd), password)) {
        *Result = LogonWrongPassword;
        return S_OK;
    }
    HRESULT hr =
        MoveToMachine(OldMachine, ReqMachine, password, false, VARIANT_TRUE, pConn_Control);
    if (FAILED(hr)) return hr;
    *Result = LogonInternet;
    return S_OK;
}

HRESULT Cbus_StafferUserC::Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                   _Connection* pConn_Business, _Connection*, _Connection*, CY, CY,
                                   CY, CY, CY, CY, CY, CY) {
    DutyFacts duty;
    HRESULT hr = settlement::ReadDuty(CurDuty, duty);
    com::ComPtr<Ibus_StafferUseHistoryB> uses;
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_StafferUseHistoryB, uses);
    if (FAILED(hr)) return hr;
    const DATE now = time_arithmetic::GetCurTime();
    // The staff-use record is the whole booking: without it the account stays open.
    hr = uses->Add(duty.PubTitle, duty.DutyDate, duty.DutyID, fields_.UserID, fields_.BeginTm, now,
                   pConn_Business);
    if (FAILED(hr)) return hr;
    FireAccountClosed();
    // Goods and segments go too, so the next account under this number starts clean.
    return settlement::RemoveAccountRows(fields_.UserID, true, pConn_Control);
}
