// Values as the engine layer hands them over: Jet's field types over SQLite's storage classes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace ado {

// The Jet type of a value or a result column. The codes are ADO's DataTypeEnum, which is
// also what a Field reports as its Type.
enum class FieldType : int {
    Empty = 0,
    SmallInt = 2,  // Jet Integer, 16-bit
    Integer = 3,   // Jet Long and counters, 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,        // 64-bit count of 1/10,000
    Date = 7,            // OLE date, days since 30 December 1899
    Boolean = 11,        // Yes/No, true is -1
    TinyInt = 17,        // Jet Byte, unsigned
    VarWChar = 202,      // Jet Text(n)
    LongVarWChar = 203,  // Jet Memo
};

// One stored value: NULL, an integer (money in 1/10,000, Yes/No as 0/-1), a real (dates,
// doubles) or UTF-8 text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// A bound statement parameter: ADO's type code, declared size, name (a label only) and the
// value already converted to that type.
struct Parameter {
    std::string name;
    int type = 0;  // adBSTR 8, adDate 7, adCurrency 6, adInteger 3, adSmallInt 2, adBoolean 11
    long size = 0;
    Value value;
};

// ADO parameter type codes this layer binds.
inline constexpr int adSmallInt = 2;
inline constexpr int adInteger = 3;
inline constexpr int adCurrency = 6;
inline constexpr int adDate = 7;
inline constexpr int adBSTR = 8;
inline constexpr int adBoolean = 11;

}  // namespace ado
