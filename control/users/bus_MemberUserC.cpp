#include "users/bus_MemberUserC.h"

#include "Harrolet.h"
#include "Tessaly.h"
#include "Yarrick.h"
#include "com/activation.h"
#include "com/member.h"
#include "users/MemberRecords.h"
#include "users/PcFacts.h"
#include "utilities/CurrencyArithmetic.h"
#include "utilities/TimeArithmetic.h"

HRESULT Cbus_MemberUserC::Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                _Connection* pConn_Control, SHORT* Result) {
    if (!Result) return E_POINTER;
    // The member's own password, exactly: no first log-on and no sentinel.
    if (com::View(Pswd) != fields_.Pswd.view()) {
        *Result = LogonWrongPassword;
        return S_OK;
    }
    if (!ReqMachine) return E_POINTER;
    PcFacts wanted, before;
    HRESULT hr = ReadPc(ReqMachine, wanted);
    if (SUCCEEDED(hr) && OldMachine) hr = ReadPc(OldMachine, before);
    com::ComPtr<Idb_UseHistoryC> history;
    com::ComPtr<Idb_UserPropC> account;
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;

    fields_.MachineID = wanted.MachineID;
    wanted.machine->put_UsedBy(fields_.UserID);
    RecordLogon(history.get(), account.get(), wanted, before, pConn_Control);

    Fire(&IUserEvent::UpdateMachineOfUser, fields_.UserID, fields_.MachineID);
    // Leaving a PC locks it first; staying on it frees nothing.
    if (before.machine && before.MachineID.view() != fields_.MachineID.view()) {
        const com::Bstr none("");
        Fire(&IUserEvent::LockMachine, before.MachineID);
        before.machine->put_UsedBy(none);
        Fire(&IUserEvent::UpdateUserOfMachine, before.MachineID, none);
    }
    Fire(&IUserEvent::UpdateUserOfMachine, fields_.MachineID, fields_.UserID);
    *Result = fields_.UseMode;
    return S_OK;
}

HRESULT Cbus_MemberUserC::AddAdvPayment(LONG AddTimer, SHORT TimerType, CY AddAdvPaymentCash,
                                        CY AddAdvPaymentRsv, _Connection* pConn_Control) {
    com::ComPtr<Idb_UserPropC> account;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;
    if (AddTimer != -1) fields_.Timer = AddTimer;
    if (TimerType != -1) fields_.TimerType = TimerType;
    fields_.AdvPaymentCash = currency::Plus(fields_.AdvPaymentCash, AddAdvPaymentCash);
    advPaymentRsv_ = currency::Plus(advPaymentRsv_, AddAdvPaymentRsv);
    account->UpdateAddAdvPayment(fields_.UserID, fields_.AdvPaymentCash, advPaymentRsv_,
                                 fields_.Timer, PackTimerWord(fields_.TimerType, fields_.CardType),
                                 pConn_Control);
    Fire(&IUserEvent::UpdateAdvPayment, fields_.UserID);
    return S_OK;
}

HRESULT Cbus_MemberUserC::CalcComputerConsume(IDispatch* PriceStandard, SHORT MachineType,
                                              DATE EndTm, _Connection* pConn_Control, CY* Charge) {
    if (!Charge) return E_POINTER;
    // A fixed-time package costs what was paid for it, from the stored value and in cash.
    if (fields_.TimerType == TimerFixedPeriod) {
        *Charge = currency::Plus(advPaymentRsv_, fields_.AdvPaymentCash);
        return S_OK;
    }
    return UserObject::CalcComputerConsume(PriceStandard, MachineType, EndTm, pConn_Control,
                                           Charge);
}

