/*
 * Carries a member account from log-on to settlement, splitting the money between cash and the
 * prepayment taken from the stored value. A log-on is recorded in the Control database before PCs
 * and listeners hear of it. Payment and ToFixedTm pack the given sums into a settlement record and
 * hand it to Settle; Complete books such a record in the Business, Commodity and Member databases,
 * commits them, and closes the Control side last. The prepayment and the points live in this
 * object beside the common fields, and a flag tells points that were loaded from points still to
 * be booked.
 */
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

namespace {

// All eight parameters have the same type, so two swapped arguments would still compile; the order
// is that of the Payment signature. CashCharge, RsvCharge, Timer and MemberDot are not set here
// and keep the defaults of Sums until a caller fills them in.
settlement::Sums MemberSums(CY cashIncome, CY rsvIncome, CY rsvRemain, CY computerConsume,
                            CY serviceConsume, CY changeOfRsv, CY paymentByCash,
                            CY factPaymentByCash) {
    settlement::Sums sums;
    sums.CashIncome = cashIncome;
    sums.RsvIncome = rsvIncome;
    sums.RsvRemain = rsvRemain;
    sums.ComputerConsume = computerConsume;
    sums.ServiceConsume = serviceConsume;
    sums.ChangeOfRsv = changeOfRsv;
    sums.PaymentByCash = paymentByCash;
    sums.FactPaymentByCash = factPaymentByCash;
    return sums;
}

}  // namespace

HRESULT Cbus_MemberUserC::Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                _Connection* pConn_Control, SHORT* Result) {
    if (!Result) return E_POINTER;
    // The member's own password, exactly: no first log-on and no sentinel.
    if (com::View(Pswd) != fields_.Pswd.view()) {
        *Result = LogonWrongPassword;
        // A refused password is an answer, not an error: the call succeeds and Result holds the
        // verdict, so a caller has to look at both. Nothing has been changed at this point.
        return S_OK;
    }
    // The PC asked for is required, while the old one may be null. In that case before stays empty
    // and the steps for leaving a PC are skipped.
    if (!ReqMachine) return E_POINTER;
    PcFacts wanted, before;
    HRESULT hr = ReadPc(ReqMachine, wanted);
    if (SUCCEEDED(hr) && OldMachine) hr = ReadPc(OldMachine, before);
    com::ComPtr<Idb_UseHistoryC> history;
    com::ComPtr<Idb_UserPropC> account;
    // Both database objects are made before the log-on is committed, so a class that cannot be
    // created leaves the account on its old PC.
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;

    // The new PC number goes into the fields first, then RecordLogon writes the move, both inside
    // the step that CommitLogon runs. On failure the method returns before any PC or listener is
    // told.
    hr = CommitLogon(pConn_Control, [&] {
        fields_.MachineID = wanted.MachineID;
        return RecordLogon(history.get(), account.get(), wanted, before, pConn_Control);
    });
    if (FAILED(hr)) return hr;
    wanted.machine->put_UsedBy(fields_.UserID);

    // Moving from PC 03 to 07 gives this order: the account's PC becomes 07, 03 is locked, 03
    // loses its user, listeners hear that 03 is free, and last that 07 has the user. Logging on
    // again at 07 fires just the first and the last event.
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
    // The timer values replace the old ones, with -1 meaning no change, while the two amounts are
    // added. With Timer 60 and cash 10, a call with AddTimer 30 and 5 in cash leaves Timer 30 and
    // cash 15.
    if (AddTimer != -1) fields_.Timer = AddTimer;
    if (TimerType != -1) fields_.TimerType = TimerType;
    fields_.AdvPaymentCash = currency::Plus(fields_.AdvPaymentCash, AddAdvPaymentCash);
    advPaymentRsv_ = currency::Plus(advPaymentRsv_, AddAdvPaymentRsv);
    // The row receives the new totals, not the increments, and the timer type and card type share
    // one packed word. The fields must therefore be updated before this call.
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
    // Every other timer type is priced by the base class from the price standard, the machine type
    // and the end time, none of which matter to a fixed-time package.
    return UserObject::CalcComputerConsume(PriceStandard, MachineType, EndTm, pConn_Control,
                                           Charge);
}

