/*
 * Logs a staff member's use of a PC as one record in the Business database and charges nothing.
 * Log-on checks the password and moves the account to the PC. Payment settles a record without
 * sums, and Complete writes the staff-use record, commits it and then closes the account in the
 * Control database.
 */
#include "users/bus_StafferUserC.h"

#include "Yarrick.h"
#include "com/activation.h"

HRESULT Cbus_StafferUserC::Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                 _Connection* pConn_Control, SHORT* Result) {
    if (!Result) return E_POINTER;
    com::Bstr password;
    // AdmitPassword also fills in the password that MoveToMachine is given below. A refusal
    // returns S_OK with the verdict in Result.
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
    settlement::Record record;
    record.Kind = settlement::RecordKind::Payment;
    // The sums and the last two connections are ignored. Null stands in for the Commodity and
    // Member databases, so Complete must not use either.
    HRESULT hr = Settle(CurDuty, {pConn_Control, pConn_Business, nullptr, nullptr}, record);
    if (FAILED(hr)) return hr;
    FireAccountClosed();
    return S_OK;
}

HRESULT Cbus_StafferUserC::Complete(const settlement::Record& record, const CheckOut& checkOut,
                                    const settlement::Books& books, bool& decided) {
    com::ComPtr<Ibus_StafferUseHistoryB> uses;
    HRESULT hr = com::CreateByClass(CLSID_bus_StafferUseHistoryB, uses);
    if (FAILED(hr)) return hr;
    const DutyFacts& duty = checkOut.duty;
    // The staff-use record is the whole booking: without it the account stays open.
    settlement::Shares shares(checkOut.checkOutID);
    hr = shares.Book(books.business, settlement::kBusinessMarks, [&] {
        // The use runs from the opening of the account to the check-out, whatever PCs were used in
        // between.
        return uses->Add(duty.PubTitle, duty.DutyDate, duty.DutyID, fields_.UserID, fields_.BeginTm,
                         checkOut.now, books.business);
    });
    if (SUCCEEDED(hr)) hr = shares.Commit();
    decided = shares.AnyCommitted();
    if (FAILED(hr)) return hr;
    // Goods and segments go too, so the next account under this number starts clean.
    return CloseInControl(record, checkOut, books.control);
}
