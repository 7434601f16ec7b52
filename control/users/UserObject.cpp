/*
 * Carries an open account from log-on to check-out: its state lives in fields_, the db classes
 * write it to the Control database, and Fire tells the listeners. Payment, ToFixedTm and
 * BadDebtsPay pack their sums into a Record for Settle, which stores it before anything is booked.
 * Complete or CompleteBadDebts then books the shares in the other databases, and CloseInControl
 * removes the record together with the account's old rows. A record still present when Settle
 * starts is carried through by FinishSettlement with its own sums. Log-ons go through CommitLogon,
 * which restores fields_ on failure.
 */
#include "users/UserObject.h"

#include <algorithm>

#include "Tessaly.h"
#include "Yarrick.h"
#include "com/activation.h"
#include "com/member.h"
#include "users/MemberRecords.h"
#include "users/PcFacts.h"
#include "utilities/CurrencyArithmetic.h"
#include "utilities/TimeArithmetic.h"

namespace {

// A text that was never set goes out as an empty string and not as a null BSTR. The caller gets a
// copy, never the field's own string.
BSTR CopyOf(const com::Bstr& text) { return text.get() ? text.Copy() : com::BstrFromUtf8(""); }

}  // namespace

// --- Events ---------------------------------------------------------------------------------

void UserObject::FireAccountClosed() {
    // An empty user number in the last event tells the listeners that nobody holds the PC now.
    const com::Bstr none("");
    Fire(&IUserEvent::LockMachine, fields_.MachineID);
    Fire(&IUserEvent::DeleteUser, fields_.UserID);
    Fire(&IUserEvent::UpdateUserOfMachine, fields_.MachineID, none);
}

// No reference is added here, and any other interface gets null.
IUnknown* UserObject::QueryContainer(REFIID iid) {
    if (iid == IID_IConnectionPointContainer) return static_cast<IConnectionPointContainer*>(this);
    return nullptr;
}

// --- Log-on, use mode, prepayment -----------------------------------------------------------

bool UserObject::AdmitPassword(std::u16string_view given, com::Bstr& password) const {
    // The first log-on sets the password and later ones are compared with it. A customer who gives
    // none at first gets kOpenPassword stored, and from then on the last line admits whatever is
    // given.
    const std::u16string_view stored = fields_.Pswd.view();
    const std::u16string_view open = kOpenPassword;
    if (stored.empty()) {
        // Stored as a password, this value would open the account to everyone, so it is refused as
        // a choice.
        if (given == open) return false;
        password = given.empty() ? com::Bstr(open) : com::Bstr(given);
        return true;
    }
    password = fields_.Pswd;
    return given == stored || stored == open;
}

// Ends the open use segment and begins the next at the same moment, so no time is lost or counted
// twice: one ends at 14:00 and the next begins at 14:00. fields_.MachineID must already name the
// new PC. Both log-on paths call this inside CommitLogon, so a failure between the steps does not
// leave the account with its segment ended and no new one.
HRESULT UserObject::BeginSegmentAt(Idb_UseHistoryC* history, const PcFacts& pc, SHORT useMode,
                                   _Connection* control) {
    const DATE now = time_arithmetic::GetCurTime();
    HRESULT hr = history->UpdateEndTm(fields_.UserID, now, control);
    if (SUCCEEDED(hr))
        hr = history->Add(fields_.UserID, fields_.UserType, now, useMode, fields_.MachineID,
                          pc.MachineType, pc.IPAddr, control);
    if (SUCCEEDED(hr)) hr = history->UpdateMachineType(fields_.UserID, pc.MachineType, control);
    return hr;
}

// Expects fields_ to hold the new PC already, while `before` describes the old one; its machine is
// null when there was none.
void UserObject::FireLoggedOn(const PcFacts& before) {
    const com::Bstr none("");
    Fire(&IUserEvent::UpdateMachineOfUser, fields_.UserID, fields_.MachineID);
    if (before.machine) {
        Fire(&IUserEvent::UpdateUserOfMachine, before.MachineID, none);
        // A log-on at the same PC again must not lock it. Its user is first cleared and then set
        // by the last event, so the order of the two matters.
        if (before.MachineID.view() != fields_.MachineID.view())
            Fire(&IUserEvent::LockMachine, before.MachineID);
    }
    Fire(&IUserEvent::UpdateUserOfMachine, fields_.MachineID, fields_.UserID);
}

