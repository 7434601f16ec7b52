// The Jet types of the columns of a database, read from the declared types of its tables.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ado/value.h"

struct sqlite3;

namespace ado {

// "TEXT(12)" -> VarWChar, "CURRENCY" -> Currency, ...; Empty for a name Jet does not have.
FieldType FieldTypeFromDeclared(std::string_view declared);

class SchemaTypes {
public:
    explicit SchemaTypes(sqlite3* db) : db_(db) {}

    // The type of the column in the first of the tables that has it; Empty when none has.
    FieldType ColumnType(const std::vector<std::string>& tables, std::string_view column);

private:
    using Columns = std::map<std::string, FieldType>;  // by upper-case name
    const Columns& TableColumns(const std::string& table);

    sqlite3* db_;
    std::map<std::string, Columns> tables_;  // by upper-case name; only tables that exist
};

std::string UpperAscii(std::string_view text);

}  // namespace ado
