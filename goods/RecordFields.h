// The columns of a recordset by name, looked up once, read from its current record as the
// lists show them. A NULL where the column may not hold one, a missing column or a value that
// does not convert raises com::ComError, as any failed library call does.
#pragma once

#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "com/types.h"

class RecordFields {
public:
    RecordFields(const _RecordsetPtr& rows, const std::vector<const char*>& names);

    std::string Text(std::size_t column) const;
    // NULL gives the empty text.
    std::string TextOrEmpty(std::size_t column) const;
    LONG Long(std::size_t column) const;
    SHORT Short(std::size_t column) const;
    CY Money(std::size_t column) const;
    DATE Date(std::size_t column) const;
    bool Bool(std::size_t column) const;

private:
    com::Variant Value(std::size_t column, VARTYPE type, bool nullable) const;

    std::vector<FieldPtr> fields_;
};

// "%d", "%Y/%m/%d %H:%M" and "￥%s" of the holder's money formatter.
std::string NumberText(long number);
std::string MomentText(DATE date);
std::string AmountText(CY amount);
// The product of a price and a quantity; raises com::ComError past the currency's range.
CY PriceTimes(CY price, SHORT quantity);
