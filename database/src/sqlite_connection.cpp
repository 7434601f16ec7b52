/*
 * Holds one SQLite handle from open to close and turns the engine's failures into CreateError.
 * Messages are copied into strings before the handle or statement behind them is released.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

#include "database/database.h"

namespace database {

SqliteConnection::SqliteConnection(const std::string& path, int flags) {
    // A failed open can still leave a handle that must be closed, and the destructor does not run
    // when the constructor throws. Closing a null handle does nothing.
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw CreateError(path + ": cannot open: " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

// sqlite3_close refuses while a statement is unfinalized, so the methods finalize theirs on every
// way out.
SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::Execute(std::string_view script, std::string_view what) {
    // The copy supplies the terminating zero that a string_view need not have.
    std::string text(script);
    char* error = nullptr;
    // Execution stops at the first failing statement; earlier ones stay in effect unless a
    // transaction covers them.
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw CreateError(std::string(what) + ": " + message);
    }
}

std::string SqliteConnection::QueryText(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw CreateError(sql + ": " + sqlite3_errmsg(db_));
    std::string result;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        // A NULL value leaves the result empty, just like no row.
        if (auto text = sqlite3_column_text(statement, 0))
            result = reinterpret_cast<const char*>(text);
    } else if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        throw CreateError(sql + ": " + message);
    }
    sqlite3_finalize(statement);
    return result;
}

void SqliteConnection::ForEachRow(const std::string& sql, const std::string& parameter,
                                  const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw CreateError(sql + ": " + sqlite3_errmsg(db_));
    // A query without a placeholder ignores parameter, so ParseSchema can pass an empty one.
    if (sqlite3_bind_parameter_count(statement) > 0)
        sqlite3_bind_text(statement, 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    try {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    } catch (...) {
        // The callback may throw, as ColumnOf does on a bad type.
        sqlite3_finalize(statement);
        throw;
    }
    std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw CreateError(sql + ": " + message);
}

}  // namespace database
