/*
 * Holds the open accounts in memory, sorted by user number, beside their rows in the Control
 * database. Each Add method builds an account object, writes its rows in one transaction and files
 * it in the table. At start Init first finishes or undoes settlements that were interrupted, then
 * rebuilds the table from the rows that remain. A member's opening moves money in a second
 * database, so it leaves a record and a mark from which the next start can tell how far it got.
 */
#include "users/bus_UsersC.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <new>

#include "Harrolet.h"
#include "Tessaly.h"
#include "ado/connection_beside.h"
#include "com/activation.h"
#include "com/member.h"
#include "price/ItemVariant.h"
#include "users/MemberRecords.h"
#include "users/Rows.h"
#include "users/SettlementRecord.h"
#include "users/bus_LimitTmUserC.h"
#include "users/bus_MemberUserC.h"
#include "users/bus_NormalUserC.h"
#include "users/bus_StafferUserC.h"
#include "utilities/TimeArithmetic.h"

namespace {

// A new account of the kind, with no reference yet; null for a kind this table cannot open.
UserObject* MakeAccount(UserKind kind) {
    // There is no default case, so a value outside the enumeration ends at the null below, as does
    // a failed allocation. Callers have to test for null.
    switch (kind) {
        case UserKind::Normal:
            return new (std::nothrow) Cbus_NormalUserC();
        case UserKind::Staffer:
            return new (std::nothrow) Cbus_StafferUserC();
        case UserKind::LimitTm:
            return new (std::nothrow) Cbus_LimitTmUserC();
        case UserKind::Member:
            return new (std::nothrow) Cbus_MemberUserC();
    }
    return nullptr;
}

// What a rebuilt member or package account keeps beyond the common fields: the validity and the
// points from the Member database, the stored-value prepayment from the row. Without the
// member's time-limit row a package counts as run out and a member has no points.
void RestoreMemberFacts(UserKind kind, UserObject* object, Ibus_UserC* user, CY advPaymentRsv,
                        _Connection* member) {
    // Normal and staff accounts keep nothing in the Member database, and their stored-value amount
    // is dropped here.
    if (kind != UserKind::LimitTm && kind != UserKind::Member) return;
    com::ComPtr<Ibus_MemberLimitTmM> limits;
    const bool reachable = SUCCEEDED(com::CreateByClass(CLSID_bus_MemberLimitTmM, limits));
    com::Bstr userID;
    user->get_UserID(userID.Out());
    if (kind == UserKind::LimitTm) {
        DATE validRange = 0;
        if (!reachable || FAILED(limits->GetValidRange(userID, member, &validRange)))
            validRange = 0;
        user->put_ValidDateRange(validRange);
    } else {
        LONG points = 0;
        if (!reachable || FAILED(limits->GetMemberDot(userID, member, &points))) points = 0;
        // Loaded rather than put: put_MemberDot would mark the points as new, and the next payment
        // would book them.
        object->LoadMemberDot(points);
        user->put_AdvPaymentRsv(advPaymentRsv);
    }
}

// Called right after MakeAccount, because until then nothing owns the object. The raw pointer
// stays usable as long as some reference is held.
com::ComPtr<Ibus_UserC> FirstReference(UserObject* object) {
    return com::ComPtr<Ibus_UserC>(static_cast<Ibus_UserC*>(object));
}

// What every account opened at the counter starts with: off any PC.
UserFields OpeningFields(BSTR userID, BSTR userType, const com::Bstr& pswd, DATE beginTm,
                         SHORT registered) {
    // Fields not named here keep the defaults of UserFields; a caller that needs a timer, prepaid
    // cash or a use mode sets them before Fill.
    UserFields fields;
    fields.UserID = com::Bstr(com::View(userID));
    fields.UserType = com::Bstr(com::View(userType));
    fields.Pswd = pswd;
    fields.BeginTm = beginTm;
    fields.MachineID = com::Bstr("");
    fields.Registered = registered;
    return fields;
}

}  // namespace