// Splits the total T between the stored value already prepaid (V), the cash already prepaid (C)
// and the balance still available (R = RsvRemain). A negative pay amount is money going back to
// the member.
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
        // Paying by cash leaves the balance alone. With T 30, V 10 and C 5, the member pays 15 in
        // cash, and the income is 10 from the stored value and 20 in cash.
        cashPay = Subtract(beyondStored, cash);
        rsvIncome = stored;
        cashIncome = beyondStored;
    } else if (currency::Compare(Plus(stored, RsvRemain), total) > 0) {
        // The stored value covers the rest; the cash prepaid goes back.
        rsvPay = beyondStored;
        // With T 30, V 10, C 5 and R 50, another 20 is taken from the balance, the 5 in cash is
        // returned, and the whole 30 is stored-value income. If T is just 8, rsvPay is -2 and that
        // part of the prepayment returns to the balance.
        cashPay = currency::Minus(cash);
        rsvIncome = total;
    } else {
        // The balance is used up and cash fills the gap. With T 30, V 10, C 5 and R 15, rsvPay is
        // 15, cashPay is 0, and the income is 25 stored and 5 cash. When V + R equals T exactly,
        // this branch gives the same figures as the one above.
        rsvPay = RsvRemain;
        cashPay = Subtract(Subtract(beyondStored, cash), RsvRemain);
        rsvIncome = Plus(stored, RsvRemain);
        cashIncome = Subtract(beyondStored, RsvRemain);
    }
    // In all three cases rsvIncome + cashIncome equals T, and so does V + C + rsvPay + cashPay. A
    // change to one branch has to keep both sums.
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
    // The status argument is ignored, since the account reads as registered whatever is passed.
    const Registration registration{Name, CertificateType, CertificateID, Company, Country, Detail};
    // Filed under the account's own number, never another's.
    FileRegistration(fields_.UserID, registration, time_arithmetic::GetCurTime(), pConn_Control);
    return S_OK;
}

// Books one settlement, either a final payment or the switch to a fixed-time package. The shares
// are written first, committed together, and followed by the journal and the Control rows.
HRESULT Cbus_MemberUserC::Complete(const settlement::Record& record, const CheckOut& checkOut,
                                   const settlement::Books& books, bool& decided) {
    const bool toFixedTm = record.Kind == settlement::RecordKind::ToFixedTm;
    com::ComPtr<Ibus_RsvIncomeB> rsvIncome;
    com::ComPtr<Ibus_UserInfoB> info;
    com::ComPtr<Ibus_MemberHistoryM> history;
    com::ComPtr<Ibus_MemberRsvConsumeM> consumed;
    com::ComPtr<Ibus_MemberM> members;
    com::ComPtr<Ibus_MemberLimitTmM> limits;
    HRESULT hr = com::CreateByClass(CLSID_bus_RsvIncomeB, rsvIncome);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_UserInfoB, info);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberHistoryM, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberRsvConsumeM, consumed);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberM, members);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberLimitTmM, limits);
    // Every object is made before the first booking, so a failure here leaves all databases
    // untouched, and decided keeps the value the caller gave it.
    if (FAILED(hr)) return hr;

    const settlement::Sums& m = record.Money;
    const DutyFacts& duty = checkOut.duty;
    const DATE now = checkOut.now;
    settlement::Shares shares(checkOut.checkOutID);
    hr = shares.Book(books.business, settlement::kBusinessMarks, [&] {
        // Change the customer left behind is income too.
        const CY factMoney =
            currency::Plus(m.CashIncome, currency::Subtract(m.FactPaymentByCash, m.PaymentByCash));
        // With CashIncome 20, PaymentByCash 18.5 and FactPaymentByCash 20, the customer left 1.5
        // behind and factMoney is 21.5.
        HRESULT write =
            settlement::BookCashIncome(duty, now, IncomeMemberCash, fields_.UserID,
                                       fields_.UserType, m.CashIncome, factMoney, books.business);
        // Each write runs only if the one before it succeeded, and the first failure becomes the
        // result of the whole share.
        if (SUCCEEDED(write))
            write = rsvIncome->Add(duty.PubTitle, now, duty.DutyDate, duty.DutyID, fields_.UserID,
                                   fields_.UserType, m.RsvIncome, books.business);
        const Registration& r = checkOut.rows.registration;
        if (SUCCEEDED(write))
            write = info->Add(checkOut.checkOutID, duty.PubTitle, duty.DutyID, duty.DutyDate,
                              fields_.UserID, fields_.UserType, r.Name, r.CertificateType,
                              r.CertificateID, r.Company, r.Country, r.Detail, now,
                              fields_.AdvPaymentCash, advPaymentRsv_, m.RsvRemain,
                              m.ComputerConsume, m.ServiceConsume, m.ChangeOfRsv, m.PaymentByCash,
                              m.FactPaymentByCash, now, books.business);
        if (SUCCEEDED(write))
            write = settlement::BookSegments(checkOut.checkOutID, checkOut.rows.segments,
                                             books.business);
        return write;
    });
    // A check-out without goods has no Commodity share, so that database is not touched.
    if (SUCCEEDED(hr) && !checkOut.rows.goods.empty())
        hr = shares.Book(books.commodity, settlement::kCommodityMarks, [&] {
            return settlement::BookGoods(checkOut.checkOutID, duty, now, checkOut.rows.goods,
                                         books.commodity);
        });
    if (SUCCEEDED(hr))
        hr = shares.Book(books.member, settlement::kMemberMarks, [&] {
            HRESULT write =
                history->Add(fields_.UserID, now, MemberEventStoredValueCheckOut, m.ChangeOfRsv,
                             duty.DutyID, duty.DutyDate, duty.PubTitle, books.member);
            if (SUCCEEDED(write))
                write = consumed->Add(fields_.UserID, now, m.RsvIncome, duty.DutyID, duty.PubTitle,
                                      0, 0, books.member);
            // The change of stored value (and the package's stored-value price) leaves the
            // balance, and the points change, with the records that account for them or not
            // at all: a check-out killed half-way and finished at the next start, or asked
            // again, moves them once.
            const CY leaving =
                toFixedTm ? currency::Plus(m.ChangeOfRsv, m.RsvCharge) : m.ChangeOfRsv;
            // With ChangeOfRsv 20 a payment takes 20 off the balance; a switch to a package with
            // RsvCharge 30 as well takes 50. A negative change, from an unused prepayment, is
            // added back.
            if (SUCCEEDED(write) && leaving.int64 != 0)
                write = members->AddMoney(fields_.UserID, currency::Minus(leaving), books.member);
            // The switch to a package leaves the points alone, and so does a payment whose record
            // carries no points to book.
            if (SUCCEEDED(write) && !toFixedTm && m.MemberDot != settlement::Sums::kNoMemberDot)
                write = limits->UpdateMemberDot(fields_.UserID, m.MemberDot, books.member);
            return write;
        });
    if (SUCCEEDED(hr)) hr = shares.Commit();
    // Read before the result is checked, so that the caller can tell a commit that failed after
    // one database had gone through from one that changed nothing.
    decided = shares.AnyCommitted();
    if (FAILED(hr)) return hr;
    // Written after the commit, so a settlement that was not booked leaves no journal entry.
    AppendJournal(checkOut, m.ComputerConsume, m.ServiceConsume, m.PaymentByCash,
                  m.FactPaymentByCash);
    hr = CloseInControl(record, checkOut, books.control);
    // The session goes on as a package, and its stored-value price becomes the new prepayment.
    // CalcComputerConsume then counts it as part of the package's cost.
    if (SUCCEEDED(hr) && toFixedTm) advPaymentRsv_ = m.RsvCharge;
    return hr;
}

