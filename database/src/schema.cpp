/*
 * Reads schema text by letting SQLite parse it. ParseSchema expands the directives through
 * ResolveScript, runs the result in an in-memory database and reads the catalogue back, so no SQL
 * grammar is needed here. TableOf and ColumnOf then check each table against the Jet types and
 * refuse what the model cannot hold. TableStatement goes the other way and writes a checked table
 * as SQL, with the constraints from Rules. A refused schema ends in CreateError.
 */
#include "database/schema.h"

#include <sqlite3.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>

#include "embedded_schemas.h"
#include "sqlite_connection.h"

namespace database {
namespace {

// Includes deeper than this are a loop.
constexpr int kMaxIncludeDepth = 8;

// Constraints the schema files leave to TableStatement; a file that writes one would lose it.
const std::set<std::string> kRefusedWords = {
    "AS",        "AUTOINCREMENT", "CHECK",      "COLLATE", "CONSTRAINT", "FOREIGN",
    "GENERATED", "PRIMARY",       "REFERENCES", "STRICT",  "UNIQUE",     "WITHOUT",
};

std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An embedded quote is doubled, as SQL requires: a"b becomes "a""b".
std::string Quote(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string_view SchemaFile(const std::string& fileName) {
    auto text = EmbeddedSchemaFile(fileName);
    if (!text) throw CreateError("schema: no schema file " + fileName);
    return *text;
}

// The words of a statement outside its comments and quoted names and texts, upper-cased.
std::vector<std::string> Words(std::string_view sql) {
    std::vector<std::string> words;
    // Each branch moves i past what it read. An unclosed comment or quote ends the scan, and a
    // doubled quote as in 'it''s' reads as two quoted stretches side by side, so its text never
    // counts as words.
    for (std::size_t i = 0; i < sql.size();) {
        char c = sql[i];
        if (sql.substr(i, 2) == "--") {
            i = sql.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (sql.substr(i, 2) == "/*") {
            i = sql.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            i += 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            char close = c == '[' ? ']' : c;
            i = sql.find(close, i + 1);
            if (i == std::string_view::npos) break;
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t begin = i;
            while (i < sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'))
                ++i;
            words.push_back(Upper(std::string(sql.substr(begin, i - begin))));
        } else {
            ++i;
        }
    }
    return words;
}

// Declared ahead because TablesOf and ResolveScript call each other; the depth passed along bounds
// both.
std::string ResolveScript(std::string_view script, int depth);

// CREATE TABLE and CREATE INDEX statements of the named tables of a schema file.
std::string TablesOf(const std::string& fileName, const std::string& names, int depth) {
    // The other file runs whole in a database of its own, so its remaining tables never reach the
    // caller's script.
    SqliteConnection scratch(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
    scratch.Execute(ResolveScript(SchemaFile(fileName), depth + 1), fileName);
    std::string result;
    std::istringstream list(names);
    // For each name the table comes before its indexes, since type = 'index' sorts as 0 and then
    // 1; the text can therefore run in order. Automatic indexes have no sql and are skipped, and
    // triggers are not taken along.
    for (std::string table; list >> table;) {
        bool found = false;
        scratch.ForEachRow(
            "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL"
            " AND type IN ('table', 'index') ORDER BY type = 'index', rowid",
            table, [&](sqlite3_stmt* row) {
                result += reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                result += ";\n";
                found = true;
            });
        // The name is compared case-sensitively, so a different spelling also ends here instead of
        // silently leaving the table out.
        if (!found) throw CreateError("schema: " + fileName + " has no table " + table);
    }
    return result;
}

std::string ResolveScript(std::string_view script, int depth) {
    // The outermost script has depth 0, so depth 8 still resolves and 9 throws. Two files that
    // include each other stop here instead of exhausting the stack.
    if (depth > kMaxIncludeDepth) throw CreateError("schema: the includes of a file form a loop");
    static const std::regex include(R"(^--\s*@include\s+(\S+)\s*$)");
    static const std::regex tables(R"(^--\s*@tables\s+(\S+)\s*:(.*)$)");
    std::string resolved;
    std::istringstream lines{std::string(script)};
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, include)) {
            resolved += ResolveScript(SchemaFile(match[1]), depth + 1);
        } else if (std::regex_match(line, match, tables)) {
            // TablesOf adds the level itself, so depth goes in unchanged.
            resolved += TablesOf(match[1], match[2], depth);
        } else if (Trim(line).rfind("-- @", 0) == 0) {
            // To SQL a misspelt or indented directive is just a comment and would vanish without a
            // trace, so it is refused.
            throw CreateError("schema: unknown directive: " + line);
        } else {
            resolved += line + "\n";
        }
    }
    return resolved;
}

// Builds a column from one row of the query in TableOf; the indexes 0 to 4 follow its select list:
// name, type, notnull, dflt_value, pk.
Column ColumnOf(const std::string& table, sqlite3_stmt* info) {
    auto text = [&](int i) {
        auto value = sqlite3_column_text(info, i);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    Column column;
    column.name = text(0);
    column.declaredType = Trim(text(1));
    column.notNull = sqlite3_column_int(info, 2) != 0;
    // A NULL here means that no default was written, which differs from a written default
    // expression.
    if (sqlite3_column_type(info, 3) != SQLITE_NULL) column.defaultValue = text(3);
    std::string where = table + "." + column.name + ": ";
    if (sqlite3_column_int(info, 4) != 0)
        throw CreateError("schema: " + where + "write keys as unique indexes");

    static const std::regex textType(R"(^TEXT\s*\(\s*([0-9]+)\s*\)$)");
    static const std::pair<const char*, JetType> kTypes[] = {
        {"BYTE", JetType::Byte},         {"SMALLINT", JetType::SmallInt},
        {"INTEGER", JetType::Integer},   {"COUNTER", JetType::Counter},
        {"CURRENCY", JetType::Currency}, {"DATETIME", JetType::DateTime},
        {"BIT", JetType::Bit},           {"DOUBLE", JetType::Double},
        {"REAL", JetType::Real},
    };
    // Only the comparison uses upper case; declaredType keeps the schema's spelling, because
    // TableStatement writes it out again.
    std::string upper = Upper(column.declaredType);
    std::smatch match;
    if (std::regex_match(upper, match, textType)) {
        column.type = JetType::Text;
        column.width = std::stoi(match[1]);
        if (column.width < 1 || column.width > 255)
            throw CreateError("schema: " + where + "a text is 1 to 255 characters wide");
    } else if (upper == "MEMO") {
        // SQLite gives MEMO numeric affinity and would turn a memo "007" into 7.
        throw CreateError("schema: " + where + "MEMO would not keep its text; use TEXT(n)");
    } else {
        // TEXT without a width is not in the list, so it is refused here like any unknown type.
        bool known = false;
        for (const auto& [name, type] : kTypes) {
            if (upper == name) {
                column.type = type;
                known = true;
            }
        }
        if (!known) throw CreateError("schema: " + where + "no Jet type " + column.declaredType);
    }
    // TableStatement writes a fixed clause for a counter, so a default or NOT NULL given here
    // would be lost.
    if (column.type == JetType::Counter && (column.defaultValue || column.notNull))
        throw CreateError("schema: " + where + "a counter takes no default");
    return column;
}

Table TableOf(SqliteConnection& scratch, const std::string& name, const std::string& sql) {
    for (const std::string& word : Words(sql)) {
        if (kRefusedWords.count(word))
            throw CreateError("schema: " + name + ": " + word +
                              " is not written in a schema file; the tool adds the rules");
    }
    Table table{name, {}};
    scratch.ForEachRow(
        "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid",
        name, [&](sqlite3_stmt* info) { table.columns.push_back(ColumnOf(name, info)); });
    // A counter becomes the primary key, and SQLite allows one per table.
    int counters = 0;
    for (const Column& column : table.columns) counters += column.type == JetType::Counter;
    if (counters > 1) throw CreateError("schema: " + name + " has more than one counter");
    return table;
}

// Returns the constraint text that follows a column's type and default. NULL is let through
// explicitly in the typeof rules, because typeof(NULL) is 'null' and the comparison would fail.
std::string Rules(const Column& column) {
    std::string c = Quote(column.name);
    auto whole = [&](const char* low, const char* high) {
        // For SMALLINT, 40000 fails the range and 1.5 fails the type test, as its typeof is
        // 'real'.
        return " CHECK(" + c + " IS NULL OR (typeof(" + c + ") = 'integer' AND " + c + " BETWEEN " +
               low + " AND " + high + "))";
    };
    auto number = [&] {
        return " CHECK(" + c + " IS NULL OR typeof(" + c + ") IN ('integer', 'real'))";
    };
    switch (column.type) {
        case JetType::Text:
            // This needs no NULL test: length(NULL) is NULL, and a CHECK fails only on false.
            // NOCASE folds ASCII letters only.
            return " COLLATE NOCASE CHECK(length(" + c + ") <= " + std::to_string(column.width) +
                   ")";
        case JetType::Byte:
            return whole("0", "255");
        case JetType::SmallInt:
            return whole("-32768", "32767");
        case JetType::Integer:
            return whole("-2147483648", "2147483647");
        case JetType::Counter:
            return "";
        case JetType::Currency:
            // An amount of 4.5 has to arrive as 45000; the real number 4.5 is refused.
            return " CHECK(" + c + " IS NULL OR typeof(" + c + ") = 'integer')";
        case JetType::Bit:
            // Yes is -1, so a 1 is refused.
            return " CHECK(" + c + " IS NULL OR " + c + " IN (0, -1))";
        case JetType::DateTime:
        case JetType::Double:
        case JetType::Real:
            return number();
    }
    return "";
}

}  // namespace

Schema ParseSchema(std::string_view script) {
    SqliteConnection scratch(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
    // A table that arrives twice, say through an include and a @tables line, fails here when a
    // plain CREATE TABLE finds its name taken.
    scratch.Execute(ResolveScript(script, 0), "schema");
    Schema schema;
    std::vector<std::pair<std::string, std::string>> tables;
    // Ordering by rowid gives the order of creation. Tables go to their own list, so they precede
    // all indexes and triggers however the script mixes them.
    scratch.ForEachRow(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", {},
        [&](sqlite3_stmt* entry) {
            auto column = [&](int i) {
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(entry, i)));
            };
            std::string type = column(0), name = column(1), sql = column(2);
            if (type == "table")
                tables.emplace_back(name, sql);
            else if (type == "index" || type == "trigger")
                schema.statements.push_back(sql);
            else
                throw CreateError("schema: " + name +
                                  ": a schema file holds tables, indexes and triggers only");
        });
    for (const auto& [name, sql] : tables) schema.tables.push_back(TableOf(scratch, name, sql));
    return schema;
}

Schema SchemaOf(DatabaseKind kind) {
    return ParseSchema(SchemaFile(std::string(InfoOf(kind).name) + ".sql"));
}

// A column Price CURRENCY NOT NULL DEFAULT 0 comes out as "Price" CURRENCY NOT NULL DEFAULT 0,
// followed by its CHECK.
std::string TableStatement(const Table& table) {
    std::string sql = "CREATE TABLE " + Quote(table.name) + " (";
    const char* separator = "\n    ";
    for (const Column& column : table.columns) {
        sql += separator + Quote(column.name) + " ";
        if (column.type == JetType::Counter) {
            // SQLite accepts AUTOINCREMENT only on a column typed exactly INTEGER, so the declared
            // COUNTER is not written.
            sql += "INTEGER PRIMARY KEY AUTOINCREMENT";
        } else {
            sql += column.declaredType;
            if (column.notNull) sql += " NOT NULL";
            if (column.defaultValue) sql += " DEFAULT " + *column.defaultValue;
            sql += Rules(column);
        }
        separator = ",\n    ";
    }
    return sql + "\n)";
}

}  // namespace database
