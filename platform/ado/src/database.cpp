#include "ado/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "ado/commit_kill.h"
#include "ado/database_password.h"
#include "ado/engine_error.h"
#include "ado/statement_trace.h"
#include "jet_sql.h"
#include "schema_types.h"

namespace ado {

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw EngineError(sqlite3_extended_errcode(db), what + ": " + sqlite3_errmsg(db));
}

struct StatementCloser {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

std::int64_t CheckedRange(std::int64_t value, std::int64_t low, std::int64_t high,
                          const char* what) {
    if (value < low || value > high)
        throw EngineError(kValueOutOfRange, std::to_string(value) + " does not fit " + what);
    return value;
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, int index, const Parameter& parameter) {
    const Value& value = parameter.value;
    auto integer = [&]() -> std::int64_t {
        if (auto* i = std::get_if<std::int64_t>(&value)) return *i;
        throw EngineError(kTypeMismatch, "parameter " + parameter.name + " is not a number");
    };
    int rc;
    if (IsNull(value)) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (parameter.type) {
            case adBSTR: {
                auto* text = std::get_if<std::string>(&value);
                if (!text)
                    throw EngineError(kTypeMismatch,
                                      "parameter " + parameter.name + " is not text");
                // The parameters outlive the statement: no copy.
                rc = sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                                       SQLITE_STATIC);
                break;
            }
            case adDate: {
                auto* date = std::get_if<double>(&value);
                if (!date)
                    throw EngineError(kTypeMismatch,
                                      "parameter " + parameter.name + " is not a date");
                rc = sqlite3_bind_double(stmt, index, *date);
                break;
            }
            case adCurrency:
                rc = sqlite3_bind_int64(stmt, index, integer());
                break;
            case adInteger:
                rc = sqlite3_bind_int64(stmt, index,
                                        CheckedRange(integer(), INT32_MIN, INT32_MAX, "a Long"));
                break;
            case adSmallInt:
                rc = sqlite3_bind_int64(
                    stmt, index, CheckedRange(integer(), INT16_MIN, INT16_MAX, "an Integer"));
                break;
            case adBoolean:
                rc = sqlite3_bind_int64(stmt, index, integer() != 0 ? -1 : 0);
                break;
            default:
                throw EngineError(kUnsupported, "parameter " + parameter.name + " has type " +
                                                    std::to_string(parameter.type));
        }
    }
    if (rc != SQLITE_OK) Fail(db, "binding parameter " + parameter.name);
}

// The column's first value decides a type SQLite could not give and the statement did not tell.
FieldType TypeOfStored(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: {
            std::int64_t value = sqlite3_column_int64(stmt, column);
            return value >= INT32_MIN && value <= INT32_MAX ? FieldType::Integer
                                                            : FieldType::Double;
        }
        case SQLITE_FLOAT:
            return FieldType::Double;
        case SQLITE_TEXT:
            return FieldType::VarWChar;
        default:
            return FieldType::Empty;
    }
}

std::int64_t StoredInteger(sqlite3_stmt* stmt, int column, const Column& info) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt, column);
        case SQLITE_FLOAT: {
            // A product that left the 64-bit range comes back as a real.
            double value = std::nearbyint(sqlite3_column_double(stmt, column));
            if (std::fabs(value) < 9.2e18) return static_cast<std::int64_t>(value);
            throw EngineError(kValueOutOfRange, "column " + info.name + " is out of range");
        }
        default:
            throw EngineError(kTypeMismatch,
                              "column " + info.name + " holds a value of another type");
    }
}