HRESULT UserObject::RecordLogon(Idb_UseHistoryC* history, Idb_UserPropC* account,
                                const PcFacts& wanted, const PcFacts& before,
                                _Connection* control) {
    HRESULT hr = BeginSegmentAt(history, wanted, fields_.UseMode, control);
    if (FAILED(hr)) return hr;
    // Once set, the mark stays, because one earlier change is enough to rule out a single price.
    // With no earlier PC the old type counts as 0: a first log-on at a PC of type 2 sets the mark,
    // while a move from type 2 to type 2 leaves it at 0.
    if (fields_.PriceChanged == 0) {
        const SHORT oldType = before.machine ? before.MachineType : 0;
        fields_.PriceChanged = wanted.MachineType != oldType ? 1 : 0;
    }
    return account->UpdateLogon(fields_.UserID, fields_.Pswd, fields_.MachineID,
                                fields_.PriceChanged ? VARIANT_TRUE : VARIANT_FALSE, control);
}

// Keeps memory and database in step: `write` may change fields_ freely, and a failure in Begin, in
// `write` or in Commit puts the old values back. Events and calls on the PCs do not belong in
// `write`, since nothing here could take them back.
HRESULT UserObject::CommitLogon(_Connection* control, const std::function<HRESULT()>& write) {
    const UserFields kept = fields_;
    settlement::Booking booking;  // rolls back what is not committed
    HRESULT hr = booking.Begin(control);
    if (SUCCEEDED(hr)) hr = write();
    if (SUCCEEDED(hr)) hr = booking.Commit();
    if (FAILED(hr)) fields_ = kept;
    return hr;
}

HRESULT UserObject::Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                          _Connection* pConn_Control, SHORT* Result) {
    // A wrong password is an answer in Result with S_OK, not an error. It is settled before the
    // PCs are looked at, so it is reported even when ReqMachine is null.
    if (!Result) return E_POINTER;
    com::Bstr password;
    if (!AdmitPassword(com::View(Pswd), password)) {
        *Result = LogonWrongPassword;
        return S_OK;
    }

    if (!ReqMachine) return E_POINTER;
    // The PCs are read and the db objects created before the transaction, so a failure up to there
    // has changed nothing.
    PcFacts wanted, before;
    HRESULT hr = ReadPc(ReqMachine, wanted);
    if (SUCCEEDED(hr) && OldMachine) hr = ReadPc(OldMachine, before);
    if (FAILED(hr)) return hr;
    com::ComPtr<Idb_UseHistoryC> history;
    com::ComPtr<Idb_UserPropC> account;
    hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;

    // Only Internet use calls for registration. An account already waiting for its form is asked
    // again at each log-on.
    const bool mustRegister =
        fields_.UseMode == UseModeInternet &&
        (fields_.Registered == RegisterNone || fields_.Registered == RegisterWaitingFillIn);
    // The fields are set first because RecordLogon writes the rows from them and not from its
    // arguments. The registration status goes into the same transaction, so it is never stored
    // without the log-on.
    hr = CommitLogon(pConn_Control, [&] {
        fields_.Pswd = password;
        fields_.MachineID = wanted.MachineID;
        HRESULT written = RecordLogon(history.get(), account.get(), wanted, before, pConn_Control);
        if (SUCCEEDED(written) && mustRegister) {
            fields_.Registered = RegisterWaitingFillIn;
            written =
                account->UpdateRegistryStatus(fields_.UserID, RegisterWaitingFillIn, pConn_Control);
        }
        return written;
    });
    if (FAILED(hr)) return hr;

    const com::Bstr none("");
    // Done only after the commit. The old PC comes first, so that a log-on at the same PC leaves
    // it with its user.
    if (before.machine) before.machine->put_UsedBy(none);
    wanted.machine->put_UsedBy(fields_.UserID);
    FireLoggedOn(before);
    *Result = fields_.UseMode;
    // The log-on is already committed here; the customer is logged on and is told to register in
    // place of being told the use mode.
    if (mustRegister) {
        *Result = LogonMustRegister;
        Fire(&IUserEvent::UpdateRegisterInfo, fields_.UserID, RegisterWaitingFillIn);
    }
    return S_OK;
}

