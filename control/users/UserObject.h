// One open account, as every kind of account answers it: the fields, the log-on, use-mode,
// prepayment, registration and charge members, and the settlement of a normal user. A kind with
// other rules derives from this class, overrides the members whose rules differ and builds its
// settlement from the steps of Settlement.h; its final class is a com::Object over it (see
// bus_NormalUserC.h).
//
// (1) Every member keeps memory and the account's Control-database rows in step; property puts
//     change memory only.
// (2) Events reach the connected sinks synchronously, inside the member that raises them.
// (3) A check-out that fails anywhere before its booking commits leaves the account as it was,
//     rows and all, so it can be settled again.
//
// The account's life (its CurTab_UserProp row, its segments in CurTab_UseHistory):
//
//   from        | member                     | to      | what changes
//   ------------+----------------------------+---------+--------------------------------------
//   -           | Ibus_UsersC::Add...User,   | open    | the row; no password, no PC yet
//               | or the row read at start   |         |
//   open, at PC | Logon, password admitted   | at PC   | the first log-on keeps its password
//               |                            |         | (none: the open sentinel); the PCs'
//               |                            |         | UsedBy; a new segment; PriceChanged
//               |                            |         | when the PC type differs
//   open, at PC | Logon, password refused    | (same)  | nothing; Result 3
//   at PC       | ChangeUseMode              | at PC   | a new segment; PriceChanged 1;
//               |                            |         | UseModeChangedNum + 1
//   open, at PC | AddAdvPayment,             | (same)  | prepayment, timer, timer word
//               | UpdateCardType             |         |
//   open, at PC | ToFixedTm                  | package | booked like a check-out, then
//               |                            |         | reopened with one segment, TimerType
//               |                            |         | 6 and the package price as its
//               |                            |         | prepayment
//   package     | (as "at PC")               | (same)  | its charge is its prepayment
//   any         | Payment                    | closed  | booked, a journal record, the
//               |                            |         | closing events, the rows deleted
//   any         | BadDebtsPay                | closed  | the bad debt and the goods' stock
//               |                            |         | booked, the rows deleted, the events
//   any         | a failed step of the two   | (same)  | nothing (3)
//
// Its registration (`Registered`) moves beside it: 1 not registered, 4 waiting for the customer
// (set by a log-on in internet use from 1 or 4, and by a change to internet use from 1 or 4),
// 3 waiting for the desk, 2 complete; UpdateRegisterInfo sets the status it is given, except
// that 2 is final.
#pragma once

#include <functional>

#include "Sappeta.h"
#include "com/connection_point.h"
#include "com/dispatch.h"
#include "com/object.h"
#include "users/PayJournal.h"
#include "users/Settlement.h"
#include "users/SettlementRecord.h"
#include "users/UserFields.h"

struct Idb_UseHistoryC;
struct Idb_UserPropC;
struct PcFacts;