HRESULT Cbus_MemberUserC::CalcPayment(SHORT ByCash, CY ComputerConsume, CY ServiceConsume,
                                      CY RsvRemain, IDispatch** PaymentData) {
    if (!PaymentData) return E_POINTER;
    *PaymentData = nullptr;
    com::ComPtr<Iret_PaymentDataC> data;
    HRESULT hr = com::CreateByClass(CLSID_ret_PaymentDataC, data);
    if (FAILED(hr)) return hr;
    using currency::Plus;
    using currency::Subtract;
    const CY total = Plus(ComputerConsume, ServiceConsume);
    const CY stored = advPaymentRsv_, cash = fields_.AdvPaymentCash;
    const CY beyondStored = Subtract(total, stored);  // T - V
    CY rsvPay{0}, cashPay{0}, rsvIncome{0}, cashIncome{0};
    if (ByCash != 0) {
        cashPay = Subtract(beyondStored, cash);
        rsvIncome = stored;
        cashIncome = beyondStored;
    } else if (currency::Compare(Plus(stored, RsvRemain), total) > 0) {
        // The stored value covers the rest; the cash prepaid goes back.
        rsvPay = beyondStored;
        cashPay = currency::Minus(cash);
        rsvIncome = total;
    } else {
        rsvPay = RsvRemain;
        cashPay = Subtract(Subtract(beyondStored, cash), RsvRemain);
        rsvIncome = Plus(stored, RsvRemain);
        cashIncome = Subtract(beyondStored, RsvRemain);
    }
    data->put_RsvPay(rsvPay);
    data->put_CashPay(cashPay);
    data->put_RsvIncome(rsvIncome);
    data->put_CashIncome(cashIncome);
    *PaymentData = data.Detach();
    return S_OK;
}

HRESULT Cbus_MemberUserC::UpdateRegisterInfo(BSTR, BSTR Name, BSTR CertificateType,
                                             BSTR CertificateID, BSTR Company, BSTR Country,
                                             BSTR Detail, SHORT, _Connection* pConn_Control) {
    const Registration registration{Name, CertificateType, CertificateID, Company, Country, Detail};
    // Filed under the account's own number, never another's.
    FileRegistration(fields_.UserID, registration, time_arithmetic::GetCurTime(), pConn_Control);
    return S_OK;
}

HRESULT Cbus_MemberUserC::SettleMember(IDispatch* curDuty, _Connection* control,
                                       _Connection* business, _Connection* commodity,
                                       _Connection* member, const Sums& sums,
                                       const CY* balanceChange, CheckOut& checkOut) {
    com::ComPtr<Ibus_RsvIncomeB> rsvIncome;
    com::ComPtr<Ibus_UserInfoB> info;
    com::ComPtr<Ibus_MemberHistoryM> history;
    com::ComPtr<Ibus_MemberRsvConsumeM> consumed;
    com::ComPtr<Ibus_MemberM> members;
    HRESULT hr = com::CreateByClass(CLSID_bus_RsvIncomeB, rsvIncome);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_UserInfoB, info);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberHistoryM, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberRsvConsumeM, consumed);
    if (SUCCEEDED(hr) && balanceChange) hr = com::CreateByClass(CLSID_bus_MemberM, members);
    if (FAILED(hr)) return hr;
    settlement::Booking booking;
    hr = PrepareCheckOut(curDuty, control, business, commodity, booking, checkOut);
    if (SUCCEEDED(hr)) hr = booking.Begin(member);
    if (FAILED(hr)) return hr;

    const DutyFacts& duty = checkOut.duty;
    const DATE now = checkOut.now;
    // Change the customer left behind is income too.
    const CY factMoney = currency::Plus(
        sums.cashIncome, currency::Subtract(sums.factPaymentByCash, sums.paymentByCash));
    hr = settlement::BookCashIncome(duty, now, IncomeMemberCash, fields_.UserID, fields_.UserType,
                                    sums.cashIncome, factMoney, business);
    if (SUCCEEDED(hr))
        hr = rsvIncome->Add(duty.PubTitle, now, duty.DutyDate, duty.DutyID, fields_.UserID,
                            fields_.UserType, sums.rsvIncome, business);
    const Registration& r = checkOut.rows.registration;
    if (SUCCEEDED(hr))
        hr = info->Add(checkOut.checkOutID, duty.PubTitle, duty.DutyID, duty.DutyDate,
                       fields_.UserID, fields_.UserType, r.Name, r.CertificateType, r.CertificateID,
                       r.Company, r.Country, r.Detail, now, fields_.AdvPaymentCash, advPaymentRsv_,
                       sums.rsvRemain, sums.computerConsume, sums.serviceConsume, sums.changeOfRsv,
                       sums.paymentByCash, sums.factPaymentByCash, now, business);
    if (SUCCEEDED(hr)) hr = BookUse(checkOut, business, commodity);
    if (SUCCEEDED(hr))
        hr = history->Add(fields_.UserID, now, MemberEventStoredValueCheckOut, sums.changeOfRsv,
                          duty.DutyID, duty.DutyDate, duty.PubTitle, member);
    if (SUCCEEDED(hr))
        hr = consumed->Add(fields_.UserID, now, sums.rsvIncome, duty.DutyID, duty.PubTitle, 0, 0,
                           member);
    // The balance moves with the records that account for it, or not at all.
    if (SUCCEEDED(hr) && balanceChange)
        hr = members->AddMoney(fields_.UserID, *balanceChange, member);
    if (SUCCEEDED(hr)) hr = booking.Commit();
    if (FAILED(hr)) return hr;
    AppendJournal(checkOut, sums.computerConsume, sums.serviceConsume, sums.paymentByCash,
                  sums.factPaymentByCash);
    return S_OK;
}

