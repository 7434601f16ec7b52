/*
 * Keeps the open duty in memory in step with its database row. Load and Exchange build a Duty
 * aside, let the database steps succeed, and only then move it into duty_, which the getters and
 * CalcCashOnHand read. Both write a new row through AddOpenRow. The Calc methods change nothing
 * here: they sum money from the income table and the user table for the caller, who passes the
 * resulting figures to Exchange himself.
 */
#include "duty/bus_CurDutyC.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Yarrick.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "com/member.h"
#include "com/variant.h"
#include "users/Rows.h"
#include "utilities/CurrencyArithmetic.h"
#include "utilities/TimeArithmetic.h"

namespace {

using Duty = Cbus_CurDutyC::Duty;

constexpr CY kNothing{0};
constexpr CY kStillOpen{-10000};  // FactCashOnHand of the open duty: -1.0000

// Duty numbers are 32-bit seconds; past 2038 there is no number left to give.
HRESULT DutyNumber(std::int64_t seconds, LONG& number) {
    // The check is made on 64 bits, before the cast could wrap. Zero is refused as well, since a
    // Duty holds it before it gets a number.
    if (seconds < 1 || seconds > std::numeric_limits<LONG>::max()) return DISP_E_OVERFLOW;
    number = static_cast<LONG>(seconds);
    return S_OK;
}

// The open duty's row; numbers must be there, a missing text reads as empty.
HRESULT ReadDuty(const Rows& row, Duty& duty) {
    // Each read runs only if the one before succeeded, so the first failure is the one returned.
    // The duty may then be half filled, which is why the caller passes a scratch one.
    HRESULT hr = row.ReadLong("DutyID", duty.dutyID);
    if (SUCCEEDED(hr)) hr = row.ReadTextOrEmpty("PubTitle", duty.pubTitle);
    if (SUCCEEDED(hr)) hr = row.ReadDate("DutyDate", duty.dutyDate);
    if (SUCCEEDED(hr)) hr = row.ReadTextOrEmpty("DutyName", duty.dutyName);
    if (SUCCEEDED(hr)) hr = row.ReadMoney("CashRemainToNextDuty", duty.remainedCash);
    if (SUCCEEDED(hr)) hr = row.ReadMoney("RemainedCashAdvPayment", duty.remainedAdvPaymentCash);
    if (SUCCEEDED(hr)) hr = row.ReadMoney("RemainedRsvAdvPayment", duty.remainedAdvPaymentRsv);
    if (SUCCEEDED(hr)) hr = row.ReadTextOrEmpty("Principal", duty.principal);
    return hr;
}

// The duty's own row, open: nothing counted yet, the carried-over amounts as it took them.
HRESULT AddOpenRow(const Duty& duty, _Connection* connection) {
    com::ComPtr<Ibus_ExchangeDutyB> duties;
    HRESULT hr = com::CreateByClass(CLSID_bus_ExchangeDutyB, duties);
    if (FAILED(hr)) return hr;
    return duties->Add(duty.dutyID, duty.pubTitle, duty.dutyDate, duty.dutyName, kNothing,
                       duty.remainedCash, duty.remainedAdvPaymentCash, duty.remainedAdvPaymentRsv,
                       kNothing, kNothing, duty.principal, kStillOpen, connection);
}

// The sum of FactMoney over the duty's cash income: 0 when no income was booked (NULL) or the
// total does not come as the one row it should.
HRESULT ReadCashTotal(_Recordset* total, CY& sum) {
    Rows rows(total);
    bool atRow = false;
    HRESULT hr = rows.AtRow(atRow);
    if (FAILED(hr)) return hr;
    sum = kNothing;
    if (!atRow) return S_OK;
    bool null = false;
    hr = rows.IsNull("TotalFactMoney", null);
    CY first = kNothing;
    if (SUCCEEDED(hr) && !null) hr = rows.ReadMoney("TotalFactMoney", first);
    // The first value counts only if no second row follows: a single row of 12.50 gives 12.50, two
    // rows give 0.
    if (SUCCEEDED(hr)) hr = rows.MoveNext();
    if (SUCCEEDED(hr)) hr = rows.AtRow(atRow);
    if (FAILED(hr)) return hr;
    if (!atRow) sum = first;
    return S_OK;
}

using UserAmount = HRESULT (STDMETHODCALLTYPE Ibus_UserC::*)(CY*);

// A member summed over the users of a user table; anything else holds no user and sums to 0.
HRESULT SumOverUsers(IDispatch* table, UserAmount amount, CY* sum) {
    if (!sum) return E_POINTER;
    *sum = kNothing;
    com::ComPtr<Ibus_UsersC> users;
    // A missing table, or an object that is not a user table, is no error here; the zero stored
    // above stands.
    if (!table || FAILED(com::ComPtr<IDispatch>(table).As(users)) || !users) return S_OK;
    LONG count = 0;
    HRESULT hr = users->get_Count(&count);
    if (FAILED(hr)) return hr;
    // Summed aside, so that a failure halfway leaves the caller with 0 and not with a partial sum.
    CY total = kNothing;
    for (LONG index = 1; index <= count; ++index) {
        com::Variant item;
        hr = users->get_Item(index, item.Out());
        if (FAILED(hr)) return hr;
        // An item that holds no object fails the whole sum; skipping it would give a total that is
        // too low without a sign of it.
        if (item.vt != VT_DISPATCH || !item.pdispVal) return DISP_E_TYPEMISMATCH;
        com::ComPtr<Ibus_UserC> user;
        hr = com::ComPtr<IDispatch>(item.pdispVal).As(user);
        if (FAILED(hr)) return hr;
        CY value = kNothing;
        // The member pointer picks which amount is summed, so both CalcAdvPayment methods share
        // this loop.
        hr = (user.get()->*amount)(&value);
        if (FAILED(hr)) return hr;
        total = currency::Plus(total, value);
    }
    *sum = total;
    return S_OK;
}

}  // namespace