HRESULT Cbus_MemberUserC::Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                  _Connection* pConn_Business, _Connection* pConn_Commodity,
                                  _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                  CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                  CY ChangeOfRsv, CY PaymentByCash, CY FactPaymentByCash) {
    settlement::Record record;
    record.Kind = settlement::RecordKind::Payment;
    record.Money = MemberSums(CashIncome, RsvIncome, RsvRemain, ComputerConsume, ServiceConsume,
                              ChangeOfRsv, PaymentByCash, FactPaymentByCash);
    // Points are booked only if they were put on the account after loading. With 120 loaded and
    // nothing put, the record carries none; after a put of 135 it carries 135.
    if (memberDotToBook_ && memberDot_ >= 0) record.Money.MemberDot = memberDot_;
    HRESULT hr =
        Settle(CurDuty, {pConn_Control, pConn_Business, pConn_Commodity, pConn_Member}, record);
    if (FAILED(hr)) return hr;
    // Only a booked account leaves its PC and the server's list.
    FireAccountClosed();
    return S_OK;
}

HRESULT Cbus_MemberUserC::ToFixedTm(IDispatch* CurDuty, _Connection* pConn_Control,
                                    _Connection* pConn_Business, _Connection* pConn_Commodity,
                                    _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                    CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                    CY ChangeOfRsv, CY PaymentByCash, CY FactPaymentByCash,
                                    CY CashCharge, CY RsvCharge, LONG Timer, LONG, LONG* Rt) {
    if (!Rt) return E_POINTER;
    settlement::Record record;
    record.Kind = settlement::RecordKind::ToFixedTm;
    record.Money = MemberSums(CashIncome, RsvIncome, RsvRemain, ComputerConsume, ServiceConsume,
                              ChangeOfRsv, PaymentByCash, FactPaymentByCash);
    record.Money.CashCharge = CashCharge;
    record.Money.RsvCharge = RsvCharge;
    record.Money.Timer = Timer;
    HRESULT hr =
        Settle(CurDuty, {pConn_Control, pConn_Business, pConn_Commodity, pConn_Member}, record);
    // Rt is set on success alone and keeps the caller's value on failure. Unlike Payment, no
    // account-closed event follows, because the member stays logged on.
    if (FAILED(hr)) return hr;
    *Rt = 1;
    return S_OK;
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
    // Even a put of the same number marks the points for booking, as the flag records the call and
    // not a difference.
    memberDotToBook_ = true;
    return S_OK;
}

// Clears the flag, so points read back from the Member database are not booked again by the next
// payment.
void Cbus_MemberUserC::LoadMemberDot(LONG points) {
    memberDot_ = points;
    memberDotToBook_ = false;
}