HRESULT UserObject::ChangeUseMode(SHORT UseMode, IDispatch* Machine, SHORT iFrom,
                                  _Connection* pConn_Control, SHORT* Result) {
    if (!Result) return E_POINTER;
    PcFacts machine;
    // Without a PC object the new segment is recorded with no machine type and an empty address.
    machine.MachineType = NoMachineType;
    machine.IPAddr = com::Bstr("");
    if (Machine) {
        HRESULT hr = ReadPc(Machine, machine);
        if (FAILED(hr)) return hr;
    }
    com::ComPtr<Idb_UseHistoryC> history;
    com::ComPtr<Idb_UserPropC> account;
    HRESULT hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;

    // From here on the account has time in more than one mode, so PriceChanged is set and
    // CalcComputerConsume prices it from the stored segments.
    ++fields_.UseModeChangedNum;
    fields_.UseMode = UseMode;
    fields_.PriceChanged = 1;
    // One moment ends the old segment and begins the new one, so the two meet without a gap.
    const DATE now = time_arithmetic::GetCurTime();
    account->UpdateUsemode(fields_.UserID, UseMode, pConn_Control);
    history->UpdateEndTm(fields_.UserID, now, pConn_Control);
    history->Add(fields_.UserID, fields_.UserType, now, UseMode, fields_.MachineID,
                 machine.MachineType, machine.IPAddr, pConn_Control);

    Fire(&IUserEvent::UpdateUseMode, fields_.UserID, UseMode);
    // The PC is told only when the caller asks for it through iFrom; the event before this one
    // goes out in any case.
    if (iFrom == ChangeUseModeToPc) Fire(&IUserEvent::UseMode, fields_.MachineID, UseMode);
    // A registration that is done or waits for verification is left alone. Any other status falls
    // back to waiting for the form, even if it was that already.
    if (UseMode == UseModeInternet && fields_.Registered != RegisterDone &&
        fields_.Registered != RegisterWaitingVerification) {
        *Result = UseModeChangedMustRegister;
        fields_.Registered = RegisterWaitingFillIn;
        account->UpdateRegistryStatus(fields_.UserID, RegisterWaitingFillIn, pConn_Control);
        if (iFrom == ChangeUseModeToPc) Fire(&IUserEvent::ToRegister, fields_.MachineID);
        Fire(&IUserEvent::UpdateRegisterInfo, fields_.UserID, RegisterWaitingFillIn);
    } else {
        *Result = UseModeChanged;
    }
    return S_OK;
}

HRESULT UserObject::AddAdvPayment(LONG AddTimer, SHORT TimerType, CY AddAdvPaymentCash, CY,
                                  _Connection* pConn_Control) {
    com::ComPtr<Idb_UserPropC> account;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;
    // -1 leaves the timer or its type as it is. Any other AddTimer replaces the timer and is not
    // added to it: with 60 stored, 90 gives 90. The cash is added: 20 stored and 10 given make 30,
    // and that total is what goes to the database.
    if (AddTimer != -1) fields_.Timer = AddTimer;
    if (TimerType != -1) fields_.TimerType = TimerType;
    fields_.AdvPaymentCash = currency::Plus(fields_.AdvPaymentCash, AddAdvPaymentCash);
    account->UpdateAddAdvPayment(fields_.UserID, fields_.AdvPaymentCash, CY{0}, fields_.Timer,
                                 PackTimerWord(fields_.TimerType, fields_.CardType), pConn_Control);
    Fire(&IUserEvent::UpdateAdvPayment, fields_.UserID);
    return S_OK;
}

// --- Charges --------------------------------------------------------------------------------

HRESULT UserObject::CalcServiceConsume(_Connection* pConn_Control, CY* Charge) {
    if (!Charge) return E_POINTER;
    com::ComPtr<Idb_ServiceConsumeC> goods;
    HRESULT hr = com::CreateByClass(CLSID_db_ServiceConsumeC, goods);
    if (FAILED(hr)) return hr;
    goods->CalcTotalCharge(fields_.UserID, pConn_Control, Charge);
    return S_OK;
}

HRESULT UserObject::CalcComputerConsume(IDispatch* PriceStandard, SHORT MachineType, DATE EndTm,
                                        _Connection* pConn_Control, CY* Charge) {
    if (!Charge) return E_POINTER;
    // A fixed period costs what was paid for it in advance, however long the PC was used. The
    // price standard is not needed, so it may be null here.
    if (fields_.TimerType == TimerFixedPeriod) {
        *Charge = fields_.AdvPaymentCash;
        return S_OK;
    }
    if (!PriceStandard) return E_POINTER;
    com::ComPtr<Ibus_PriceStandardC> price;
    HRESULT hr = com::ComPtr<IDispatch>(PriceStandard).As(price);
    if (FAILED(hr)) return hr;
    // With the mark set, the charge comes from the segments in the database, and MachineType and
    // EndTm play no part. Without it, one machine type and one use mode held since BeginTm, so the
    // time up to EndTm can be priced in memory.
    if (fields_.PriceChanged != 0) {
        com::ComPtr<Idb_UseHistoryC> history;
        hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
        if (FAILED(hr)) return hr;
        // The open segment is priced up to now, so it must end now in the database.
        history->UpdateEndTm(fields_.UserID, time_arithmetic::GetCurTime(), pConn_Control);
        price->CalcComputerConsumeInDB(fields_.UserID, pConn_Control, Charge);
    } else {
        price->CalcComputerConsumeInMem(fields_.UserType, MachineType, fields_.UseMode,
                                        fields_.BeginTm, EndTm, Charge);
    }
    return S_OK;
}

