/*
 * Tells the Jet type of a column from the type text its table was declared with, which SQLite
 * keeps as written. ColumnType asks the tables in the order given, and TableColumns reads each
 * existing table from the database once and then answers from tables_. Names are compared in upper
 * case throughout, so a lookup ignores ASCII case.
 */
#include "schema_types.h"

#include <sqlite3.h>

#include <cctype>

namespace ado {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    // toupper is undefined for negative values, which a plain char holds for UTF-8 bytes.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

FieldType FieldTypeFromDeclared(std::string_view declared) {
    std::string name = UpperAscii(declared);
    // "TEXT(12)" becomes "TEXT"; the loop below then trims what "TEXT (12)" would leave.
    if (auto paren = name.find('('); paren != std::string::npos) name.erase(paren);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    struct Entry {
        const char* name;
        FieldType type;
    };
    static constexpr Entry kNames[] = {
        {"TEXT", FieldType::VarWChar},     {"MEMO", FieldType::LongVarWChar},
        {"BYTE", FieldType::TinyInt},      {"SMALLINT", FieldType::SmallInt},
        {"INTEGER", FieldType::Integer},   {"COUNTER", FieldType::Integer},
        {"CURRENCY", FieldType::Currency}, {"DATETIME", FieldType::Date},
        {"BIT", FieldType::Boolean},       {"DOUBLE", FieldType::Double},
        {"REAL", FieldType::Single},
    };
    for (const Entry& entry : kNames)
        if (name == entry.name) return entry.type;
    return FieldType::Empty;
}

FieldType SchemaTypes::ColumnType(const std::vector<std::string>& tables, std::string_view column) {
    std::string key = UpperAscii(column);
    for (const std::string& table : tables) {
        const Columns& columns = TableColumns(table);
        if (auto it = columns.find(key); it != columns.end()) return it->second;
    }
    return FieldType::Empty;
}

const SchemaTypes::Columns& SchemaTypes::TableColumns(const std::string& table) {
    // Static, because the function returns a reference and a missing table has no entry of its own
    // to refer to.
    static const Columns kNone;
    std::string key = UpperAscii(table);
    if (auto it = tables_.find(key); it != tables_.end()) return it->second;

    Columns columns;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?)", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            auto type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            // SQLite's text pointers last only until the next step, so both are converted here.
            if (name) columns[UpperAscii(name)] = FieldTypeFromDeclared(type ? type : "");
        }
    }
    // Finalizing a null statement does nothing, so a failed prepare may pass here too.
    sqlite3_finalize(stmt);
    // A table that does not exist is not remembered, so one made later is still found.
    if (columns.empty()) return kNone;
    // Map entries do not move on later insertions, so the returned reference stays good.
    return tables_.emplace(key, std::move(columns)).first->second;
}

}  // namespace ado
