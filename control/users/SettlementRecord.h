// The recovery record of a settlement in the Control database (CurTab_Settlement) and the marks
// of its shares in the other databases (BusTab_Settled, ComTab_Settled, MemTab_Settled). The
// rules they keep are those of Settlement.h.
#pragma once

#include <vector>

#include "Sappeta.h"
#include "com/bstr.h"
#include "users/Settlement.h"

namespace settlement {

enum class RecordKind : SHORT { Payment = 1, ToFixedTm = 2, BadDebts = 3, MemberOpening = 4 };

// What the desk gave the settlement, kept so that a restart books the same sums.
struct Sums {
    CY CashIncome{0}, RsvIncome{0}, RsvRemain{0}, ComputerConsume{0}, ServiceConsume{0},
        ChangeOfRsv{0}, PaymentByCash{0}, FactPaymentByCash{0}, CashCharge{0}, RsvCharge{0};
    LONG Timer = 0;
    DATE EndTm = 0;
    com::Bstr Reason{""};
    // A member's points after the settlement, booked with its Member share; kNoMemberDot when
    // the settlement leaves them as they are.
    LONG MemberDot = kNoMemberDot;
    static constexpr LONG kNoMemberDot = -1;
};

struct Record {
    LONG CheckOutID = 0;  // an opening's is negative
    com::Bstr UserID;
    RecordKind Kind = RecordKind::Payment;
    DATE SettleTm = 0;  // the settlement's moment, its "now"
    DutyFacts Duty;
    Sums Money;
};

// The tables of the marks, one per database a settlement books.
inline constexpr const char* kBusinessMarks = "BusTab_Settled";
inline constexpr const char* kCommodityMarks = "ComTab_Settled";
inline constexpr const char* kMemberMarks = "MemTab_Settled";

// One lone statement: committed when it returns (unless the caller's transaction is open).
HRESULT WriteRecord(const Record& record, _Connection* control);
// A Control database made before the records held a member's points gets the column.
HRESULT UpgradeRecords(_Connection* control);
HRESULT RemoveRecord(LONG checkOutID, _Connection* control);
HRESULT FindRecord(BSTR userID, _Connection* control, Record& record, bool& found);
HRESULT ReadRecords(_Connection* control, std::vector<Record>& records);
// Whether a record holds the number.
HRESULT IsRecorded(LONG checkOutID, _Connection* control, bool& held);

HRESULT IsMarked(const char* table, LONG checkOutID, _Connection* connection, bool& marked);
HRESULT Mark(const char* table, LONG checkOutID, _Connection* connection);

}  // namespace settlement
