/*
 * Reads an account's facts from the Control database, finds a free check-out number and writes the
 * income, segment and goods records. Reads go through QueryByUserID into plain structs, which the
 * booking functions then take along with a connection. Those functions open no transaction, so a
 * failure part-way may leave rows that only a rollback by the caller removes. Shares::Book
 * supplies that transaction for a write handed to it, and RemoveAccountRows runs a Booking of its
 * own.
 */
#include "users/Settlement.h"

#include "Feldspin.h"
#include "Tessaly.h"
#include "Yarrick.h"
#include "com/activation.h"
#include "users/Rows.h"
#include "users/SettlementRecord.h"
#include "utilities/CurrencyArithmetic.h"
#include "utilities/TimeArithmetic.h"

namespace {

// The account's rows of one Control-database table, from its database object made for the call.
template <class Interface>
HRESULT QueryByUserID(REFCLSID clsid,
                      HRESULT (STDMETHODCALLTYPE Interface::*query)(BSTR, _Connection*,
                                                                    _Recordset**),
                      BSTR userID, _Connection* control, _Recordset** found) {
    com::ComPtr<Interface> object;
    HRESULT hr = com::CreateByClass(clsid, object);
    if (FAILED(hr)) return hr;
    // The database object goes at return, but the recordset is the caller's to release.
    return (object.get()->*query)(userID, control, found);
}

// Every row of the account in one table, read into items by readOne(rows, item).
template <class Interface, class Item, class ReadOne>
HRESULT ReadAll(REFCLSID clsid,
                HRESULT (STDMETHODCALLTYPE Interface::*query)(BSTR, _Connection*, _Recordset**),
                BSTR userID, _Connection* control, std::vector<Item>& items, ReadOne readOne) {
    items.clear();
    _Recordset* found = nullptr;
    HRESULT hr = QueryByUserID(clsid, query, userID, control, &found);
    // Ownership passes to Rows before the test of hr, so each return releases the recordset.
    Rows rows(found);
    if (FAILED(hr)) return hr;
    return rows.ForEach([&] {
        Item item;
        HRESULT read = readOne(rows, item);
        // An item that fails is dropped and ends the walk, but those before it stay in the vector;
        // a caller must not use the items after a failure.
        if (SUCCEEDED(read)) items.push_back(std::move(item));
        return read;
    });
}

}  // namespace

DATE AccountRows::EarliestBegin() const {
    if (segments.empty()) return 0;
    DATE earliest = segments.front().BeginTm;
    for (const UseSegment& segment : segments) {
        // Begins are compared by GetTime, so of two within the same second the one earlier in the
        // list is kept.
        if (time_arithmetic::GetTime(segment.BeginTm) < time_arithmetic::GetTime(earliest))
            earliest = segment.BeginTm;
    }
    return earliest;
}