// The three texts mean ordinary user, staff and time-package member, and they must match exactly.
// Any other text, even an empty one, counts as a member type.
UserKind KindOfUserType(std::u16string_view userType) {
    if (userType == u"普通用户") return UserKind::Normal;
    if (userType == u"工作人员") return UserKind::Staffer;
    if (userType == u"包时间会员") return UserKind::LimitTm;
    return UserKind::Member;
}

// Keeps the table sorted by user number, with one entry per number. With 001 and 003 filed, 002
// goes in between, while a second 003 replaces the old account in place. The entry's raw object
// pointer is valid because the reference stored beside it keeps the same object alive.
void Cbus_UsersC::File(UserObject* object, com::ComPtr<Ibus_UserC> user) {
    std::u16string key(object->Fields().UserID.view());
    auto at = std::lower_bound(
        users_.begin(), users_.end(), key,
        [](const Entry& entry, const std::u16string& k) { return entry.userID < k; });
    if (at != users_.end() && at->userID == key) {
        at->user = std::move(user);
        at->object = object;
    } else {
        users_.insert(at, Entry{std::move(key), std::move(user), object});
    }
}

HRESULT Cbus_UsersC::get_Item(LONG Index, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    // The index counts from 1: with three accounts 1 to 3 are accepted, 0 and 4 are refused.
    if (Index < 1 || static_cast<std::size_t>(Index) > users_.size()) return E_INVALIDARG;
    return ObjectAsVariant(users_[Index - 1].user.get(), pVal);
}

HRESULT Cbus_UsersC::get_Count(LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(users_.size());
    return S_OK;
}

HRESULT Cbus_UsersC::get_CurSortItem(SHORT* pVal) { return com::Give(pVal, curSortItem_); }

HRESULT Cbus_UsersC::put_CurSortItem(SHORT newVal) {
    curSortItem_ = newVal;
    return S_OK;
}

HRESULT Cbus_UsersC::AddNormalUser(BSTR UserID, BSTR UserType, DATE BeginTm, LONG Timer,
                                   SHORT TimerType, CY AdvPaymentCash, SHORT UseMode,
                                   _Connection* pConn_Control) {
    com::ComPtr<Idb_UserPropC> account;
    com::ComPtr<Idb_UseHistoryC> history;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (FAILED(hr)) return hr;
    UserObject* object = MakeAccount(UserKind::Normal);
    if (!object) return E_OUTOFMEMORY;
    com::ComPtr<Ibus_UserC> user = FirstReference(object);

    UserFields fields;
    fields.UserID = com::Bstr(com::View(UserID));
    fields.UserType = com::Bstr(com::View(UserType));
    fields.Pswd = com::Bstr("");
    fields.BeginTm = BeginTm;
    fields.Timer = Timer;
    // The TimerType argument is a packed word that holds the card type too. The fields keep the
    // two parts, while the row below gets the word as it came.
    fields.TimerType = TimerTypeOfWord(TimerType);
    fields.CardType = CardTypeOfWord(TimerType);
    fields.AdvPaymentCash = AdvPaymentCash;
    fields.UseMode = UseMode;
    fields.MachineID = com::Bstr("");
    object->Fill(std::move(fields));
    File(object, user);

    const com::Bstr none("");
    const UserFields& held = object->Fields();
    // All rows of the opening or none.
    settlement::Booking opening;
    opening.Begin(pConn_Control);
    // A row left under the same number is removed first, in the same transaction as the new one.
    account->Remove(held.UserID, pConn_Control);
    // The last value is the registration status: 0 for an opening in local-network mode, 1 for any
    // other mode.
    account->Add(held.UserID, held.UserType, none, BeginTm, Timer, TimerType, AdvPaymentCash, CY{0},
                 UseMode, none, UseMode == UseModeLocalNetwork ? 0 : 1, pConn_Control);
    // The first use segment starts with the account, before it has a PC, hence the empty machine
    // number and NoMachineType.
    history->Add(held.UserID, held.UserType, BeginTm, UseMode, none, NoMachineType, none,
                 pConn_Control);
    opening.Commit();
    return S_OK;
}

