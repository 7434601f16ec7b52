// The use segments of one account, read from the Control database table CurTab_UseHistory on
// the caller's connection, in the order the database returns them.
#pragma once

#include <string>

#include "Sappeta.h"
#include "com/ptr.h"

class UseHistoryRows {
public:
    struct Match {
        SHORT UseMode = 0;
        std::string UserType;  // UTF-8
        SHORT MachineType = 0;
    };
    struct Period {
        DATE BeginTm = 0;
        DATE EndTm = 0;
    };

    // Lists the rows of the user number; the failure code of the statement otherwise.
    HRESULT List(BSTR userID, _Connection* connection);

    // False at the end of the rows, and when the position cannot be read.
    bool HasRow() const;
    HRESULT MoveNext();

    // The columns that choose the row's scheme, and the period it is charged for; a column that
    // cannot be read or converted (a NULL, say) gives the conversion's failure code.
    HRESULT ReadMatch(Match& match) const;
    HRESULT ReadPeriod(Period& period) const;

private:
    HRESULT ReadColumn(const char* name, VARTYPE type, VARIANT& value) const;

    com::ComPtr<_Recordset> rows_;
};
