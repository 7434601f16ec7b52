/*
 * Gives the answers of an account that is never charged: consumption is 0, a payment is four
 * zeros, and a change to fixed time does nothing and answers 0. The one real piece of work is
 * MoveToMachine, which writes the log-on through CommitLogon and only then touches the PCs and
 * fires the events.
 */
#include "users/UnchargedAccount.h"

#include "Tessaly.h"
#include "com/activation.h"
#include "users/PcFacts.h"

HRESULT UnchargedAccount::CalcServiceConsume(_Connection*, CY* Charge) {
    return Fixed(Charge, CY{0});
}

HRESULT UnchargedAccount::CalcComputerConsume(IDispatch*, SHORT, DATE, _Connection*, CY* Charge) {
    return Fixed(Charge, CY{0});
}

HRESULT UnchargedAccount::CalcPayment(SHORT, CY, CY, CY, IDispatch** PaymentData) {
    if (!PaymentData) return E_POINTER;
    *PaymentData = nullptr;
    // The caller's pointer stays null until the record is complete, and Detach then passes the
    // reference on to the caller.
    com::ComPtr<Iret_PaymentDataC> data;
    HRESULT hr = com::CreateByClass(CLSID_ret_PaymentDataC, data);
    if (FAILED(hr)) return hr;
    // A new record holds four zeros already; they are put so that nothing rests on that.
    data->put_RsvPay(CY{0});
    data->put_CashPay(CY{0});
    data->put_RsvIncome(CY{0});
    data->put_CashIncome(CY{0});
    *PaymentData = data.Detach();
    return S_OK;
}

HRESULT UnchargedAccount::ToFixedTm(IDispatch*, _Connection*, _Connection*, _Connection*,
                                    _Connection*, CY, CY, CY, CY, CY, CY, CY, CY, CY, CY, LONG,
                                    LONG, LONG* Rt) {
    return Fixed(Rt, 0);
}

HRESULT UnchargedAccount::MoveToMachine(IDispatch* oldMachine, IDispatch* reqMachine,
                                        const com::Bstr& password, bool recordUse,
                                        VARIANT_BOOL priceMark, _Connection* control) {
    if (!reqMachine) return E_POINTER;
    PcFacts wanted, before;
    HRESULT hr = ReadPc(reqMachine, wanted);
    if (SUCCEEDED(hr) && oldMachine) hr = ReadPc(oldMachine, before);
    com::ComPtr<Idb_UseHistoryC> history;
    com::ComPtr<Idb_UserPropC> account;
    // Without recordUse this pointer stays null, and the write below takes that as the sign to
    // leave the use segments alone.
    if (SUCCEEDED(hr) && recordUse) hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;

    hr = CommitLogon(control, [&] {
        fields_.Pswd = password;
        fields_.MachineID = wanted.MachineID;
        HRESULT written = S_OK;
        if (history) written = BeginSegmentAt(history.get(), wanted, UseModeInternet, control);
        if (FAILED(written)) return written;
        return account->UpdateLogon(fields_.UserID, fields_.Pswd, fields_.MachineID, priceMark,
                                    control);
    });
    if (FAILED(hr)) return hr;

    // The old PC is cleared before the new one is set. When both are the same PC, it ends up with
    // the user and not empty.
    const com::Bstr none("");
    if (before.machine) before.machine->put_UsedBy(none);
    wanted.machine->put_UsedBy(fields_.UserID);
    FireLoggedOn(before);
    return S_OK;
}