class UserObject : public com::DispatchImpl<Ibus_UserC>,
                   public com::ConnectionPointContainer<UserObject, IUserEvent> {
public:
    // The member's points as the Member database holds them, at an opening or a restart.
    virtual void LoadMemberDot(LONG) {}
    HRESULT STDMETHODCALLTYPE Logon(IDispatch* OldMachine, IDispatch* ReqMachine, BSTR Pswd,
                                    _Connection* pConn_Control, SHORT* Result) override;
    HRESULT STDMETHODCALLTYPE Payment(IDispatch* CurDuty, _Connection* pConn_Control,
                                      _Connection* pConn_Business, _Connection* pConn_Commodity,
                                      _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                      CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                      CY ChangeOfRsv, CY PaymentByCash,
                                      CY FactPaymentByCash) override;
    HRESULT STDMETHODCALLTYPE ChangeUseMode(SHORT UseMode, IDispatch* Machine, SHORT iFrom,
                                            _Connection* pConn_Control, SHORT* Result) override;
    HRESULT STDMETHODCALLTYPE AddAdvPayment(LONG AddTimer, SHORT TimerType, CY AddAdvPaymentCash,
                                            CY AddAdvPaymentRsv,
                                            _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE CalcServiceConsume(_Connection* pConn_Control, CY* Charge) override;
    HRESULT STDMETHODCALLTYPE CalcComputerConsume(IDispatch* PriceStandard, SHORT MachineType,
                                                  DATE EndTm, _Connection* pConn_Control,
                                                  CY* Charge) override;
    HRESULT STDMETHODCALLTYPE CalcPayment(SHORT ByCash, CY ComputerConsume, CY ServiceConsume,
                                          CY RsvRemain, IDispatch** PaymentData) override;
    HRESULT STDMETHODCALLTYPE get_UserID(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_UserID(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_UserType(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_UserType(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_Pswd(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Pswd(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_BeginTm(DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE put_BeginTm(DATE newVal) override;
    HRESULT STDMETHODCALLTYPE get_Timer(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Timer(LONG newVal) override;
    HRESULT STDMETHODCALLTYPE get_TimerType(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_TimerType(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE get_AdvPaymentCash(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE put_AdvPaymentCash(CY newVal) override;
    HRESULT STDMETHODCALLTYPE get_AdvPaymentRsv(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE put_AdvPaymentRsv(CY newVal) override;
    HRESULT STDMETHODCALLTYPE get_UseMode(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_UseMode(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE get_UseModeChangedNum(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_UseModeChangedNum(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE get_MachineID(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_MachineID(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_PriceChanged(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE put_PriceChanged(VARIANT_BOOL newVal) override;
    HRESULT STDMETHODCALLTYPE get_Registered(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Registered(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE UpdateRegisterInfo(BSTR UserID, BSTR Name, BSTR CertificateType,
                                                 BSTR CertificateID, BSTR Company, BSTR Country,
                                                 BSTR Detail, SHORT Status,
                                                 _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE GetRegisterInfo(BSTR UserID, _Connection* pConn_Control,
                                              _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE BadDebtsPay(IDispatch* CurDuty, CY ComputerConsume, CY ServiceConsume,
                                          DATE EndTm, BSTR Reason, _Connection* pConn_Control,
                                          _Connection* pConn_Business,
                                          _Connection* pConn_Commodity) override;
    HRESULT STDMETHODCALLTYPE get_ServiceCharge(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE put_ServiceCharge(CY newVal) override;
    HRESULT STDMETHODCALLTYPE get_CmptCharge(CY* pVal) override;
    HRESULT STDMETHODCALLTYPE put_CmptCharge(CY newVal) override;
    HRESULT STDMETHODCALLTYPE get_RefreshFlag(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_RefreshFlag(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE get_ValidDateRange(DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE put_ValidDateRange(DATE newVal) override;
    HRESULT STDMETHODCALLTYPE ToFixedTm(IDispatch* CurDuty, _Connection* pConn_Control,
                                        _Connection* pConn_Business, _Connection* pConn_Commodity,
                                        _Connection* pConn_Member, CY CashIncome, CY RsvIncome,
                                        CY RsvRemain, CY ComputerConsume, CY ServiceConsume,
                                        CY ChangeOfRsv, CY PaymentByCash, CY FactPaymentByCash,
                                        CY CashCharge, CY RsvCharge, LONG Timer, LONG Flag,
                                        LONG* Rt) override;
    HRESULT STDMETHODCALLTYPE get_MemberDot(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_MemberDot(LONG newVal) override;
    HRESULT STDMETHODCALLTYPE get_CardType(SHORT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_CardType(SHORT newVal) override;
    HRESULT STDMETHODCALLTYPE UpdateCardType(SHORT CardType, _Connection* pConn_Control) override;

    // For the user table, which fills a new account before it hands it out.
    void Fill(UserFields fields) { fields_ = std::move(fields); }
    const UserFields& Fields() const { return fields_; }

    // At start, for the user table: finishes the settlement `record` tells, its facts read
    // again from the record and the account's Control rows (Settlement.h, rule 8).
    HRESULT FinishSettlement(const settlement::Record& record, const settlement::Books& books);

protected:
    UserObject() : com::ConnectionPointContainer<UserObject, IUserEvent>() {}
    ~UserObject() = default;

    // An event, to every connected sink in slot order: Fire(&IUserEvent::LockMachine, id).
    template <class... Params, class... Args>
    void Fire(HRESULT (STDMETHODCALLTYPE IUserEvent::*event)(Params...), const Args&... args) {
        EventPoint().Fire([&](IUserEvent* sink) { (sink->*event)(args...); });
    }

    // LockMachine, DeleteUser and UpdateUserOfMachine(machine, ""): the account has left its PC.
    void FireAccountClosed();

    // The password a log-on with `given` leaves on the account, or false when it is refused. The
    // first log-on chooses it (an empty one: the open password); nobody may choose the open
    // password, which would let anybody in afterwards.
    bool AdmitPassword(std::u16string_view given, com::Bstr& password) const;
    // A log-on's use segment: the open one ends now and one at `pc` begins in useMode. The
    // first failure is returned.
    HRESULT BeginSegmentAt(Idb_UseHistoryC* history, const PcFacts& pc, SHORT useMode,
                           _Connection* control);
    // The rows of a charged log-on from `before` (no machine: none) to `wanted`: the segment in
    // the account's use mode, then the log-on row with the price basis, marked changed when the
    // machine type changes.
    HRESULT RecordLogon(Idb_UseHistoryC* history, Idb_UserPropC* account, const PcFacts& wanted,
                        const PcFacts& before, _Connection* control);
    // What `write` changes of the fields and the Control rows, in one transaction (or the
    // caller's, joined): one durable commit for the whole log-on, and a write refused anywhere
    // leaves the rows and the fields as they were.
    HRESULT CommitLogon(_Connection* control, const std::function<HRESULT()>& write);
    // A log-on's events once the account is at its PC, coming from `before` (no machine: none):
    // the old PC is freed, and locked when it is another, before the new one shows the account.
    void FireLoggedOn(const PcFacts& before);

    // A settlement's facts, all read before the first record is written.
    struct CheckOut {
        DutyFacts duty;
        DATE now = 0;
        LONG checkOutID = 0;
        AccountRows rows;
        bool finishing = false;  // at start, after a kill
    };
    // A settlement the desk asks for, of the kind and sums in `record`: the facts read, the
    // check-out numbered, the record committed, then the kind's Complete; an account whose
    // record is still there has that one finished instead.
    HRESULT Settle(IDispatch* curDuty, const settlement::Books& books, settlement::Record record);
    // The kind's shares, each unless marked, the journal record, then CloseInControl. `decided`
    // turns true once a share is committed.
    virtual HRESULT Complete(const settlement::Record& record, const CheckOut& checkOut,
                             const settlement::Books& books, bool& decided);
    // A bad debt of a charged account: the debt record, the stock of its goods lowered.
    HRESULT CompleteBadDebts(const settlement::Record& record, const CheckOut& checkOut,
                             const settlement::Books& books, bool& decided);
    // The cash income (of the given type) and the user-info record of a cash-paying account.
    HRESULT BookCashAccount(const CheckOut& checkOut, SHORT incomeType, CY cashIncome,
                            CY computerConsume, CY serviceConsume, CY paymentByCash,
                            CY factPaymentByCash, _Connection* business);
    // Once when finishing (rule 6).
    void AppendJournal(const CheckOut& checkOut, CY computerConsume, CY serviceConsume,
                       CY paymentByCash, CY factPaymentByCash);
    // Rule 7: the record and the account's rows leave the Control database in one transaction;
    // a ToFixedTm reopens the account as a package instead of removing its row.
    HRESULT CloseInControl(const settlement::Record& record, const CheckOut& checkOut,
                           _Connection* control);
    // After the use so far is booked: a fresh segment from now and the fixed-time package of
    // price cashCharge, the card type kept in the row's timer word.
    HRESULT ReopenAsFixedTime(const CheckOut& checkOut, CY cashCharge, CY rsvCharge, LONG timer,
                              _Connection* control);

    // The final class answers the connection-point container through its QueryOther.
    IUnknown* QueryContainer(REFIID iid);

    UserFields fields_;
};

// The user object answers Ibus_UserC, its default and dual interface.
namespace com {
template <>
struct InterfaceOf<UserObject> {
    using type = Ibus_UserC;
};
template <>
inline constexpr bool kIsDual<UserObject> = true;
}  // namespace com