HRESULT UserObject::CalcPayment(SHORT, CY ComputerConsume, CY ServiceConsume, CY,
                                IDispatch** PaymentData) {
    if (!PaymentData) return E_POINTER;
    *PaymentData = nullptr;
    com::ComPtr<Iret_PaymentDataC> data;
    HRESULT hr = com::CreateByClass(CLSID_ret_PaymentDataC, data);
    if (FAILED(hr)) return hr;
    // The prepayment is set against the whole bill. With 30 for the computer, 5 for goods and 20
    // prepaid, CashPay is 15 and CashIncome 20 + 15 = 35. With 50 prepaid, CashPay is -15, money
    // to give back, and CashIncome is again 35.
    const CY total = currency::Plus(ComputerConsume, ServiceConsume);
    const CY cashPay = currency::Subtract(total, fields_.AdvPaymentCash);
    data->put_RsvPay(CY{0});
    data->put_CashPay(cashPay);
    data->put_RsvIncome(CY{0});
    data->put_CashIncome(currency::Plus(fields_.AdvPaymentCash, cashPay));
    *PaymentData = data.Detach();
    return S_OK;
}

// --- Registration and card type -------------------------------------------------------------

HRESULT UserObject::UpdateRegisterInfo(BSTR, BSTR Name, BSTR CertificateType, BSTR CertificateID,
                                       BSTR Company, BSTR Country, BSTR Detail, SHORT Status,
                                       _Connection* pConn_Control) {
    // A finished registration is closed: later data is dropped and the caller still gets S_OK.
    if (fields_.Registered == RegisterDone) return S_OK;
    com::ComPtr<Idb_UserPropC> account;
    com::ComPtr<Idb_RegisterInfoC> registry;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_RegisterInfoC, registry);
    if (FAILED(hr)) return hr;
    // The account's own number: a registration is never filed under another account.
    const BSTR userID = fields_.UserID;
    fields_.Registered = Status;
    account->UpdateRegistryStatus(userID, Status, pConn_Control);

    const Registration registration{Name, CertificateType, CertificateID, Company, Country, Detail};
    hr = FileRegistration(registry.get(), userID, registration, time_arithmetic::GetCurTime(),
                          pConn_Control);
    if (FAILED(hr)) return hr;
    // The listeners hear of the new status only once the registration has been filed.
    Fire(&IUserEvent::UpdateRegisterInfo, userID, Status);
    return S_OK;
}

// Looks up the number it is given, which need not be this account's own, unlike
// UpdateRegisterInfo.
HRESULT UserObject::GetRegisterInfo(BSTR UserID, _Connection* pConn_Control, _Recordset** ppRs) {
    if (!ppRs) return E_POINTER;
    *ppRs = nullptr;
    com::ComPtr<Idb_RegisterInfoC> registry;
    HRESULT hr = com::CreateByClass(CLSID_db_RegisterInfoC, registry);
    if (FAILED(hr)) return hr;
    return registry->GetByUserID(UserID, pConn_Control, ppRs);
}

HRESULT UserObject::UpdateCardType(SHORT CardType, _Connection* pConn_Control) {
    com::ComPtr<Idb_UserPropC> account;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;
    // The row holds card type and timer type in one word, so the timer type is written again with
    // it. Card type 3 and timer type 2 make 3 * 256 + 2 = 770.
    fields_.CardType = CardType;
    account->UpdateTimerType(fields_.UserID, PackTimerWord(fields_.TimerType, fields_.CardType),
                             pConn_Control);
    return S_OK;
}

// --- Settlement -----------------------------------------------------------------------------