HRESULT Cbus_CurDutyC::get_DutyID(LONG* pVal) { return com::Give(pVal, duty_.dutyID); }
HRESULT Cbus_CurDutyC::get_DutyDate(DATE* pVal) { return com::Give(pVal, duty_.dutyDate); }
HRESULT Cbus_CurDutyC::get_PubTitle(BSTR* pVal) { return com::GiveText(pVal, duty_.pubTitle); }
HRESULT Cbus_CurDutyC::get_DutyName(BSTR* pVal) { return com::GiveText(pVal, duty_.dutyName); }
HRESULT Cbus_CurDutyC::put_DutyName(BSTR newVal) {
    // Changes the duty in memory only; nothing is written to its database row here.
    duty_.dutyName = com::Bstr(com::View(newVal));
    return S_OK;
}
HRESULT Cbus_CurDutyC::get_Principal(BSTR* pVal) { return com::GiveText(pVal, duty_.principal); }
HRESULT Cbus_CurDutyC::put_Principal(BSTR newVal) {
    duty_.principal = com::Bstr(com::View(newVal));
    return S_OK;
}
HRESULT Cbus_CurDutyC::get_RemainedCash(CY* pVal) { return com::Give(pVal, duty_.remainedCash); }
HRESULT Cbus_CurDutyC::get_RemainedAdvPaymentCash(CY* pVal) {
    return com::Give(pVal, duty_.remainedAdvPaymentCash);
}
HRESULT Cbus_CurDutyC::get_RemainedAdvPaymentRsv(CY* pVal) {
    return com::Give(pVal, duty_.remainedAdvPaymentRsv);
}

HRESULT Cbus_CurDutyC::Load(BSTR PubTitle, _Connection* pConn_Business) {
    com::ComPtr<Ibus_ExchangeDutyB> duties;
    HRESULT hr = com::CreateByClass(CLSID_bus_ExchangeDutyB, duties);
    if (FAILED(hr)) return hr;
    com::ComPtr<_Recordset> open;
    hr = duties->GetCurrent(pConn_Business, open.Out());
    duties.Reset();
    if (FAILED(hr)) return hr;
    // Success without a recordset must not pass for "no open duty", or the code below would add a
    // second open row.
    if (!open) return E_UNEXPECTED;
    Rows rows(open.Detach());
    bool atRow = false;
    hr = rows.AtRow(atRow);
    if (FAILED(hr)) return hr;

    // Filled aside and moved into duty_ at the end of either path, so a failed read or insert
    // leaves the duty in memory untouched.
    Duty duty;
    if (atRow) {
        hr = ReadDuty(rows, duty);
        if (FAILED(hr)) return hr;
        duty_ = std::move(duty);
        return S_OK;
    }

    // No open duty: the new one is numbered by the current second and starts with empty names and
    // zero amounts, the defaults of Duty.
    hr = DutyNumber(timekeeping::Now(), duty.dutyID);
    if (FAILED(hr)) return hr;
    duty.dutyDate = time_arithmetic::GetCurTime();
    duty.pubTitle = com::Bstr(com::View(PubTitle));
    hr = AddOpenRow(duty, pConn_Business);
    if (FAILED(hr)) return hr;
    duty_ = std::move(duty);
    // S_FALSE passes SUCCEEDED like S_OK, so a caller who wants to know that a duty was opened
    // must compare the value.
    return S_FALSE;
}