// Text refers into the statement until its next step.
ValueView ReadValue(sqlite3_stmt* stmt, int column, Column& info) {
    int stored = sqlite3_column_type(stmt, column);
    if (stored == SQLITE_NULL) return {};
    if (info.type == FieldType::Empty) info.type = TypeOfStored(stmt, column);
    switch (info.type) {
        case FieldType::VarWChar:
        case FieldType::LongVarWChar: {
            if (stored == SQLITE_BLOB)
                throw EngineError(kTypeMismatch, "column " + info.name + " holds binary data");
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return std::string_view(text,
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
        }
        case FieldType::Date:
        case FieldType::Double:
        case FieldType::Single:
            if (stored != SQLITE_INTEGER && stored != SQLITE_FLOAT)
                throw EngineError(kTypeMismatch,
                                  "column " + info.name + " holds a value of another type");
            return sqlite3_column_double(stmt, column);
        case FieldType::Currency:
            return StoredInteger(stmt, column, info);
        case FieldType::Boolean:
            return std::int64_t{StoredInteger(stmt, column, info) != 0 ? -1 : 0};
        case FieldType::TinyInt:
            return CheckedRange(StoredInteger(stmt, column, info), 0, 255, "a Byte");
        case FieldType::SmallInt:
            return CheckedRange(StoredInteger(stmt, column, info), INT16_MIN, INT16_MAX,
                                "an Integer");
        case FieldType::Integer:
            return CheckedRange(StoredInteger(stmt, column, info), INT32_MIN, INT32_MAX, "a Long");
        case FieldType::Empty:
            break;
    }
    throw EngineError(kTypeMismatch, "column " + info.name + " holds binary data");
}

// Blanks and semicolons may follow the one statement of a command; nothing else may.
bool OnlyBlanks(const char* tail) {
    for (; tail && *tail; ++tail)
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n')
            return false;
    return true;
}

}  // namespace

// A statement as prepared from one command text, with the result columns as the statement
// types them (Empty where the first stored value of each run decides).
struct Database::Prepared {
    Statement stmt;
    std::vector<Column> columns;
};

namespace {

// CREATE, DROP or ALTER: the kept statements' column types may no longer hold.
bool ChangesSchema(std::string_view sql) {
    std::size_t at = sql.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos) return false;
    std::string word = UpperAscii(sql.substr(at, 6));
    return word.starts_with("CREATE") || word.starts_with("DROP") || word.starts_with("ALTER");
}

// Puts a kept statement back as it was: no lock held, no binding into the caller's values.
class ResetAfterRun {
public:
    explicit ResetAfterRun(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetAfterRun() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    ResetAfterRun(const ResetAfterRun&) = delete;
    ResetAfterRun& operator=(const ResetAfterRun&) = delete;

private:
    sqlite3_stmt* stmt_;
};

}  // namespace

Database::Database(sqlite3* db, DatabaseFileLock lock, std::string path)
    : lock_(std::move(lock)),
      path_(std::move(path)),
      db_(db),
      schema_(std::make_unique<SchemaTypes>(db)) {}

Database::~Database() {
    try {
        SyncDeferred();
    } catch (const EngineError&) {
        // Closing: the error has nobody left to go to.
    }
    ForgetStatements();
    sqlite3_close_v2(db_);
}

void Database::ForgetStatements() { statements_.clear(); }

std::unique_ptr<Database> Database::Open(const std::string& path, std::string_view password) {
    // (5) A missing file gets no lock file: its open fails below and creates nothing.
    struct stat status {};
    DatabaseFileLock lock;
    if (::stat(path.c_str(), &status) == 0) lock = DatabaseFileLock::Shared(path, kBusyTimeoutMs);
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_CREATE: a missing file is an error, never a new empty database.
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    std::unique_ptr<Database> database(new Database(db, std::move(lock), path));
    if (rc != SQLITE_OK) Fail(db, "opening " + path);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Reads only: a damaged file or a wrong password leaves the file as it was.
    if (!CheckDatabasePassword(db, password))
        throw EngineError(kWrongPassword, "wrong database password for " + path);

    // Several programs share each file: readers never wait for the writer in WAL mode.
    // A file that cannot change its journal mode (read-only, or held by a program in the
    // old mode) keeps the one it has, which is just as safe.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Every database holds money: a commit is on the disk before it is reported done.
    database->Run("PRAGMA synchronous=FULL");
    database->Run("PRAGMA foreign_keys=ON");
    InstallCommitKill(db);
    return database;
}

void Database::Run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db_, sql);
}