HRESULT UserObject::Settle(IDispatch* curDuty, const settlement::Books& books,
                           settlement::Record record) {
    // Looks first for a settlement of this account that was begun and not ended. Starting a second
    // one beside it would take a new number and could book the same use twice.
    settlement::Record pending;
    bool found = false;
    HRESULT hr = settlement::FindRecord(fields_.UserID, books.control, pending, found);
    if (FAILED(hr)) return hr;
    if (found && pending.Kind == settlement::RecordKind::MemberOpening) {
        // An account of this process opened whole (the table files it only then); the record
        // was merely not removed.
        hr = settlement::RemoveRecord(pending.CheckOutID, books.control);
        if (FAILED(hr)) return hr;
        found = false;
    }
    // The stored sums count, not those of this call: part of them may already be in the other
    // databases.
    if (found) return FinishSettlement(pending, books);

    // Everything that can fail while reading comes before WriteRecord, so a failure here leaves no
    // record behind.
    CheckOut checkOut;
    hr = settlement::ReadDuty(curDuty, checkOut.duty);
    if (FAILED(hr)) return hr;
    // This one moment serves as the end of the account's use, as the base of the check-out number
    // and as the settlement's time.
    checkOut.now = time_arithmetic::GetCurTime();
    hr = settlement::ReadAccount(fields_.UserID, checkOut.now, books.control, checkOut.rows);
    if (SUCCEEDED(hr))
        hr = settlement::NextCheckOutID(checkOut.now, books.business, books.control,
                                        checkOut.checkOutID);
    if (FAILED(hr)) return hr;
    // The marks in the other databases go by the check-out number, so the record must carry it for
    // a later finish to find them.
    record.CheckOutID = checkOut.checkOutID;
    record.UserID = fields_.UserID;
    record.SettleTm = checkOut.now;
    record.Duty = checkOut.duty;
    // The record has to be stored before the first share is booked. If the process stops between
    // two databases, it is what tells the next call which number and sums to go on with.
    hr = settlement::WriteRecord(record, books.control);
    if (FAILED(hr)) return hr;

    // Becomes true once a share is committed. From then on a failure keeps the record, so that a
    // later call finishes the settlement and does not start anew.
    bool decided = false;
    hr = record.Kind == settlement::RecordKind::BadDebts
             ? CompleteBadDebts(record, checkOut, books, decided)
             : Complete(record, checkOut, books, decided);
    // Nothing went in: the account is as it was, and may be settled again.
    if (FAILED(hr) && !decided) settlement::RemoveRecord(record.CheckOutID, books.control);
    return hr;
}

HRESULT UserObject::FinishSettlement(const settlement::Record& record,
                                     const settlement::Books& books) {
    // Duty, time and number come from the record and not from the present, so the remaining shares
    // match those already booked. The account's rows can still be read, because CloseInControl
    // removes them only together with the record.
    CheckOut checkOut;
    checkOut.duty = record.Duty;
    checkOut.now = record.SettleTm;
    checkOut.checkOutID = record.CheckOutID;
    // Tells AppendJournal that the line may have been written by the earlier run.
    checkOut.finishing = true;
    HRESULT hr = settlement::ReadAccountRows(fields_.UserID, books.control, checkOut.rows);
    if (FAILED(hr)) return hr;
    // Not used afterwards: the record stays on any failure, and the next call tries again.
    bool decided = false;
    return record.Kind == settlement::RecordKind::BadDebts
               ? CompleteBadDebts(record, checkOut, books, decided)
               : Complete(record, checkOut, books, decided);
}

HRESULT UserObject::BookCashAccount(const CheckOut& checkOut, SHORT incomeType, CY cashIncome,
                                    CY computerConsume, CY serviceConsume, CY paymentByCash,
                                    CY factPaymentByCash, _Connection* business) {
    // Change the customer left behind is income too.
    const CY factMoney =
        currency::Plus(cashIncome, currency::Subtract(factPaymentByCash, paymentByCash));
    // Both the income due and the money really taken are passed. With an income of 35, 15 to pay
    // and 20 handed over, factMoney is 35 + (20 - 15) = 40.
    HRESULT hr = settlement::BookCashIncome(checkOut.duty, checkOut.now, incomeType, fields_.UserID,
                                            fields_.UserType, cashIncome, factMoney, business);
    if (FAILED(hr)) return hr;
    com::ComPtr<Ibus_UserInfoB> info;
    hr = com::CreateByClass(CLSID_bus_UserInfoB, info);
    if (FAILED(hr)) return hr;
    // The registration comes from the rows read for this check-out, so the business record keeps
    // it after the account's rows are gone.
    const Registration& r = checkOut.rows.registration;
    return info->Add(
        checkOut.checkOutID, checkOut.duty.PubTitle, checkOut.duty.DutyID, checkOut.duty.DutyDate,
        fields_.UserID, fields_.UserType, r.Name, r.CertificateType, r.CertificateID, r.Company,
        r.Country, r.Detail, checkOut.now, fields_.AdvPaymentCash, CY{0}, CY{0}, computerConsume,
        serviceConsume, CY{0}, paymentByCash, factPaymentByCash, checkOut.now, business);
}