namespace settlement {

// Commit empties owned_, so this rolls back only what was begun and never brought to Commit, as on
// an early return.
Booking::~Booking() {
    for (_Connection* connection : owned_) connection->RollbackTrans();
}

HRESULT Booking::Begin(_Connection* connection) {
    if (!connection) return E_POINTER;
    LONG level = 0;
    HRESULT hr = connection->BeginTrans(&level);
    if (SUCCEEDED(hr)) {
        owned_.push_back(connection);
        return S_OK;
    }
    // A transaction already open belongs to the caller. It is not put in owned_, so neither Commit
    // nor the destructor touches it, and AnyCommitted does not count it.
    return hr == XACT_E_XTIONEXISTS ? S_OK : hr;
}

// With three connections and the second commit failing, the first stays committed and committed_
// is 1, the third is rolled back, and the second's failure is returned. AnyCommitted then tells
// the caller that the settlement is partly in and can no longer be undone by a rollback.
HRESULT Booking::Commit() {
    HRESULT first = S_OK;
    for (_Connection* connection : owned_) {
        const bool committing = SUCCEEDED(first);
        HRESULT hr = committing ? connection->CommitTrans() : connection->RollbackTrans();
        if (committing && SUCCEEDED(hr)) ++committed_;
        if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    }
    owned_.clear();
    return first;
}

// The mark is looked up and written inside the transaction that carries the share, so the two go
// in or out together. After a failure the transaction is still open and may hold part of the
// share: the caller must let the object go, not call Commit.
HRESULT Shares::Book(_Connection* connection, const char* marks,
                     const std::function<HRESULT()>& write) {
    HRESULT hr = booking_.Begin(connection);
    bool marked = false;
    if (SUCCEEDED(hr)) hr = IsMarked(marks, checkOutID_, connection, marked);
    // For a share already marked the transaction stays open with nothing written by this call, and
    // Commit ends it with the others.
    if (FAILED(hr) || marked) return hr;
    hr = write();
    if (SUCCEEDED(hr)) hr = Mark(marks, checkOutID_, connection);
    return hr;
}

HRESULT ReadDuty(IDispatch* curDuty, DutyFacts& duty) {
    if (!curDuty) return E_POINTER;
    com::ComPtr<Ibus_CurDutyC> current;
    HRESULT hr = com::ComPtr<IDispatch>(curDuty).As(current);
    if (FAILED(hr)) return hr;
    hr = current->get_DutyID(&duty.DutyID);
    if (SUCCEEDED(hr)) hr = current->get_DutyDate(&duty.DutyDate);
    if (SUCCEEDED(hr)) hr = current->get_PubTitle(duty.PubTitle.Out());
    return hr;
}

// Reads into a local first and hands it over only once the whole walk has succeeded with a count
// of 1.
HRESULT ReadRegistration(BSTR userID, _Connection* control, Registration& registration) {
    _Recordset* found = nullptr;
    HRESULT hr = QueryByUserID(CLSID_db_RegisterInfoC, &Idb_RegisterInfoC::GetByUserID, userID,
                               control, &found);
    Rows rows(found);
    if (FAILED(hr)) return hr;
    // Cleared before the walk, so a failed read or a count other than 1 leaves no texts from an
    // earlier use of the struct.
    registration = Registration{"", "", "", "", "", ""};
    Registration first;
    int count = 0;
    hr = rows.ForEach([&] {
        // Further rows are counted but not read. Two rows give a count of 2, and the registration
        // stays six empty texts instead of taking either row.
        if (++count > 1) return S_OK;
        HRESULT read = rows.ReadTextOrEmpty("Name", first.Name);
        if (SUCCEEDED(read)) read = rows.ReadTextOrEmpty("CertificateType", first.CertificateType);
        if (SUCCEEDED(read)) read = rows.ReadTextOrEmpty("CertificateID", first.CertificateID);
        if (SUCCEEDED(read)) read = rows.ReadTextOrEmpty("Company", first.Company);
        if (SUCCEEDED(read)) read = rows.ReadTextOrEmpty("Country", first.Country);
        if (SUCCEEDED(read)) read = rows.ReadTextOrEmpty("Detail", first.Detail);
        return read;
    });
    if (FAILED(hr)) return hr;
    if (count == 1) registration = first;
    return S_OK;
}

HRESULT ReadSegments(BSTR userID, _Connection* control, std::vector<UseSegment>& segments) {
    return ReadAll(CLSID_db_UseHistoryC, &Idb_UseHistoryC::ListByUserID, userID, control, segments,
                   [](const Rows& rows, UseSegment& segment) {
                       bool noType = false, noAddress = false;
                       HRESULT read = rows.ReadDate("BeginTm", segment.BeginTm);
                       if (SUCCEEDED(read)) read = rows.ReadDate("EndTm", segment.EndTm);
                       if (SUCCEEDED(read)) read = rows.ReadShort("UseMode", segment.UseMode);
                       if (SUCCEEDED(read))
                           read = rows.ReadTextOrEmpty("MachineID", segment.MachineID);
                       if (SUCCEEDED(read)) read = rows.IsNull("MachineType", noType);
                       // A NULL type would fail the conversion and end the whole read, so it is
                       // skipped: MachineType stays 0 and HasMachineType tells this from a stored
                       // 0.
                       if (SUCCEEDED(read) && !noType)
                           read = rows.ReadShort("MachineType", segment.MachineType);
                       if (SUCCEEDED(read)) read = rows.IsNull("IPAddr", noAddress);
                       if (SUCCEEDED(read)) read = rows.ReadTextOrEmpty("IPAddr", segment.IPAddr);
                       segment.HasMachineType = !noType;
                       segment.HasIPAddr = !noAddress;
                       return read;
                   });
}

// A NULL in any of these four columns fails the read, the name included, because it goes through
// ReadText and not ReadTextOrEmpty.
HRESULT ReadGoods(BSTR userID, _Connection* control, std::vector<GoodsLine>& goods) {
    return ReadAll(CLSID_db_ServiceConsumeC, &Idb_ServiceConsumeC::ListByUserID, userID, control,
                   goods, [](const Rows& rows, GoodsLine& line) {
                       HRESULT read = rows.ReadText("CommodityName", line.CommodityName);
                       if (SUCCEEDED(read)) read = rows.ReadMoney("UnitPrice", line.UnitPrice);
                       if (SUCCEEDED(read)) read = rows.ReadShort("Quantity", line.Quantity);
                       if (SUCCEEDED(read))
                           read = rows.ReadBool("IsChangeStock", line.IsChangeStock);
                       return read;
                   });
}

// Unlike ReadAccountRows this writes before it reads, so the segments come back with the end just
// stored. If that write fails, nothing is read.
HRESULT ReadAccount(BSTR userID, DATE now, _Connection* control, AccountRows& rows) {
    com::ComPtr<Idb_UseHistoryC> history;
    HRESULT hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    if (FAILED(hr)) return hr;
    // The open segment must carry its end before it is booked.
    hr = history->UpdateEndTm(userID, now, control);
    if (FAILED(hr)) return hr;
    return ReadAccountRows(userID, control, rows);
}

HRESULT ReadAccountRows(BSTR userID, _Connection* control, AccountRows& rows) {
    HRESULT hr = ReadRegistration(userID, control, rows.registration);
    if (SUCCEEDED(hr)) hr = ReadSegments(userID, control, rows.segments);
    if (SUCCEEDED(hr)) hr = ReadGoods(userID, control, rows.goods);
    return hr;
}

// Counts up from the second of `now` until three lookups all find the number free. If 1000 has a
// user record, 1001 a mark and 1002 a recovery record, the result is 1003. checkOutID is set only
// on success.
HRESULT NextCheckOutID(DATE now, _Connection* business, _Connection* control, LONG& checkOutID) {
    com::ComPtr<Ibus_UserInfoB> users;
    HRESULT hr = com::CreateByClass(CLSID_bus_UserInfoB, users);
    if (FAILED(hr)) return hr;
    LONG candidate = time_arithmetic::GetTime(now);
    for (;;) {
        SHORT taken = 0;
        hr = users->CheckIDExist(candidate, business, &taken);
        bool marked = false;
        // Each lookup runs only if those before it found the number free; a failed lookup ends the
        // search, as it cannot prove the number unused.
        if (SUCCEEDED(hr) && taken == 0) hr = IsMarked(kBusinessMarks, candidate, business, marked);
        bool held = false;
        if (SUCCEEDED(hr) && taken == 0 && !marked) hr = IsRecorded(candidate, control, held);
        if (FAILED(hr)) return hr;
        if (taken == 0 && !marked && !held) break;
        // This is the largest LONG; going one further would overflow a signed value.
        if (candidate == 0x7FFFFFFF) return E_FAIL;
        ++candidate;
    }
    checkOutID = candidate;
    return S_OK;
}

HRESULT BookCashIncome(const DutyFacts& duty, DATE now, SHORT incomeType, BSTR userID,
                       BSTR userType, CY resultMoney, CY factMoney, _Connection* business) {
    const CY zero{0};
    // Both sums must be 0 to skip: 0 due with 5.00 paid is still booked.
    if (currency::Compare(resultMoney, zero) == 0 && currency::Compare(factMoney, zero) == 0)
        return S_OK;
    com::ComPtr<Ibus_CashIncomeB> income;
    HRESULT hr = com::CreateByClass(CLSID_bus_CashIncomeB, income);
    if (FAILED(hr)) return hr;
    return income->Add(duty.PubTitle, now, duty.DutyDate, duty.DutyID, incomeType, userID, userType,
                       resultMoney, factMoney, business);
}

HRESULT BookSegments(LONG checkOutID, const std::vector<UseSegment>& segments,
                     _Connection* business) {
    if (segments.empty()) return S_OK;
    com::ComPtr<Ibus_UseHistoryB> history;
    HRESULT hr = com::CreateByClass(CLSID_bus_UseHistoryB, history);
    if (FAILED(hr)) return hr;
    // The first failure ends the loop with the earlier segments already added, so the connection's
    // transaction has to be rolled back.
    for (const UseSegment& segment : segments) {
        hr = history->Add(checkOutID, segment.BeginTm, segment.EndTm, segment.UseMode,
                          segment.MachineID, segment.MachineType, segment.IPAddr, business);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT BookGoods(LONG checkOutID, const DutyFacts& duty, DATE now,
                  const std::vector<GoodsLine>& goods, _Connection* commodity) {
    if (goods.empty()) return S_OK;
    com::ComPtr<Ibus_SellO> sales;
    HRESULT hr = com::CreateByClass(CLSID_bus_SellO, sales);
    if (FAILED(hr)) return hr;
    const com::Bstr noRemark("");
    for (const GoodsLine& line : goods) {
        hr = sales->Add(checkOutID, duty.PubTitle, duty.DutyID, duty.DutyDate, now,
                        line.CommodityName, line.UnitPrice, line.Quantity, PaymentAtCheckOut,
                        noRemark, line.IsChangeStock ? VARIANT_TRUE : VARIANT_FALSE, commodity);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// Each call takes the quantities off again, so a repeat for the same goods lowers the stock twice.
HRESULT LowerStock(const std::vector<GoodsLine>& goods, _Connection* commodity) {
    com::ComPtr<Ibus_StorageO> storage;
    HRESULT first = S_OK;
    for (const GoodsLine& line : goods) {
        if (!line.IsChangeStock) continue;
        // Created at the first stock-kept line, so a list without any needs no storage object and
        // returns S_OK.
        if (!storage) {
            HRESULT hr = com::CreateByClass(CLSID_bus_StorageO, storage);
            if (FAILED(hr)) return hr;
        }
        // The quantity goes in as a change, not a new level: 3 sold is passed as -3.
        HRESULT hr = storage->ModifyQuantityByCommodityName(line.CommodityName,
                                                            -LONG{line.Quantity}, commodity);
        if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    }
    return first;
}

// If Begin joined a transaction of the caller's, removal owns nothing, and both the commit and the
// rollback are left to that caller.
HRESULT RemoveAccountRows(BSTR userID, bool withUserProp, _Connection* control) {
    Booking removal;
    HRESULT first = removal.Begin(control);
    if (FAILED(first)) return first;
    // Keeps the first failure, so a later removal that succeeds or fails otherwise cannot hide it.
    auto note = [&first](HRESULT hr) {
        if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    };
    com::ComPtr<Idb_ServiceConsumeC> goods;
    HRESULT hr = com::CreateByClass(CLSID_db_ServiceConsumeC, goods);
    // An object that cannot be created counts as a failed removal and so keeps the whole set from
    // being committed.
    note(SUCCEEDED(hr) ? goods->RemoveByUserID(userID, control) : hr);
    com::ComPtr<Idb_UseHistoryC> history;
    hr = com::CreateByClass(CLSID_db_UseHistoryC, history);
    note(SUCCEEDED(hr) ? history->RemoveByUserID(userID, control) : hr);
    if (withUserProp) {
        com::ComPtr<Idb_UserPropC> account;
        hr = com::CreateByClass(CLSID_db_UserPropC, account);
        note(SUCCEEDED(hr) ? account->Remove(userID, control) : hr);
    }
    if (FAILED(first)) return first;  // rolled back: the account stays whole
    return removal.Commit();
}

}  // namespace settlement
