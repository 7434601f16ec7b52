// The amounts that settlements took from members' stored value (BusTab_RsvIncome), booked
// against the duty in which they happened.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

namespace dbframe {
class QueryCommand;
}

class Cdb_RsvIncomeB final : public com::DualObject<Cdb_RsvIncomeB, Idb_RsvIncomeB> {
public:
    OVERRIDES_Idb_RsvIncomeB

        private : static void
                  Filter(dbframe::QueryCommand& query, BSTR PubTitle, DATE BeginTm, DATE EndTm,
                         DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID, BSTR UserType);
};
