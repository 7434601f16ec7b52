// What the database tests share: a scratch folder, a plain SQLite connection and the tool.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base_testing/scratch_folder.h"
#include "database/database.h"

struct sqlite3;

namespace database::test {

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

private:
    base_testing::ScratchFolder scratch_{"nestiva-database-test"};
    std::filesystem::path path_{scratch_.Path()};
};

// A direct connection, below the ADO layer, to look at what a file holds.
class Sqlite {
public:
    explicit Sqlite(const std::string& path);
    ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // True when the statements ran; the engine's message otherwise in Error().
    bool Run(const std::string& sql);
    const std::string& Error() const { return error_; }
    // The first column of the first row; throws when the statement fails or gives no row.
    long long Number(const std::string& sql);
    std::string Text(const std::string& sql);
    // Every row, each column as text ("NULL" for a null).
    std::vector<std::vector<std::string>> Rows(const std::string& sql);
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// Runs nestiva-dbcreate with the arguments and extra environment; gives its exit status.
int RunTool(const std::vector<std::string>& args,
            const std::map<std::string, std::string>& environment = {},
            const std::string& input = {});

std::string FileBytes(const std::string& path);

// A new database of the kind, without a password, in the folder; gives its path.
std::string NewFile(const TempFolder& folder, DatabaseKind kind);

}  // namespace database::test
