// The steps a settlement is made of, shared by every kind of account, and what a kill of the
// server at any instant may leave of a settlement or an opening.
//
// The invariant: after a kill at any instant and a restart (the user table's Init), every
// account is either
//   (a) open: its Control rows whole, nothing of its settlement in any database, no recovery
//       record and no journal record; or
//   (b) settled exactly once: its records in the Business, Commodity and Member databases
//       present once each under one check-out number, its Control rows gone, one PayData.dat
//       record (for the kinds that write one).
// For ToFixedTm: the old account settled once and the package account open, or neither. For an
// opening: all of its rows or none (a member's registration, copied from the member's row, may
// stay). How it is kept:
//
// (1) Everything a settlement books is read before the first record is written: the duty, the
//     registration, the use segments and the goods. A read that fails ends the settlement with
//     nothing written.
// (2) A check-out number is the first calendar second at or after the settlement's moment that
//     neither a user-info record, a mark of the Business database nor a recovery record
//     carries yet, so two settlements in one second keep apart.
// (3) The recovery record (CurTab_Settlement: the number, the kind, the moment, the duty and the
//     desk's sums) is committed in the Control database before the first money record. A
//     settlement killed from then on is finished at the next start, never undone.
// (4) Each database's share of the records is written inside one transaction together with its
//     mark, the check-out number in BusTab_Settled, ComTab_Settled or MemTab_Settled; a share
//     whose mark is present is not written again. A relative change of a member's stored value
//     belongs to the Member share, so it moves once, with the records that show it; so do the
//     points a member's payment sets (held in the recovery record).
// (5) A write refused before any share has committed rolls every share back and removes the
//     record: the account stays open and can be settled again.
// (6) The journal record follows the shares; a settlement being finished appends it only when
//     the journal does not hold the same record yet.
// (7) Last, one Control transaction removes the record with the account's rows (or reopens the
//     account as a fixed-time package).
// (8) Init finishes every record before it rebuilds the accounts, reading the facts again from
//     the record and the Control rows, which are still there; a settlement asked of an account
//     whose record is still there (a commit refused half-way) finishes that one instead.
// (9) An opening within the Control database is one transaction. A member's opening spans two
//     databases: its Control rows commit with a record of the opening (a negative number), then
//     the deduction, its event and the mark in the Member database, then the record goes. Init
//     undoes an opening whose Member mark is missing.
#pragma once

#include <functional>
#include <vector>

#include "Sappeta.h"
#include "com/bstr.h"

struct DutyFacts {
    LONG DutyID = 0;
    DATE DutyDate = 0;
    com::Bstr PubTitle;
};

struct Registration {
    com::Bstr Name, CertificateType, CertificateID, Company, Country, Detail;
};

struct UseSegment {
    DATE BeginTm = 0;
    DATE EndTm = 0;
    SHORT UseMode = 0;
    com::Bstr MachineID;
    SHORT MachineType = 0;
    bool HasMachineType = false;
    com::Bstr IPAddr;
    bool HasIPAddr = false;
};

struct GoodsLine {
    com::Bstr CommodityName;
    CY UnitPrice{0};
    SHORT Quantity = 0;
    bool IsChangeStock = false;
};

struct AccountRows {
    Registration registration;  // six empty texts unless exactly one row is on file
    std::vector<UseSegment> segments;
    std::vector<GoodsLine> goods;

    // The earliest begin among the segments, by whole seconds; 0 with none.
    DATE EarliestBegin() const;
};

namespace settlement {

// The server's four connections, as a settlement is handed them.
struct Books {
    _Connection* control = nullptr;
    _Connection* business = nullptr;
    _Connection* commodity = nullptr;
    _Connection* member = nullptr;
};

// The transactions of one settlement's writes, one per connection; those not committed are
// rolled back when it goes.
class Booking {
public:
    Booking() = default;
    Booking(const Booking&) = delete;
    Booking& operator=(const Booking&) = delete;
    ~Booking();

    // Joins a transaction the caller has open on the connection; any other failure (the
    // database locked by another writer, say) is returned.
    HRESULT Begin(_Connection* connection);
    // In the order begun; the first failure is returned and the rest are rolled back.
    HRESULT Commit();
    // Whether a transaction of this booking has gone in.
    bool AnyCommitted() const { return committed_ > 0; }

private:
    std::vector<_Connection*> owned_;  // borrowed for the call
    std::size_t committed_ = 0;
};

// The shares of one settlement, one per database, each with its mark (rule 4).
class Shares {
public:
    explicit Shares(LONG checkOutID) : checkOutID_(checkOutID) {}

    // Begins the database's transaction and, unless `marks` holds the number already, writes
    // the share by write() and the mark.
    HRESULT Book(_Connection* connection, const char* marks, const std::function<HRESULT()>& write);
    HRESULT Commit() { return booking_.Commit(); }
    bool AnyCommitted() const { return booking_.AnyCommitted(); }

private:
    LONG checkOutID_;
    Booking booking_;
};

// E_POINTER for no duty, E_NOINTERFACE for an object that is no duty.
HRESULT ReadDuty(IDispatch* curDuty, DutyFacts& duty);

HRESULT ReadRegistration(BSTR userID, _Connection* control, Registration& registration);
HRESULT ReadSegments(BSTR userID, _Connection* control, std::vector<UseSegment>& segments);
HRESULT ReadGoods(BSTR userID, _Connection* control, std::vector<GoodsLine>& goods);
// The registration, the segments and the goods.
HRESULT ReadAccountRows(BSTR userID, _Connection* control, AccountRows& rows);
// The open segment ends at `now`, then the three reads.
HRESULT ReadAccount(BSTR userID, DATE now, _Connection* control, AccountRows& rows);

// Rule 2; a number a recovery record of the Control database holds is taken too.
HRESULT NextCheckOutID(DATE now, _Connection* business, _Connection* control, LONG& checkOutID);

// Income type 1: consumption income of a normal user. Skipped when both sums are 0.
HRESULT BookCashIncome(const DutyFacts& duty, DATE now, SHORT incomeType, BSTR userID,
                       BSTR userType, CY resultMoney, CY factMoney, _Connection* business);
HRESULT BookSegments(LONG checkOutID, const std::vector<UseSegment>& segments,
                     _Connection* business);
// Payment mode 3: settled at check-out.
HRESULT BookGoods(LONG checkOutID, const DutyFacts& duty, DATE now,
                  const std::vector<GoodsLine>& goods, _Connection* commodity);

// Goods that left the stock unpaid (a bad debt): the stock of each stock-kept line goes down by
// its quantity. Every line is tried; the first failure is returned.
HRESULT LowerStock(const std::vector<GoodsLine>& goods, _Connection* commodity);

// The booked goods and segments leave the Control database, in one transaction; with the
// account's own row too when `withUserProp`. Every removal is tried; the first failure is
// returned.
HRESULT RemoveAccountRows(BSTR userID, bool withUserProp, _Connection* control);

}  // namespace settlement
