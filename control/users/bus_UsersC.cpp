#include "users/bus_UsersC.h"

#include <algorithm>
#include <new>

#include "Tessaly.h"
#include "price/ItemVariant.h"
#include "users/DataObjects.h"
#include "users/Rows.h"
#include "users/bus_NormalUserC.h"

namespace {

constexpr SHORT kLocalNetwork = 1;
constexpr SHORT kNoMachineType = -1;

// A new account of the kind, with no reference yet; null for a kind this table cannot open.
UserObject* MakeAccount(UserKind kind) {
    switch (kind) {
        case UserKind::Normal:
            return new (std::nothrow) Cbus_NormalUserC();
        case UserKind::Staffer:
        case UserKind::LimitTm:
        case UserKind::Member:
            break;
    }
    return nullptr;
}

com::ComPtr<Ibus_UserC> FirstReference(UserObject* object) {
    return com::ComPtr<Ibus_UserC>(static_cast<Ibus_UserC*>(object));
}

}  // namespace

UserKind KindOfUserType(std::u16string_view userType) {
    if (userType == u"普通用户") return UserKind::Normal;
    if (userType == u"工作人员") return UserKind::Staffer;
    if (userType == u"包时间会员") return UserKind::LimitTm;
    return UserKind::Member;
}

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
    if (Index < 1 || static_cast<std::size_t>(Index) > users_.size()) return E_INVALIDARG;
    return ObjectAsVariant(users_[Index - 1].user.get(), pVal);
}

HRESULT Cbus_UsersC::get_Count(LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(users_.size());
    return S_OK;
}

HRESULT Cbus_UsersC::get_CurSortItem(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = curSortItem_;
    return S_OK;
}

HRESULT Cbus_UsersC::put_CurSortItem(SHORT newVal) {
    curSortItem_ = newVal;
    return S_OK;
}

HRESULT Cbus_UsersC::AddNormalUser(BSTR UserID, BSTR UserType, DATE BeginTm, LONG Timer,
                                   SHORT TimerType, CY AdvPaymentCash, SHORT UseMode,
                                   _Connection* pConn_Control) {
    com::ComPtr<Idb_UserPropC> account;
    com::ComPtr<Idb_UseHistoryC> history;
    HRESULT hr = CreateForCall(CLSID_db_UserPropC, account);
    if (SUCCEEDED(hr)) hr = CreateForCall(CLSID_db_UseHistoryC, history);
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
    fields.TimerType = TimerTypeOfWord(TimerType);
    fields.CardType = CardTypeOfWord(TimerType);
    fields.AdvPaymentCash = AdvPaymentCash;
    fields.UseMode = UseMode;
    fields.MachineID = com::Bstr("");
    object->Fill(std::move(fields));
    File(object, user);

    const com::Bstr none("");
    const UserFields& held = object->Fields();
    account->Remove(held.UserID, pConn_Control);
    account->Add(held.UserID, held.UserType, none, BeginTm, Timer, TimerType, AdvPaymentCash, CY{0},
                 UseMode, none, UseMode == kLocalNetwork ? 0 : 1, pConn_Control);
    history->Add(held.UserID, held.UserType, BeginTm, UseMode, none, kNoMachineType, none,
                 pConn_Control);
    return S_OK;
}

// The member, staff and time-package accounts come with their own kinds.
HRESULT Cbus_UsersC::AddMemberUser(BSTR, BSTR, DATE, LONG, SHORT, CY, CY, SHORT, IDispatch*,
                                   _Connection*, _Connection*) {
    return E_NOTIMPL;
}

HRESULT Cbus_UsersC::AddStafferUser(BSTR, BSTR, DATE, _Connection*) { return E_NOTIMPL; }

HRESULT Cbus_UsersC::AddLimitTmUser(BSTR, BSTR, DATE, DATE, _Connection*, _Connection*) {
    return E_NOTIMPL;
}

HRESULT Cbus_UsersC::Remove(BSTR UserID) {
    const std::u16string_view key = com::View(UserID);
    auto at = std::find_if(users_.begin(), users_.end(),
                           [&](const Entry& entry) { return entry.userID == key; });
    if (at != users_.end()) users_.erase(at);
    return S_OK;
}

HRESULT Cbus_UsersC::GetByUserID(BSTR UserID, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    const std::u16string_view key = com::View(UserID);
    auto at = std::find_if(users_.begin(), users_.end(),
                           [&](const Entry& entry) { return entry.userID == key; });
    return ObjectAsVariant(at != users_.end() ? at->user.get() : nullptr, pVal);
}

HRESULT Cbus_UsersC::GetByMachineID(BSTR MachineID, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    const std::u16string_view wanted = com::View(MachineID);
    auto at = std::find_if(users_.begin(), users_.end(), [&](const Entry& entry) {
        return entry.object->Fields().MachineID.view() == wanted;
    });
    return ObjectAsVariant(at != users_.end() ? at->user.get() : nullptr, pVal);
}

HRESULT Cbus_UsersC::Rebuild(const Rows& row, _Connection*) {
    UserFields fields;
    SHORT word = 0;
    bool priceChanged = false;
    HRESULT hr = row.ReadText("UserID", fields.UserID);
    if (SUCCEEDED(hr)) hr = row.ReadText("UserType", fields.UserType);
    if (SUCCEEDED(hr)) hr = row.ReadTextOrEmpty("Pswd", fields.Pswd);
    if (SUCCEEDED(hr)) hr = row.ReadDate("BeginTm", fields.BeginTm);
    if (SUCCEEDED(hr)) hr = row.ReadLong("Timer", fields.Timer);
    if (SUCCEEDED(hr)) hr = row.ReadShort("TimerType", word);
    if (SUCCEEDED(hr)) hr = row.ReadMoney("AdvPaymentCash", fields.AdvPaymentCash);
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

    UserObject* object = MakeAccount(KindOfUserType(fields.UserType.view()));
    if (!object) return E_NOTIMPL;
    com::ComPtr<Ibus_UserC> user = FirstReference(object);
    object->Fill(std::move(fields));
    File(object, user);
    return S_OK;
}

HRESULT Cbus_UsersC::Init(_Connection* pConn_Control, _Connection* pConn_Member) {
    com::ComPtr<Idb_UserPropC> accounts;
    HRESULT hr = CreateForCall(CLSID_db_UserPropC, accounts);
    if (FAILED(hr)) return hr;
    _Recordset* found = nullptr;
    hr = accounts->ListAll(pConn_Control, &found);
    Rows rows(found);
    if (FAILED(hr)) return hr;
    // A row that cannot be read, or whose kind cannot be built, is skipped.
    return rows.ForEach([&] {
        Rebuild(rows, pConn_Member);
        return S_OK;
    });
}