Database::Prepared& Database::Prepare(std::string_view jetSql) {
    std::string key(jetSql);
    if (auto kept = statements_.find(key); kept != statements_.end()) return *kept->second;

    std::optional<JetStatement> statement;
    auto jet = [&]() -> const JetStatement& {
        if (!statement) statement.emplace(jetSql);
        return *statement;
    };
    std::string sql =
        JetStatement::MayNeedRewriting(jetSql) ? jet().Rewritten(*schema_) : std::string(jetSql);

    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The length with the terminating NUL spares SQLite a copy of the text.
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size() + 1), &raw, &tail) !=
        SQLITE_OK)
        Fail(db_, "preparing the statement");
    auto prepared = std::make_unique<Prepared>();
    prepared->stmt.reset(raw);
    if (!raw) throw EngineError(kUnsupported, "the command text holds no statement");
    if (!OnlyBlanks(tail)) throw EngineError(kUnsupported, "a command runs one statement");

    const int columns = sqlite3_column_count(raw);
    std::vector<FieldType> listed;
    bool listedRead = false;
    for (int c = 0; c < columns; ++c) {
        Column column{sqlite3_column_name(raw, c), FieldType::Empty};
        if (const char* declared = sqlite3_column_decltype(raw, c)) {
            column.type = FieldTypeFromDeclared(declared);
        } else {
            if (!listedRead) listed = jet().SelectListTypes(*schema_);
            listedRead = true;
            if (static_cast<std::size_t>(c) < listed.size()) column.type = listed[c];
        }
        prepared->columns.push_back(std::move(column));
    }
    if (statements_.size() >= kKeptStatements) ForgetStatements();
    return *statements_.emplace(std::move(key), std::move(prepared)).first->second;
}

ResultSet Database::Execute(std::string_view jetSql, const std::vector<Parameter>& parameters) {
    TraceStatement(jetSql, parameters);
    ResultSet result = RunPrepared(Prepare(jetSql), parameters);
    if (ChangesSchema(jetSql)) ForgetStatements();
    return result;
}

ResultSet Database::RunPrepared(Prepared& prepared, const std::vector<Parameter>& parameters) {
    sqlite3_stmt* raw = prepared.stmt.get();
    ResetAfterRun reset(raw);

    const int placeholders = sqlite3_bind_parameter_count(raw);
    if (static_cast<std::size_t>(placeholders) != parameters.size())
        throw EngineError(SQLITE_RANGE, "the statement has " + std::to_string(placeholders) +
                                            " placeholders for " +
                                            std::to_string(parameters.size()) + " parameters");
    for (int i = 0; i < placeholders; ++i) Bind(db_, raw, i + 1, parameters[i]);

    ResultSet result;
    result.columns = prepared.columns;
    const int columns = static_cast<int>(result.columns.size());
    result.returnsRows = columns > 0;
    for (;;) {
        int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // SUM refuses to leave the 64-bit range rather than give a rounded total.
            if (rc == SQLITE_ERROR && std::string_view(sqlite3_errmsg(db_)) == "integer overflow")
                throw EngineError(kValueOutOfRange, "a total does not fit the 64-bit range");
            Fail(db_, "running the statement");
        }
        for (int c = 0; c < columns; ++c) result.Append(ReadValue(raw, c, result.columns[c]));
    }
    if (!result.returnsRows) result.rowsAffected = sqlite3_changes(db_);
    // A column of nothing but NULL reads as Long, as Jet's untyped NULL does.
    for (Column& column : result.columns)
        if (column.type == FieldType::Empty) column.type = FieldType::Integer;
    return result;
}

void Database::BeginTransaction() {
    if (InTransaction()) throw EngineError(kUnsupported, "a transaction is already open");
    Run("BEGIN IMMEDIATE");
}

void Database::CommitTransaction() { Run("COMMIT"); }

void Database::RollbackTransaction() { Run("ROLLBACK"); }

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Database::DeferSyncs() {
    if (deferring_) return false;
    sqlite3_stmt* mode = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        wal = text != nullptr && std::string_view(text) == "wal";
    }
    sqlite3_finalize(mode);
    // A rollback journal needs its syncs for the file to survive a power cut at all.
    if (!wal) return false;
    Run("PRAGMA synchronous=NORMAL");
    deferring_ = true;
    return true;
}

void Database::EndDeferralUnsynced() {
    if (!deferring_) return;
    // Still deferring when the level cannot change (inside a transaction): a later SyncDeferred
    // ends it, as the closing connection does.
    Run("PRAGMA synchronous=FULL");
    deferring_ = false;
}

void Database::SyncDeferred() {
    if (!deferring_) return;
    deferring_ = false;
    Run("PRAGMA synchronous=FULL");
    // The log is only ever appended to between checkpoints (which sync it themselves): one sync
    // of it holds every commit it took.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        log == nullptr || log->pMethods == nullptr)
        return;  // no log open: nothing was written
    const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) throw EngineError(rc, "syncing the log of " + path_);
}

}  // namespace ado