// Opens a member account whose prepayment may come partly out of the stored value. The rows go to
// the Control database and the deduction to the Member database, so the two transactions are tied
// together by an opening record on one side and a mark on the other.
HRESULT Cbus_UsersC::AddMemberUser(BSTR UserID, BSTR UserType, DATE BeginTm, LONG Timer,
                                   SHORT TimerType, CY AdvPaymentCash, CY AdvPaymentRsv,
                                   SHORT UseMode, IDispatch* Duty, _Connection* pConn_Control,
                                   _Connection* pConn_Member) {
    com::ComPtr<Idb_UserPropC> account;
    com::ComPtr<Idb_UseHistoryC> history;
    com::ComPtr<Ibus_MemberM> members;
    com::ComPtr<Ibus_MemberLimitTmM> limits;
    com::ComPtr<Ibus_MemberHistoryM> events;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberM, members);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberLimitTmM, limits);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_bus_MemberHistoryM, events);
    // The duty is read first: the prepayment must not leave the balance unrecorded.
    DutyFacts duty;
    if (SUCCEEDED(hr)) hr = settlement::ReadDuty(Duty, duty);
    MemberIdentity member;
    // The password and the registration come from the Member database, so a number that cannot be
    // read there opens no account.
    if (SUCCEEDED(hr)) hr = ReadMemberIdentity(UserID, pConn_Member, member);
    if (FAILED(hr)) return hr;
    LONG openingID = 0;
    // The number is settled before either transaction begins; the record and the mark must both
    // carry it.
    hr = NextOpeningID(BeginTm, pConn_Member, openingID);
    if (FAILED(hr)) return hr;
    UserObject* object = MakeAccount(UserKind::Member);
    if (!object) return E_OUTOFMEMORY;
    com::ComPtr<Ibus_UserC> user = FirstReference(object);

    // The Control rows and the opening's record, then the deduction with its event and mark
    // (Settlement.h, rule 9); begun together so that a refused deduction undoes the rows.
    settlement::Booking controlRows, memberRows;
    hr = controlRows.Begin(pConn_Control);
    if (FAILED(hr)) return hr;
    // However the deduction fails (the Member database locked, say), the account does not open
    // on money it has not got.
    if (FAILED(memberRows.Begin(pConn_Member)) ||
        FAILED(members->SubMoney(UserID, AdvPaymentRsv, pConn_Member)))
        return E_INVALIDARG;
    LONG points = 0;
    // Points that cannot be read count as 0 and do not stop the opening.
    if (FAILED(limits->GetMemberDot(UserID, pConn_Member, &points))) points = 0;

    UserFields fields = OpeningFields(UserID, UserType, member.Pswd, BeginTm, RegisterDone);
    fields.Timer = Timer;
    fields.TimerType = TimerTypeOfWord(TimerType);
    fields.CardType = CardTypeOfWord(TimerType);
    fields.AdvPaymentCash = AdvPaymentCash;
    fields.UseMode = UseMode;
    object->Fill(std::move(fields));
    user->put_AdvPaymentRsv(AdvPaymentRsv);
    // Comes after Fill and uses the loading call, so the points start out as already booked.
    object->LoadMemberDot(points);

    const com::Bstr none("");
    const UserFields& held = object->Fields();
    account->Remove(held.UserID, pConn_Control);
    account->Add(held.UserID, held.UserType, held.Pswd, BeginTm, Timer, TimerType, AdvPaymentCash,
                 AdvPaymentRsv, UseMode, none, RegisterDone, pConn_Control);
    history->Add(held.UserID, held.UserType, BeginTm, UseMode, none, NoMachineType, none,
                 pConn_Control);
    FileRegistration(held.UserID, member.registration, BeginTm, pConn_Control);
    // This record goes in with the account rows. If the program stops before the end,
    // FinishInterrupted finds it and looks for the mark of the same number.
    settlement::Record record;
    record.CheckOutID = openingID;
    record.UserID = held.UserID;
    record.Kind = settlement::RecordKind::MemberOpening;
    record.SettleTm = BeginTm;
    record.Duty = duty;
    record.Money.RsvCharge = AdvPaymentRsv;
    hr = settlement::WriteRecord(record, pConn_Control);
    // Member event 5: an advance payment out of the stored value.
    if (SUCCEEDED(hr))
        hr = events->Add(held.UserID, BeginTm, 5, AdvPaymentRsv, duty.DutyID, duty.DutyDate,
                         duty.PubTitle, pConn_Member);
    // The mark is in the same transaction as the deduction, so it exists exactly when the money
    // has left the balance.
    if (SUCCEEDED(hr)) hr = settlement::Mark(settlement::kMemberMarks, openingID, pConn_Member);
    // The Control side commits first. A stop between the two commits leaves rows and a record
    // without a mark, and the next start undoes the opening. In the reverse order the money could
    // be gone with no account or record to show for it.
    if (SUCCEEDED(hr)) hr = controlRows.Commit();
    if (SUCCEEDED(hr)) hr = memberRows.Commit();
    if (FAILED(hr)) return hr;
    // With both sides committed the record has done its work. If the program stops before this
    // line, the next start finds the mark, keeps the account and drops the record.
    settlement::RemoveRecord(openingID, pConn_Control);
    // Filed last, so an opening that failed on the way does not show up in the table.
    File(object, user);
    return S_OK;
}

