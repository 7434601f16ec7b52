// A SQLite connection that closes itself, and the few calls the creation needs, each throwing
// CreateError with the engine's message.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace database {

class SqliteConnection {
public:
    // flags as sqlite3_open_v2 takes them.
    SqliteConnection(const std::string& path, int flags);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs every statement of the script; the message names what failed.
    void Execute(std::string_view script, std::string_view what);
    // The first column of the first row as text, empty when there is none.
    std::string QueryText(const std::string& sql);
    // Calls row for each row of the query, whose ?1 is bound to the text parameter.
    void ForEachRow(const std::string& sql, const std::string& parameter,
                    const std::function<void(sqlite3_stmt*)>& row);
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace database
