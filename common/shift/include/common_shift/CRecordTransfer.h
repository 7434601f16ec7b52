// The record-transfer writers: each copies the rows of one shift-data table from a record set,
// from its current row to its end, into the table of the same name of another connection, one
// parameterised INSERT per row (its command made once per copy) and no transaction.
//
// Result 1: every row went in (also for a set already at its end); 0: an insert step failed,
// the rows before it stay, the set stands on the failing row. A missing set or field, a value
// that cannot be read or converted (a NULL where the column takes none) and a failed move are
// not caught: they reach the caller as com::ComError, which must take them for the failure of
// the whole copy.
#pragma once

#include "ADODB.h"
#include "common_shift/ShiftDataFile.h"

class CRecordTransfer {
public:
    CRecordTransfer() = default;
    virtual ~CRecordTransfer() = default;

    SHORT TransferDuty(_Recordset* source, _Connection* target);
    SHORT TransferUser(_Recordset* source, _Connection* target);
    SHORT TransferUseHistory(_Recordset* source, _Connection* target);
    SHORT TransferBadDebts(_Recordset* source, _Connection* target);
    SHORT TransferCashIncome(_Recordset* source, _Connection* target);
    SHORT TransferEvent(_Recordset* source, _Connection* target);
    SHORT TransferRsvIncome(_Recordset* source, _Connection* target);
    SHORT TransferStafferUse(_Recordset* source, _Connection* target);
    SHORT TransferSell(_Recordset* source, _Connection* target);
    SHORT TransferRsvConsume(_Recordset* source, _Connection* target);
    SHORT TransferRsvSale(_Recordset* source, _Connection* target);

    // The writer of a table by its place in the fill order.
    SHORT Transfer(shift::TableIndex table, _Recordset* source, _Connection* target);
};
