/*
 * Gives the tests a way to make a database file, look into it with plain SQLite and run the tool
 * as a separate process. A test usually makes a file first and then opens its path, because the
 * connection does not create files. Running statements reports failure by a result and a kept
 * message, while reading rows throws, and the single-value readers build on the row reader.
 */
#include "test_support.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace database::test {

// Opened without the create flag, so a wrong path throws instead of leaving an empty database. The
// destructor does not run when a constructor throws, so the handle is closed here, after its
// message has been copied.
Sqlite::Sqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error(path + ": " + message);
    }
}

Sqlite::~Sqlite() { sqlite3_close(db_); }

bool Sqlite::Run(const std::string& sql) {
    char* message = nullptr;
    bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    // Replaced on each call, so a success clears the earlier message. Statements before the
    // failing one keep their effect unless the script opened a transaction.
    error_ = message ? message : "";
    sqlite3_free(message);
    return ok;
}

std::vector<std::vector<std::string>> Sqlite::Rows(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    std::vector<std::vector<std::string>> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            auto text = sqlite3_column_text(statement, i);
            row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
    }
    // Finalized before rc is tested, so that the statement is released on the failing path too.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    return rows;
}

std::string Sqlite::Text(const std::string& sql) {
    auto rows = Rows(sql);
    if (rows.empty() || rows[0].empty()) throw std::runtime_error(sql + ": no row");
    return rows[0][0];
}

long long Sqlite::Number(const std::string& sql) { return std::stoll(Text(sql)); }

int RunTool(const std::vector<std::string>& args,
            const std::map<std::string, std::string>& environment, const std::string& input) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        // The child must drop its copy of the write end, or it would never see the end of its
        // standard input.
        close(pipeFds[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Removes a password inherited from whoever runs the tests; only the given environment
        // counts.
        unsetenv("NESTIVA_DB_PASSWORD");
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(NESTIVA_DBCREATE)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(NESTIVA_DBCREATE, argv.data());
        // Leaves without running the exit handlers or flushing the buffers copied from the test
        // process.
        _exit(127);
    }
    close(pipeFds[0]);
    if (!input.empty() && write(pipeFds[1], input.data(), input.size()) < 0) {
        // The tool may not read its input at all; its status tells the test what happened.
    }
    close(pipeFds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    // A tool ended by a signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string NewFile(const TempFolder& folder, DatabaseKind kind) {
    std::string path = folder / (std::string(InfoOf(kind).name) + ".mdb");
    CreateDatabase(kind, path, "");
    return path;
}

}  // namespace database::test