void UserObject::AppendJournal(const CheckOut& checkOut, CY computerConsume, CY serviceConsume,
                               CY paymentByCash, CY factPaymentByCash) {
    // The line begins at the earliest start among the rows, which can lie before fields_.BeginTm.
    PayDataRecord record{fields_.UserID,   checkOut.rows.EarliestBegin(),
                         checkOut.now,     computerConsume,
                         serviceConsume,   paymentByCash,
                         factPaymentByCash};
    // A journal that cannot be written loses only the shift viewer's line, not the settlement.
    if (checkOut.finishing) {
        // An earlier run may have stopped after writing its line and before closing the account. A
        // plain append would then list the settlement twice.
        AppendPayDataOnce(PayDataPath(), record);
    } else {
        AppendPayData(PayDataPath(), record);
    }
}

// Turns the settled account into a fixed-time one under the same number. It runs inside the
// transaction of CloseInControl, so the old rows go and the new state comes together.
HRESULT UserObject::ReopenAsFixedTime(const CheckOut& checkOut, CY cashCharge, CY rsvCharge,
                                      LONG timer, _Connection* control) {
    com::ComPtr<Idb_UseHistoryC> history;
    com::ComPtr<Idb_UserPropC> account;
    HRESULT hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;
    // The flag is false because the account lives on and ToFixedTm below still updates it;
    // CloseInControl passes true for an account that ends.
    hr = settlement::RemoveAccountRows(fields_.UserID, false, control);
    if (FAILED(hr)) return hr;
    // Type and address are sought separately, and the last segment that has one wins. If the first
    // segment has type 2 and no address and the second only an address, the new segment gets type
    // 2 and that address.
    SHORT machineType = 0;
    com::Bstr ipAddr("");
    for (const UseSegment& segment : checkOut.rows.segments) {
        if (segment.HasMachineType) machineType = segment.MachineType;
        if (segment.HasIPAddr) ipAddr = segment.IPAddr;
    }
    // The new segment begins at the moment the old use was settled, so no time falls between the
    // two.
    history->Add(fields_.UserID, fields_.UserType, checkOut.now, fields_.UseMode, fields_.MachineID,
                 machineType, ipAddr, control);
    fields_.TimerType = TimerFixedPeriod;
    fields_.Timer = timer;
    // The charge becomes the prepayment, which CalcComputerConsume gives back as the whole price
    // of a fixed period.
    fields_.AdvPaymentCash = cashCharge;
    fields_.BeginTm = checkOut.now;
    return account->ToFixedTm(fields_.UserID, cashCharge, rsvCharge, timer,
                              PackTimerWord(TimerFixedPeriod, fields_.CardType), checkOut.now,
                              control);
}

HRESULT UserObject::CloseInControl(const settlement::Record& record, const CheckOut& checkOut,
                                   _Connection* control) {
    // The record and the account's rows change in one transaction. Were the record removed alone,
    // a stop would leave a booked account that looks open and could be settled again.
    settlement::Booking closing;
    HRESULT hr = closing.Begin(control);
    if (SUCCEEDED(hr)) hr = settlement::RemoveRecord(record.CheckOutID, control);
    if (SUCCEEDED(hr)) {
        const settlement::Sums& m = record.Money;
        // A change to fixed time keeps the account open; the other kinds that reach this point end
        // it.
        hr = record.Kind == settlement::RecordKind::ToFixedTm
                 ? ReopenAsFixedTime(checkOut, m.CashCharge, m.RsvCharge, m.Timer, control)
                 : settlement::RemoveAccountRows(fields_.UserID, true, control);
    }
    if (SUCCEEDED(hr)) hr = closing.Commit();
    return hr;
}

HRESULT UserObject::Complete(const settlement::Record& record, const CheckOut& checkOut,
                             const settlement::Books& books, bool& decided) {
    const settlement::Sums& m = record.Money;
    // Each share is booked with the mark table of its own database, and the commit comes only when
    // all are booked. A failure while booking therefore comes before this run's commit.
    settlement::Shares shares(checkOut.checkOutID);
    HRESULT hr = shares.Book(books.business, settlement::kBusinessMarks, [&] {
        HRESULT write =
            BookCashAccount(checkOut, IncomeNormalUser, m.CashIncome, m.ComputerConsume,
                            m.ServiceConsume, m.PaymentByCash, m.FactPaymentByCash, books.business);
        if (SUCCEEDED(write))
            write = settlement::BookSegments(checkOut.checkOutID, checkOut.rows.segments,
                                             books.business);
        return write;
    });
    // An account without goods leaves the commodity database out of the settlement.
    if (SUCCEEDED(hr) && !checkOut.rows.goods.empty())
        hr = shares.Book(books.commodity, settlement::kCommodityMarks, [&] {
            return settlement::BookGoods(checkOut.checkOutID, checkOut.duty, checkOut.now,
                                         checkOut.rows.goods, books.commodity);
        });
    if (SUCCEEDED(hr)) hr = shares.Commit();
    // Read before the failure check, because a commit can fail after one database has already
    // taken its share, and Settle must know that.
    decided = shares.AnyCommitted();
    if (FAILED(hr)) return hr;
    // Written after the commit, so a settlement that failed leaves no line. The Control database
    // comes last, as its record is needed until everything else is in.
    AppendJournal(checkOut, m.ComputerConsume, m.ServiceConsume, m.PaymentByCash,
                  m.FactPaymentByCash);
    return CloseInControl(record, checkOut, books.control);
}