HRESULT Cbus_UsersC::AddStafferUser(BSTR UserID, BSTR UserType, DATE BeginTm,
                                    _Connection* pConn_Control) {
    com::ComPtr<Idb_UserPropC> account;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (FAILED(hr)) return hr;
    UserObject* object = MakeAccount(UserKind::Staffer);
    if (!object) return E_OUTOFMEMORY;
    com::ComPtr<Ibus_UserC> user = FirstReference(object);

    // The account starts with an empty password and as unregistered, and the row written below
    // says the same.
    object->Fill(OpeningFields(UserID, UserType, com::Bstr(""), BeginTm, RegisterNone));
    File(object, user);

    // No use segment: a staff member's use is booked from the opening to the check-out.
    const com::Bstr none("");
    const UserFields& held = object->Fields();
    settlement::Booking opening;
    opening.Begin(pConn_Control);
    account->Remove(held.UserID, pConn_Control);
    account->Add(held.UserID, held.UserType, none, BeginTm, 0, 0, CY{0}, CY{0}, UseModeInternet,
                 none, RegisterNone, pConn_Control);
    opening.Commit();
    return S_OK;
}

// Opens a time-package account. No money moves, so it needs neither a duty nor an opening record,
// and the Member database is just read.
HRESULT Cbus_UsersC::AddLimitTmUser(BSTR UserID, BSTR UserType, DATE BeginTm, DATE ValidRange,
                                    _Connection* pConn_Control, _Connection* pConn_Member) {
    com::ComPtr<Idb_UserPropC> account;
    com::ComPtr<Idb_UseHistoryC> history;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, account);
    if (SUCCEEDED(hr)) hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (FAILED(hr)) return hr;
    MemberIdentity member;
    hr = ReadMemberIdentity(UserID, pConn_Member, member);
    if (FAILED(hr)) return hr;
    UserObject* object = MakeAccount(UserKind::LimitTm);
    if (!object) return E_OUTOFMEMORY;
    com::ComPtr<Ibus_UserC> user = FirstReference(object);

    UserFields fields = OpeningFields(UserID, UserType, member.Pswd, BeginTm, RegisterDone);
    fields.TimerType = TimerNotEnabled;
    fields.UseMode = UseModeInternet;
    object->Fill(std::move(fields));
    // The validity is kept in the object and is not among the values written to the row. After a
    // restart RestoreMemberFacts reads it from the Member database again.
    user->put_ValidDateRange(ValidRange);
    File(object, user);

    const com::Bstr none("");
    const UserFields& held = object->Fields();
    settlement::Booking opening;
    opening.Begin(pConn_Control);
    account->Remove(held.UserID, pConn_Control);
    // No timer and no prepayment: the row carries zeros for both amounts and a timer that is not
    // enabled.
    account->Add(held.UserID, held.UserType, held.Pswd, BeginTm, 0, TimerNotEnabled, CY{0}, CY{0},
                 UseModeInternet, none, RegisterDone, pConn_Control);
    history->Add(held.UserID, held.UserType, BeginTm, UseModeInternet, none, NoMachineType, none,
                 pConn_Control);
    FileRegistration(held.UserID, member.registration, BeginTm, pConn_Control);
    opening.Commit();
    return S_OK;
}

