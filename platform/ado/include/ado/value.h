// Values as the engine layer hands them over: Jet's field types over SQLite's storage classes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "ADODB.h"

namespace ado {

// The Jet type of a value or a result column. The codes are ADO's DataTypeEnum (ADODB.h), which
// is also what a Field reports as its Type.
enum class FieldType : int {
    Empty = adEmpty,
    SmallInt = adSmallInt,  // Jet Integer, 16-bit
    Integer = adInteger,    // Jet Long and counters, 32-bit
    Single = adSingle,
    Double = adDouble,
    Currency = adCurrency,          // 64-bit count of 1/10,000
    Date = adDate,                  // OLE date, days since 30 December 1899
    Boolean = adBoolean,            // Yes/No, true is -1
    TinyInt = adUnsignedTinyInt,    // Jet Byte, unsigned
    VarWChar = adVarWChar,          // Jet Text(n)
    LongVarWChar = adLongVarWChar,  // Jet Memo
};

// One stored value: NULL, an integer (money in 1/10,000, Yes/No as 0/-1), a real (dates,
// doubles) or UTF-8 text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// A bound statement parameter: ADO's type code, declared size, name (a label only) and the
// value already converted to that type.
struct Parameter {
    std::string name;
    int type = 0;  // a DataTypeEnum: adBSTR, adDate, adCurrency, adInteger, adSmallInt, adBoolean
    long size = 0;
    Value value;
};

}  // namespace ado