// Cash taken over, plus the duty's income, plus the change in cash advance payments since the
// hand-over. With 100 taken over, 250 of income, advances of 80 now and 30 at the hand-over, the
// result is 100 + 250 + 80 - 30 = 400. The result is written only when every step has succeeded.
HRESULT Cbus_CurDutyC::CalcCashOnHand(_Connection* pConn_Business, IDispatch* pUsers,
                                      CY* CashOnHand) {
    if (!CashOnHand) return E_POINTER;
    com::ComPtr<Ibus_CashIncomeB> income;
    HRESULT hr = com::CreateByClass(CLSID_bus_CashIncomeB, income);
    if (FAILED(hr)) return hr;
    com::ComPtr<_Recordset> total;
    hr = income->CalcTotalMoneyByDutyID(duty_.dutyID, pConn_Business, total.Out());
    if (FAILED(hr)) return hr;
    CY taken = kNothing;
    hr = ReadCashTotal(total.Detach(), taken);
    if (FAILED(hr)) return hr;
    CY advance = kNothing;
    // Without a user table this is 0, yet the advances taken over are still subtracted: the
    // example above would give 100 + 250 + 0 - 30 = 320.
    hr = CalcAdvPaymentCash(pUsers, &advance);
    if (FAILED(hr)) return hr;
    *CashOnHand =
        currency::Subtract(currency::Plus(currency::Plus(duty_.remainedCash, taken), advance),
                           duty_.remainedAdvPaymentCash);
    return S_OK;
}

HRESULT Cbus_CurDutyC::CalcAdvPaymentCash(IDispatch* pUsers, CY* pVal) {
    return SumOverUsers(pUsers, &Ibus_UserC::get_AdvPaymentCash, pVal);
}

HRESULT Cbus_CurDutyC::CalcAdvPaymentRsv(IDispatch* pUsers, CY* pVal) {
    return SumOverUsers(pUsers, &Ibus_UserC::get_AdvPaymentRsv, pVal);
}

HRESULT Cbus_CurDutyC::Exchange(CY CashOnHand, CY CashRemainToNextDuty, CY CurCashAdvPayment,
                                CY CurRsvAdvPayment, CY FactCashOnHand, BSTR NextDutyName,
                                BSTR NextPrincipal, BSTR /*BKFilePath*/,
                                _Connection* pConn_Business) {
    if (!pConn_Business) return E_POINTER;
    Duty next;
    // With duty 1000 closing, a clock at 2000 gives 2000, while a clock at 1000, or one set back
    // to 900, gives 1001. The + 1 is done in 64 bits, so the highest LONG does not wrap but is
    // refused by DutyNumber.
    HRESULT hr = DutyNumber(
        std::max<std::int64_t>(timekeeping::Now(), std::int64_t{duty_.dutyID} + 1), next.dutyID);
    if (FAILED(hr)) return hr;
    next.dutyDate = time_arithmetic::GetCurTime();
    next.dutyName = com::Bstr(com::View(NextDutyName));
    next.principal = com::Bstr(com::View(NextPrincipal));
    // The amounts are taken as the caller passes them; nothing is recalculated or compared with
    // the user table. The same values go into the closing row below, so both rows agree on what
    // was handed over.
    next.remainedCash = CashRemainToNextDuty;
    next.remainedAdvPaymentCash = CurCashAdvPayment;
    next.remainedAdvPaymentRsv = CurRsvAdvPayment;
    next.pubTitle = duty_.pubTitle;

    com::ComPtr<Ibus_ExchangeDutyB> closing;
    // Created before the transaction begins, so a failure here leaves nothing to roll back.
    hr = com::CreateByClass(CLSID_bus_ExchangeDutyB, closing);
    if (FAILED(hr)) return hr;
    LONG level = 0;
    HRESULT begun = pConn_Business->BeginTrans(&level);
    // XACT_E_XTIONEXISTS means that the connection is already in a transaction. The two steps then
    // run inside it, and committing or rolling back is left to whoever began it.
    if (FAILED(begun) && begun != XACT_E_XTIONEXISTS) return begun;
    const bool ownTransaction = SUCCEEDED(begun);
    hr = closing->FinishCurDuty(CashOnHand, CashRemainToNextDuty, CurCashAdvPayment,
                                CurRsvAdvPayment, FactCashOnHand, pConn_Business);
    closing.Reset();
    if (SUCCEEDED(hr)) hr = AddOpenRow(next, pConn_Business);
    if (ownTransaction && SUCCEEDED(hr)) hr = pConn_Business->CommitTrans();
    // A failed commit lands here too, because its status went into hr. The rollback's own status
    // is dropped, so the caller gets the failure that caused it.
    if (ownTransaction && FAILED(hr)) pConn_Business->RollbackTrans();
    if (FAILED(hr)) return hr;

    // Moved in before the event is raised, so a sink that reads the properties during UpdateUI
    // already sees the new duty.
    duty_ = std::move(next);
    // The sinks get texts of their own: one that changes the duty's names must not free them.
    const com::Bstr dutyName = duty_.dutyName;
    const com::Bstr principal = duty_.principal;
    EventPoint().Fire([&](IDutyEvent* sink) { sink->UpdateUI(dutyName, principal); });
    return S_OK;
}