HRESULT Cbus_UsersC::Remove(BSTR UserID) {
    const std::u16string_view key = com::View(UserID);
    auto at = std::find_if(users_.begin(), users_.end(),
                           [&](const Entry& entry) { return entry.userID == key; });
    // An unknown number is not an error. Erasing the entry gives up the table's reference, and the
    // object lives on while someone else holds one.
    if (at != users_.end()) users_.erase(at);
    return S_OK;
}

HRESULT Cbus_UsersC::GetByUserID(BSTR UserID, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    const std::u16string_view key = com::View(UserID);
    auto at = std::find_if(users_.begin(), users_.end(),
                           [&](const Entry& entry) { return entry.userID == key; });
    // A number that is not in the table is passed on as a null object; the method has no error
    // code of its own for it.
    return ObjectAsVariant(at != users_.end() ? at->user.get() : nullptr, pVal);
}

HRESULT Cbus_UsersC::GetByMachineID(BSTR MachineID, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    const std::u16string_view wanted = com::View(MachineID);
    auto at = std::find_if(users_.begin(), users_.end(), [&](const Entry& entry) {
        // Accounts that are on no PC have an empty machine number, so an empty argument finds the
        // first of those. If several match, the one with the lowest user number wins.
        return entry.object->Fields().MachineID.view() == wanted;
    });
    return ObjectAsVariant(at != users_.end() ? at->user.get() : nullptr, pVal);
}

// Builds an account from one Control row without filing it, so that FinishInterrupted can use the
// object for a settlement and Rebuild can put it in the table.
HRESULT Cbus_UsersC::MakeFromRow(const Rows& row, _Connection* pConn_Member, UserObject*& object,
                                 com::ComPtr<Ibus_UserC>& user) {
    UserFields fields;
    SHORT word = 0;
    bool priceChanged = false;
    // The reads form a chain in which the first failure skips the rest, and no object has been
    // made by then. The password and the machine number are read with the variant that accepts an
    // empty value.
    HRESULT hr = row.ReadText("UserID", fields.UserID);
    if (SUCCEEDED(hr)) hr = row.ReadText("UserType", fields.UserType);
    if (SUCCEEDED(hr)) hr = row.ReadTextOrEmpty("Pswd", fields.Pswd);
    if (SUCCEEDED(hr)) hr = row.ReadDate("BeginTm", fields.BeginTm);
    if (SUCCEEDED(hr)) hr = row.ReadLong("Timer", fields.Timer);
    if (SUCCEEDED(hr)) hr = row.ReadShort("TimerType", word);
    if (SUCCEEDED(hr)) hr = row.ReadMoney("AdvPaymentCash", fields.AdvPaymentCash);
    // The stored-value prepayment has no place in the common fields; it is carried separately to
    // RestoreMemberFacts.
    CY rsv{0};
    if (SUCCEEDED(hr)) hr = row.ReadMoney("AdvPaymentRsv", rsv);
    if (SUCCEEDED(hr)) hr = row.ReadShort("UseMode", fields.UseMode);
    if (SUCCEEDED(hr)) hr = row.ReadShort("UseModeChangedNum", fields.UseModeChangedNum);
    if (SUCCEEDED(hr)) hr = row.ReadTextOrEmpty("MachineID", fields.MachineID);
    if (SUCCEEDED(hr)) hr = row.ReadBool("PriceChanged", priceChanged);
    if (SUCCEEDED(hr)) hr = row.ReadShort("Registered", fields.Registered);
    if (FAILED(hr)) return hr;
    fields.TimerType = TimerTypeOfWord(word);
    fields.CardType = CardTypeOfWord(word);
    fields.PriceChanged = priceChanged ? 1 : 0;
    const UserKind kind = KindOfUserType(fields.UserType.view());
    // A staff account's registration status is its own and starts afresh.
    if (kind == UserKind::Staffer) fields.Registered = RegisterNone;
    // A member's identity is its registration.
    if (kind == UserKind::Member) fields.Registered = RegisterDone;
    // A package's card type is given again at the counter.
    if (kind == UserKind::LimitTm) fields.CardType = 0;

    object = MakeAccount(kind);
    if (!object) return E_NOTIMPL;
    user = FirstReference(object);
    object->Fill(std::move(fields));
    // Has to follow Fill, because it asks the account for its user number to look up the member's
    // facts.
    RestoreMemberFacts(kind, object, user.get(), rsv, pConn_Member);
    return S_OK;
}