HRESULT UserObject::CompleteBadDebts(const settlement::Record& record, const CheckOut& checkOut,
                                     const settlement::Books& books, bool& decided) {
    const settlement::Sums& m = record.Money;
    com::ComPtr<Ibus_BadDebtsB> debts;
    // Created before any share is begun; if it fails, decided keeps the caller's false and Settle
    // removes the record.
    HRESULT hr = com::CreateByClass(CLSID_bus_BadDebtsB, debts);
    if (FAILED(hr)) return hr;
    const DutyFacts& duty = checkOut.duty;
    settlement::Shares shares(checkOut.checkOutID);
    // No money came in, so only the debt is booked: neither cash income nor a journal line, unlike
    // in Complete.
    hr = shares.Book(books.business, settlement::kBusinessMarks, [&] {
        return debts->Add(duty.PubTitle, duty.DutyDate, duty.DutyID, fields_.UserID,
                          fields_.UserType, fields_.BeginTm, m.EndTm, m.ComputerConsume,
                          m.ServiceConsume, m.Reason, books.business);
    });
    const auto& goods = checkOut.rows.goods;
    // The commodity database is needed only if at least one line changes the stock. Two lines
    // without the flag leave it untouched; one more with it sends all three to LowerStock.
    const bool stockKept = std::any_of(goods.begin(), goods.end(),
                                       [](const GoodsLine& line) { return line.IsChangeStock; });
    if (SUCCEEDED(hr) && stockKept)
        hr = shares.Book(books.commodity, settlement::kCommodityMarks,
                         [&] { return settlement::LowerStock(goods, books.commodity); });
    if (SUCCEEDED(hr)) hr = shares.Commit();
    decided = shares.AnyCommitted();
    if (FAILED(hr)) return hr;
    return CloseInControl(record, checkOut, books.control);
}

HRESULT UserObject::Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                            _Connection* pConn_Business, _Connection* pConn_Commodity, _Connection*,
                            CY CashIncome, CY, CY, CY ComputerConsume, CY ServiceConsume, CY,
                            CY PaymentByCash, CY FactPaymentByCash) {
    // Only the cash sums are taken over. The unnamed parameters are not used, their fields in the
    // record stay 0, and no member database is passed on.
    settlement::Record record;
    record.Kind = settlement::RecordKind::Payment;
    record.Money.CashIncome = CashIncome;
    record.Money.ComputerConsume = ComputerConsume;
    record.Money.ServiceConsume = ServiceConsume;
    record.Money.PaymentByCash = PaymentByCash;
    record.Money.FactPaymentByCash = FactPaymentByCash;
    HRESULT hr = Settle(CurDuty, {pConn_Control, pConn_Business, pConn_Commodity, nullptr}, record);
    if (FAILED(hr)) return hr;
    // Only a booked account leaves its PC and the server's list.
    FireAccountClosed();
    return S_OK;
}

HRESULT UserObject::ToFixedTm(IDispatch* CurDuty, _Connection* pConn_Control,
                              _Connection* pConn_Business, _Connection* pConn_Commodity,
                              _Connection*, CY CashIncome, CY, CY, CY ComputerConsume,
                              CY ServiceConsume, CY, CY PaymentByCash, CY FactPaymentByCash,
                              CY CashCharge, CY RsvCharge, LONG Timer, LONG, LONG* Rt) {
    // The account stays open at its PC, so FireAccountClosed is not called. Rt is written only on
    // success; after a failure it holds what the caller put there.
    if (!Rt) return E_POINTER;
    settlement::Record record;
    record.Kind = settlement::RecordKind::ToFixedTm;
    settlement::Sums& m = record.Money;
    m.CashIncome = CashIncome;
    m.ComputerConsume = ComputerConsume;
    m.ServiceConsume = ServiceConsume;
    m.PaymentByCash = PaymentByCash;
    m.FactPaymentByCash = FactPaymentByCash;
    m.CashCharge = CashCharge;
    m.RsvCharge = RsvCharge;
    m.Timer = Timer;
    HRESULT hr = Settle(CurDuty, {pConn_Control, pConn_Business, pConn_Commodity, nullptr}, record);
    if (FAILED(hr)) return hr;
    *Rt = 1;
    return S_OK;
}