HRESULT Cbus_MemberUserC::Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                  _Connection* pConn_Business, _Connection* pConn_Commodity,
                                  _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                  CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                  CY ChangeOfRsv, CY PaymentByCash, CY FactPaymentByCash) {
    const Sums sums{CashIncome,     RsvIncome,   RsvRemain,     ComputerConsume,
                    ServiceConsume, ChangeOfRsv, PaymentByCash, FactPaymentByCash};
    CheckOut checkOut;
    HRESULT hr = SettleMember(CurDuty, pConn_Control, pConn_Business, pConn_Commodity, pConn_Member,
                              sums, nullptr, checkOut);
    if (FAILED(hr)) return hr;
    // Only a booked account leaves its PC and the server's list.
    FireAccountClosed();
    return settlement::RemoveAccountRows(fields_.UserID, true, pConn_Control);
}

HRESULT Cbus_MemberUserC::ToFixedTm(IDispatch* CurDuty, _Connection* pConn_Control,
                                    _Connection* pConn_Business, _Connection* pConn_Commodity,
                                    _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                    CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                    CY ChangeOfRsv, CY PaymentByCash, CY FactPaymentByCash,
                                    CY CashCharge, CY RsvCharge, LONG Timer, LONG, LONG* Rt) {
    if (!Rt) return E_POINTER;
    const Sums sums{CashIncome,     RsvIncome,   RsvRemain,     ComputerConsume,
                    ServiceConsume, ChangeOfRsv, PaymentByCash, FactPaymentByCash};
    // The change of stored value and the package's stored-value price leave the balance.
    const CY balanceChange = currency::Minus(currency::Plus(ChangeOfRsv, RsvCharge));
    CheckOut checkOut;
    HRESULT hr = SettleMember(CurDuty, pConn_Control, pConn_Business, pConn_Commodity, pConn_Member,
                              sums, &balanceChange, checkOut);
    if (FAILED(hr)) return hr;
    hr = ReopenAsFixedTime(checkOut, CashCharge, RsvCharge, Timer, pConn_Control);
    advPaymentRsv_ = RsvCharge;
    *Rt = 1;
    return hr;
}

HRESULT Cbus_MemberUserC::get_AdvPaymentRsv(CY* pVal) { return com::Give(pVal, advPaymentRsv_); }

HRESULT Cbus_MemberUserC::put_AdvPaymentRsv(CY newVal) {
    advPaymentRsv_ = newVal;
    return S_OK;
}

HRESULT Cbus_MemberUserC::get_Registered(SHORT* pVal) { return com::Give(pVal, RegisterDone); }

HRESULT Cbus_MemberUserC::get_MemberDot(LONG* pVal) { return com::Give(pVal, memberDot_); }

HRESULT Cbus_MemberUserC::put_MemberDot(LONG newVal) {
    memberDot_ = newVal;
    return S_OK;
}