HRESULT Cbus_UsersC::Rebuild(const Rows& row, _Connection* pConn_Member) {
    UserObject* object = nullptr;
    com::ComPtr<Ibus_UserC> user;
    HRESULT hr = MakeFromRow(row, pConn_Member, object, user);
    if (FAILED(hr)) return hr;
    File(object, user);
    return S_OK;
}

namespace {

void Report(const settlement::Record& record, const char* what, HRESULT hr) {
    // The code is printed in hexadecimal and the stream is then set back to decimal, or later
    // numbers on it would come out in hexadecimal too.
    std::cerr << "Sappeta: the interrupted settlement " << record.CheckOutID << " of account "
              << com::Bstr(record.UserID).utf8() << " " << what << " (0x" << std::hex
              << static_cast<unsigned long>(hr) << std::dec << ")\n";
}

}  // namespace

// Finds an opening number that has no mark in the Member database yet. It starts from the negated
// time value and counts down: if the time gives 1000 and both -1000 and -1001 are marked, the
// result is -1002. Reusing a marked number would make an interrupted opening look as if its
// deduction had gone in.
HRESULT Cbus_UsersC::NextOpeningID(DATE now, _Connection* member, LONG& openingID) {
    LONG candidate = -time_arithmetic::GetTime(now);
    for (;;) {
        bool marked = false;
        HRESULT hr = settlement::IsMarked(settlement::kMemberMarks, candidate, member, marked);
        if (FAILED(hr)) return hr;
        if (!marked) break;
        // This is -2147483647, one above the smallest LONG, so the decrement below cannot
        // overflow.
        if (candidate == -0x7FFFFFFF) return E_FAIL;
        --candidate;
    }
    openingID = candidate;
    return S_OK;
}

