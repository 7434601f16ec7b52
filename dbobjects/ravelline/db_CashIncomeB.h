// The money that crosses the desk in a duty (BusTab_CashIncome), typed by income type, and its
// totals for the hand-over and the reports.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

namespace dbframe {
class QueryCommand;
}

class Cdb_CashIncomeB final : public com::DualObject<Cdb_CashIncomeB, Idb_CashIncomeB> {
public:
    OVERRIDES_Idb_CashIncomeB

        private :
        // The filters that the list and its total share.
        static void
        Filter(dbframe::QueryCommand& query, BSTR PubTitle, DATE BeginTm, DATE EndTm,
               DATE BeginDutyDate, DATE EndDutyDate, SHORT IncomeType, BSTR UserID, BSTR UserType,
               SHORT MoneyBalance);
};