HRESULT UserObject::BadDebtsPay(IDispatch* CurDuty, CY ComputerConsume, CY ServiceConsume,
                                DATE EndTm, BSTR Reason, _Connection* pConn_Control,
                                _Connection* pConn_Business, _Connection* pConn_Commodity) {
    settlement::Record record;
    record.Kind = settlement::RecordKind::BadDebts;
    record.Money.ComputerConsume = ComputerConsume;
    record.Money.ServiceConsume = ServiceConsume;
    // The end of use comes from the caller and goes into the debt, while Settle takes the
    // settlement's own time from the clock.
    record.Money.EndTm = EndTm;
    record.Money.Reason = com::Bstr(com::View(Reason));
    HRESULT hr = Settle(CurDuty, {pConn_Control, pConn_Business, pConn_Commodity, nullptr}, record);
    if (FAILED(hr)) return hr;
    FireAccountClosed();
    return S_OK;
}

// --- Properties -----------------------------------------------------------------------------

#define TEXT_PROPERTY(Name)                          \
    HRESULT UserObject::get_##Name(BSTR* pVal) {     \
        if (!pVal) return E_POINTER;                 \
        *pVal = CopyOf(fields_.Name);                \
        return S_OK;                                 \
    }                                                \
    HRESULT UserObject::put_##Name(BSTR newVal) {    \
        fields_.Name = com::Bstr(com::View(newVal)); \
        return S_OK;                                 \
    }
// These pairs work on fields_ alone: a put does not reach the database, so a method that must
// store a value writes the row itself.
#define VALUE_PROPERTY(Name, Type)                                                       \
    HRESULT UserObject::get_##Name(Type* pVal) { return com::Give(pVal, fields_.Name); } \
    HRESULT UserObject::put_##Name(Type newVal) {                                        \
        fields_.Name = newVal;                                                           \
        return S_OK;                                                                     \
    }

TEXT_PROPERTY(UserID)
TEXT_PROPERTY(UserType)
TEXT_PROPERTY(Pswd)
TEXT_PROPERTY(MachineID)
VALUE_PROPERTY(BeginTm, DATE)
VALUE_PROPERTY(Timer, LONG)
VALUE_PROPERTY(TimerType, SHORT)
VALUE_PROPERTY(AdvPaymentCash, CY)
VALUE_PROPERTY(UseMode, SHORT)
VALUE_PROPERTY(UseModeChangedNum, SHORT)
VALUE_PROPERTY(Registered, SHORT)
VALUE_PROPERTY(ServiceCharge, CY)
VALUE_PROPERTY(CmptCharge, CY)
VALUE_PROPERTY(RefreshFlag, SHORT)

#undef TEXT_PROPERTY
#undef VALUE_PROPERTY

HRESULT UserObject::get_PriceChanged(VARIANT_BOOL* pVal) {
    return com::Give(pVal, static_cast<VARIANT_BOOL>(fields_.PriceChanged));
}
HRESULT UserObject::put_PriceChanged(VARIANT_BOOL newVal) {
    // VARIANT_TRUE is kept as -1, while the log-on and the change of mode set 1. The tests must
    // therefore compare with 0 and never with 1.
    fields_.PriceChanged = newVal;  // stored as given
    return S_OK;
}

// This kind of account has no reserve: it reads as 0 and cannot be set.
HRESULT UserObject::get_AdvPaymentRsv(CY* pVal) { return com::Give(pVal, CY{0}); }
HRESULT UserObject::put_AdvPaymentRsv(CY) { return E_NOTIMPL; }
HRESULT UserObject::get_ValidDateRange(DATE*) { return E_NOTIMPL; }
HRESULT UserObject::put_ValidDateRange(DATE) { return E_NOTIMPL; }
// Points read as 0, and a put is accepted and dropped.
HRESULT UserObject::get_MemberDot(LONG* pVal) { return com::Give(pVal, 0); }
HRESULT UserObject::put_MemberDot(LONG) { return S_OK; }
HRESULT UserObject::get_CardType(SHORT* pVal) { return com::Give(pVal, fields_.CardType); }
// The card type changes only through UpdateCardType, which stores it.
HRESULT UserObject::put_CardType(SHORT) { return S_OK; }