// Works through the records left in the Control database. Each one is finished, undone or dropped,
// and a failure with one does not keep the others from being tried.
HRESULT Cbus_UsersC::FinishInterrupted(_Connection* pConn_Control, _Connection* pConn_Member) {
    std::vector<settlement::Record> records;
    HRESULT hr = settlement::ReadRecords(pConn_Control, records);
    // After a regular shutdown there are no records, and the accounts need not be read here at
    // all.
    if (FAILED(hr) || records.empty()) return hr;

    // The accounts of the records, from their rows, which a settlement removes only with its
    // record.
    com::ComPtr<Idb_UserPropC> accounts;
    hr = com::CreateByClass(CLSID_db_UserPropC, accounts);
    if (FAILED(hr)) return hr;
    _Recordset* found = nullptr;
    hr = accounts->ListAll(pConn_Control, &found);
    Rows rows(found);
    if (FAILED(hr)) return hr;
    // These accounts serve the settlements below and are not filed in the table. The reference
    // beside each raw pointer keeps it alive until the method ends.
    std::map<std::u16string, std::pair<UserObject*, com::ComPtr<Ibus_UserC>>> byNumber;
    hr = rows.ForEach([&] {
        UserObject* object = nullptr;
        com::ComPtr<Ibus_UserC> user;
        if (SUCCEEDED(MakeFromRow(rows, pConn_Member, object, user)))
            byNumber[std::u16string(object->Fields().UserID.view())] = {object, std::move(user)};
        return S_OK;
    });
    if (FAILED(hr)) return hr;

    // The other two databases, beside the Control database, with the same password.
    com::ComPtr<ado::IConnectionBeside> beside;
    com::ComPtr<_Connection> business, commodity;
    if (SUCCEEDED(com::ComPtr<_Connection>(pConn_Control).As(beside))) {
        // A database that does not open leaves its pointer null. That is tested further down and
        // not here, since openings need just the Control and Member databases and can still be
        // handled.
        beside->OpenBeside(com::Bstr("Business.mdb"), business.Out());
        beside->OpenBeside(com::Bstr("Commodity.mdb"), commodity.Out());
    }
    const settlement::Books books{pConn_Control, business.get(), commodity.get(), pConn_Member};

    HRESULT first = S_OK;
    for (const settlement::Record& record : records) {
        auto at = byNumber.find(std::u16string(record.UserID.view()));
        HRESULT result = S_OK;
        if (at == byNumber.end()) {
            // Nothing left to finish: without the account's rows the record is stale.
            result = settlement::RemoveRecord(record.CheckOutID, pConn_Control);
        } else if (record.Kind == settlement::RecordKind::MemberOpening) {
            // The mark decides which way to go: without it the deduction was not committed, with
            // it the money has left the balance.
            bool marked = false;
            result = settlement::IsMarked(settlement::kMemberMarks, record.CheckOutID, pConn_Member,
                                          marked);
            if (SUCCEEDED(result) && !marked) {
                // The deduction never went in: the opening is undone.
                settlement::Booking undo;
                // The account rows and the record go in one transaction. If it fails, both stay
                // and the next start can try the undo again.
                result = undo.Begin(pConn_Control);
                if (SUCCEEDED(result))
                    result = settlement::RemoveAccountRows(record.UserID, true, pConn_Control);
                if (SUCCEEDED(result))
                    result = settlement::RemoveRecord(record.CheckOutID, pConn_Control);
                if (SUCCEEDED(result)) result = undo.Commit();
            } else if (SUCCEEDED(result)) {
                // The opening was complete except for this last step, so the account rows stay and
                // Init rebuilds the account from them.
                result = settlement::RemoveRecord(record.CheckOutID, pConn_Control);
            }
        } else if (!business || !commodity) {
            result = E_ACCESSDENIED;
        } else {
            // The temporary account finishes its own settlement, so member, staff and package
            // accounts each book by their own rules.
            result = at->second.first->FinishSettlement(record, books);
        }
        // The account then opens as it stands; its next settlement tries again (rule 8).
        if (FAILED(result)) {
            Report(record, "could not be finished", result);
            // The first failure is the one returned; later ones are reported but do not replace
            // it.
            if (SUCCEEDED(first)) first = result;
        }
    }
    return first;
}

HRESULT Cbus_UsersC::Init(_Connection* pConn_Control, _Connection* pConn_Member) {
    // Settlements a kill interrupted are finished first (Settlement.h, rule 8); one that cannot
    // be is told, and its account rebuilt as it stands.
    settlement::UpgradeRecords(pConn_Control);
    // The result is not looked at, so a settlement that stays unfinished does not keep the other
    // accounts from loading.
    FinishInterrupted(pConn_Control, pConn_Member);
    com::ComPtr<Idb_UserPropC> accounts;
    HRESULT hr = com::CreateByClass(CLSID_db_UserPropC, accounts);
    if (FAILED(hr)) return hr;
    _Recordset* found = nullptr;
    // The rows are listed after the interrupted settlements are dealt with, so accounts closed or
    // undone there are not rebuilt.
    hr = accounts->ListAll(pConn_Control, &found);
    Rows rows(found);
    if (FAILED(hr)) return hr;
    // A row that cannot be read, or whose kind cannot be built, is skipped.
    return rows.ForEach([&] {
        Rebuild(rows, pConn_Member);
        return S_OK;
    });
}
