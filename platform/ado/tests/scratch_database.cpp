/*
 * Creates a database file in WAL mode, runs the schema and then sets the password, if given; a
 * failed open, journal switch or schema throws.
 */
#include "scratch_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

#include "ado/database_password.h"

namespace ado::testing {

void CreateDatabase(const std::string& path, const char* schema, const std::string& password) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Copied before the close, which frees the connection that owns the text.
        std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path + ": " + message);
    }
    if (!password.empty()) SetDatabasePassword(db, password);
    sqlite3_close(db);
}

}  // namespace ado::testing
