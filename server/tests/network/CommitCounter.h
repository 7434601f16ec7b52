// Counts the commits other connections make to a database file: a connection of its own reads
// PRAGMA data_version before every statement the engine runs (through the statement trace)
// and once at the end. Exact while every commit is followed by a statement or by Count(), as
// with autocommitted writes and with one transaction per pass.
#pragma once

#include <sqlite3.h>

#include <string>

#include "ado/statement_trace.h"

class CommitCounter {
public:
    explicit CommitCounter(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        last_ = Version();
        ado::SetStatementTrace(
            [this](std::string_view, const std::vector<ado::Parameter>&) { Look(); });
    }
    ~CommitCounter() {
        ado::SetStatementTrace({});
        sqlite3_close(db_);
    }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;

    long long Count() {
        Look();
        return commits_;
    }

private:
    long long Version() {
        sqlite3_stmt* statement = nullptr;
        long long version = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }
    void Look() {
        const long long now = Version();
        if (now != last_) ++commits_;
        last_ = now;
    }

    sqlite3* db_ = nullptr;
    long long last_ = 0;
    long long commits_ = 0;
};
