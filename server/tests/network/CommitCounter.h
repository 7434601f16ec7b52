// Counts the commits other connections make to database files: a connection of its own to each
// reads PRAGMA data_version before every statement the engine runs (through the statement
// trace) and once at the end. Exact while every commit is followed by a statement or by
// Count(), as with autocommitted writes and with one transaction per pass.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "ado/statement_trace.h"

class CommitCounter {
public:
    explicit CommitCounter(const std::string& path)
        : CommitCounter(std::vector<std::string>{path}) {}
    explicit CommitCounter(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            File file;
            sqlite3_open_v2(path.c_str(), &file.db, SQLITE_OPEN_READONLY, nullptr);
            file.last = Version(file.db);
            files_.push_back(file);
        }
        ado::SetStatementTrace(
            [this](std::string_view, const std::vector<ado::Parameter>&) { Look(); });
    }
    ~CommitCounter() {
        ado::SetStatementTrace({});
        for (File& file : files_) sqlite3_close(file.db);
    }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;

    long long Count() {
        Look();
        return commits_;
    }

private:
    struct File {
        sqlite3* db = nullptr;
        long long last = 0;
    };
    static long long Version(sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        long long version = -1;
        if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }
    void Look() {
        for (File& file : files_) {
            const long long now = Version(file.db);
            if (now != file.last) ++commits_;
            file.last = now;
        }
    }

    std::vector<File> files_;
    long long commits_ = 0;
};
