// A database schema as the schema files write it: tables of columns with Jet's type names, and
// the indexes and triggers that go with them.
//
// The files stay readable; the rules that make SQLite behave like Jet are added once, when a
// table's statement is made for a database file (TableStatement):
//   (1) TEXT(n) refuses a text longer than n characters, and compares case-insensitively;
//   (2) SMALLINT, INTEGER and BYTE hold whole numbers of 16, 32 and 8 bits (BYTE unsigned);
//   (3) BIT holds 0 or -1 (Yes/No);
//   (4) CURRENCY holds the whole count of 1/10,000, so money stays exact;
//   (5) DATETIME, DOUBLE and REAL hold numbers (a DATETIME the OLE date);
//   (6) COUNTER is the AutoNumber key, INTEGER PRIMARY KEY AUTOINCREMENT.
// NULL passes every rule, as in Jet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace database {

enum class JetType {
    Text,
    Byte,
    SmallInt,
    Integer,
    Counter,
    Currency,
    DateTime,
    Bit,
    Double,
    Real
};

struct Column {
    std::string name;
    JetType type;
    std::string declaredType;                 // as the schema writes it, e.g. "TEXT(12)"
    int width = 0;                            // characters, for TEXT(n) only
    std::optional<std::string> defaultValue;  // the expression, e.g. "1"
    bool notNull = false;
};

struct Table {
    std::string name;
    std::vector<Column> columns;
};

struct Schema {
    std::vector<Table> tables;            // in the order the schema creates them
    std::vector<std::string> statements;  // indexes and triggers, in order, run after the tables
};

// The schema of a kind, from the schema files built into the library.
Schema SchemaOf(DatabaseKind kind);

// A schema from a script of schema statements (the directives below resolved against the
// built-in files). Throws CreateError for a type outside Jet's names, a column constraint that
// the rules above would lose, or a faulty statement.
//   -- @include NAME.sql              the whole of another schema file
//   -- @tables NAME.sql: T1 T2 ...    those tables of another file, with their indexes
Schema ParseSchema(std::string_view script);

// The CREATE TABLE statement that a database file gets for the table, with rules (1) to (6).
std::string TableStatement(const Table& table);

}  // namespace database
