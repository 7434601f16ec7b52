/*
 * Overrides the log-on, check-out, registration and card-type members for an account whose
 * password is fixed beforehand. A log-on compares the password and then hands the change of
 * machine to MoveToMachine. Payment packs its sums into a settlement record and passes it to the
 * inherited Settle, which calls back into Complete here to book the business and member shares and
 * then close the Control rows. The closing events go out last, from Payment, once Settle has
 * succeeded.
 */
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
        // A refusal is still a successful call: the caller must read Result, since the HRESULT
        // tells only of failures. Fields and machines are untouched at this point.
        return S_OK;
    }
    HRESULT hr =
        MoveToMachine(OldMachine, ReqMachine, fields_.Pswd, true, VARIANT_FALSE, pConn_Control);
    if (FAILED(hr)) return hr;
    *Result = UseModeInternet;
    return S_OK;
}

// The two unnamed amounts are the cash and reserve income; they are ignored, so those sums never
// reach the record.
HRESULT Cbus_LimitTmUserC::Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                   _Connection* pConn_Business, _Connection* pConn_Commodity,
                                   _Connection* pConn_Member, CY, CY, CY RsvRemain,
                                   CY ComputerConsume, CY ServiceConsume, CY ChangeOfRsv,
                                   CY PaymentByCash, CY FactPaymentByCash) {
    settlement::Record record;
    record.Kind = settlement::RecordKind::Payment;
    settlement::Sums& m = record.Money;
    m.RsvRemain = RsvRemain;
    m.ComputerConsume = ComputerConsume;
    m.ServiceConsume = ServiceConsume;
    m.ChangeOfRsv = ChangeOfRsv;
    m.PaymentByCash = PaymentByCash;
    m.FactPaymentByCash = FactPaymentByCash;
    HRESULT hr =
        Settle(CurDuty, {pConn_Control, pConn_Business, pConn_Commodity, pConn_Member}, record);
    // On failure no event is raised, so the sinks keep showing the account as open.
    if (FAILED(hr)) return hr;
    FireAccountClosed();
    return S_OK;
}

HRESULT Cbus_LimitTmUserC::Complete(const settlement::Record& record, const CheckOut& checkOut,
                                    const settlement::Books& books, bool& decided) {
    com::ComPtr<Ibus_UserInfoB> info;
    com::ComPtr<Ibus_MemberHistoryM> history;
    // Both objects are created before any share is booked, so a failed creation returns with
    // nothing written and `decided` unchanged.
    HRESULT hr = com::CreateByClass(CLSID_bus_UserInfoB, info);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberHistoryM, history);
    if (FAILED(hr)) return hr;
    const settlement::Sums& m = record.Money;
    const DutyFacts& duty = checkOut.duty;
    settlement::Shares shares(checkOut.checkOutID);
    hr = shares.Book(books.business, settlement::kBusinessMarks, [&] {
        const Registration& r = checkOut.rows.registration;
        HRESULT write = info->Add(
            checkOut.checkOutID, duty.PubTitle, duty.DutyID, duty.DutyDate, fields_.UserID,
            fields_.UserType, r.Name, r.CertificateType, r.CertificateID, r.Company, r.Country,
            r.Detail, checkOut.now, CY{0}, CY{0}, m.RsvRemain, m.ComputerConsume, m.ServiceConsume,
            m.ChangeOfRsv, m.PaymentByCash, m.FactPaymentByCash, checkOut.now, books.business);
        // The segments join the same share as the user-info row and carry the same check-out
        // number; a failure of either fails the share.
        if (SUCCEEDED(write))
            write = settlement::BookSegments(checkOut.checkOutID, checkOut.rows.segments,
                                             books.business);
        return write;
    });
    // A stored-value check-out of nothing: the package's use shows in the member's history.
    if (SUCCEEDED(hr))
        hr = shares.Book(books.member, settlement::kMemberMarks, [&] {
            return history->Add(fields_.UserID, checkOut.now, MemberEventStoredValueCheckOut, CY{0},
                                duty.DutyID, duty.DutyDate, duty.PubTitle, books.member);
        });
    // Reached only when both shares were booked without error.
    if (SUCCEEDED(hr)) hr = shares.Commit();
    // Set before the failure test, so the caller learns of a share that did commit even when this
    // member returns an error.
    decided = shares.AnyCommitted();
    if (FAILED(hr)) return hr;
    // The goods go too: nothing is sold to a package, and the next account must not inherit it.
    return CloseInControl(record, checkOut, books.control);
}

// The user ID and the status passed in are both ignored.
HRESULT Cbus_LimitTmUserC::UpdateRegisterInfo(BSTR, BSTR Name, BSTR CertificateType,
                                              BSTR CertificateID, BSTR Company, BSTR Country,
                                              BSTR Detail, SHORT, _Connection* pConn_Control) {
    const Registration registration{Name, CertificateType, CertificateID, Company, Country, Detail};
    // Filed under the account's own number, never another's.
    FileRegistration(fields_.UserID, registration, time_arithmetic::GetCurTime(), pConn_Control);
    return S_OK;
}

HRESULT Cbus_LimitTmUserC::UpdateCardType(SHORT CardType, _Connection* pConn_Control) {
    // Cleared first, so the inherited member runs with the timer type already off.
    fields_.TimerType = TimerNotEnabled;
    return UserObject::UpdateCardType(CardType, pConn_Control);
}
