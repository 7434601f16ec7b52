#include "users/bus_LimitTmUserC.h"

#include "Harrolet.h"
#include "Yarrick.h"
#include "com/activation.h"
#include "users/MemberRecords.h"
#include "utilities/TimeArithmetic.h"

HRESULT Cbus_LimitTmUserC::Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                 _Connection* pConn_Control, SHORT* Result) {
    if (!Result) return E_POINTER;
    // The member's own password, exactly; a log-on never changes it.
    if (com::View(Pswd) != fields_.Pswd.view()) {
        *Result = LogonWrongPassword;
        return S_OK;
    }
    HRESULT hr =
        MoveToMachine(OldMachine, ReqMachine, fields_.Pswd, true, VARIANT_FALSE, pConn_Control);
    if (FAILED(hr)) return hr;
    *Result = UseModeInternet;
    return S_OK;
}

HRESULT Cbus_LimitTmUserC::Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                   _Connection* pConn_Business, _Connection* pConn_Commodity,
                                   _Connection* pConn_Member, CY, CY, CY RsvRemain,
                                   CY ComputerConsume, CY ServiceConsume, CY ChangeOfRsv,
                                   CY PaymentByCash, CY FactPaymentByCash) {
    com::ComPtr<Ibus_UserInfoB> info;
    com::ComPtr<Ibus_MemberHistoryM> history;
    HRESULT hr = com::CreateByClass(CLSID_bus_UserInfoB, info);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberHistoryM, history);
    if (FAILED(hr)) return hr;
    CheckOut checkOut;
    settlement::Booking booking;
    hr =
        PrepareCheckOut(CurDuty, pConn_Control, pConn_Business, pConn_Commodity, booking, checkOut);
    if (SUCCEEDED(hr)) hr = booking.Begin(pConn_Member);
    if (FAILED(hr)) return hr;

    const DutyFacts& duty = checkOut.duty;
    const Registration& r = checkOut.rows.registration;
    hr = info->Add(checkOut.checkOutID, duty.PubTitle, duty.DutyID, duty.DutyDate, fields_.UserID,
                   fields_.UserType, r.Name, r.CertificateType, r.CertificateID, r.Company,
                   r.Country, r.Detail, checkOut.now, CY{0}, CY{0}, RsvRemain, ComputerConsume,
                   ServiceConsume, ChangeOfRsv, PaymentByCash, FactPaymentByCash, checkOut.now,
                   pConn_Business);
    if (SUCCEEDED(hr))
        hr = settlement::BookSegments(checkOut.checkOutID, checkOut.rows.segments, pConn_Business);
    // A stored-value check-out of nothing: the package's use shows in the member's history.
    if (SUCCEEDED(hr))
        hr = history->Add(fields_.UserID, checkOut.now, MemberEventStoredValueCheckOut, CY{0},
                          duty.DutyID, duty.DutyDate, duty.PubTitle, pConn_Member);
    if (SUCCEEDED(hr)) hr = booking.Commit();
    if (FAILED(hr)) return hr;
    FireAccountClosed();
    // The goods go too: nothing is sold to a package, and the next account must not inherit it.
    return settlement::RemoveAccountRows(fields_.UserID, true, pConn_Control);
}

HRESULT Cbus_LimitTmUserC::UpdateRegisterInfo(BSTR, BSTR Name, BSTR CertificateType,
                                              BSTR CertificateID, BSTR Company, BSTR Country,
                                              BSTR Detail, SHORT, _Connection* pConn_Control) {
    const Registration registration{Name, CertificateType, CertificateID, Company, Country, Detail};
    // Filed under the account's own number, never another's.
    FileRegistration(fields_.UserID, registration, time_arithmetic::GetCurTime(), pConn_Control);
    return S_OK;
}

HRESULT Cbus_LimitTmUserC::UpdateCardType(SHORT CardType, _Connection* pConn_Control) {
    fields_.TimerType = TimerNotEnabled;
    return UserObject::UpdateCardType(CardType, pConn_Control);
}
