// The steps a settlement is made of, shared by every kind of account.
//
// (1) Everything a settlement books is read before the first record is written: the duty, the
//     registration, the use segments and the goods. A read that fails ends the settlement with
//     nothing written.
// (2) A check-out number is the first calendar second at or after the settlement's moment that
//     no user-info record carries yet, so two settlements in one second keep apart.
// (3) The records go out money first, inside one transaction per database that the settlement
//     opens itself (a caller's own transaction is joined instead); the first write that fails
//     rolls them back and ends the settlement before any Control-database row is deleted, so
//     the account can be settled again.
#pragma once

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

private:
    std::vector<_Connection*> owned_;  // borrowed for the call
};

// E_POINTER for no duty, E_NOINTERFACE for an object that is no duty.
HRESULT ReadDuty(IDispatch* curDuty, DutyFacts& duty);

HRESULT ReadRegistration(BSTR userID, _Connection* control, Registration& registration);
HRESULT ReadSegments(BSTR userID, _Connection* control, std::vector<UseSegment>& segments);
HRESULT ReadGoods(BSTR userID, _Connection* control, std::vector<GoodsLine>& goods);
// The open segment ends at `now`, then the three reads.
HRESULT ReadAccount(BSTR userID, DATE now, _Connection* control, AccountRows& rows);

HRESULT NextCheckOutID(DATE now, _Connection* business, LONG& checkOutID);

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
