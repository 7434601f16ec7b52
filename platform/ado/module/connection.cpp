/*
 * Implements a connection to one database file, from opening and running statements to
 * transactions, copying and replacing the file. Open reads the path and password from the
 * connection string and creates the Database that the other operations work on; most of them
 * refuse to run without it. CloseForReplacement gives up the Database but keeps path and password,
 * so that ReplaceAndReopen can swap the file and open it again. Engine calls run inside Guarded,
 * which turns their exceptions into statuses.
 */
#include "connection.h"

#include <string.h>

#include "ado/database.h"
#include "ado/database_files.h"
#include "ado_status.h"
#include "command.h"
#include "connection_string.h"
#include "text/paths.h"

namespace ado {

CConnection::CConnection() = default;
CConnection::~CConnection() { explicit_bzero(password_.data(), password_.size()); }

// The bytes are overwritten before clear(), since afterwards size() is 0 and nothing would be
// wiped. explicit_bzero is used because a compiler may drop a plain memset on memory that is not
// read again.
void CConnection::ForgetPassword() {
    explicit_bzero(password_.data(), password_.size());
    password_.clear();
    replacing_ = false;
}

HRESULT CConnection::get_ConnectionString(BSTR* text) {
    if (!text) return E_POINTER;
    *text = connectionString_.Copy();
    return S_OK;
}

HRESULT CConnection::put_ConnectionString(BSTR text) {
    // The string is fixed while the file is open, so it keeps describing the database in use.
    if (database_) return ADO_E_OBJECTOPEN;
    return Guarded([&] {
        connectionString_ = com::Bstr(com::View(text));
        return S_OK;
    });
}

HRESULT CConnection::get_CursorLocation(LONG* location) {
    if (!location) return E_POINTER;
    *location = cursorLocation_;
    return S_OK;
}

HRESULT CConnection::put_CursorLocation(LONG location) {
    // Rows are always read in full on the client; the setting is kept for the callers.
    if (location != adUseServer && location != adUseClient) return ADO_E_INVALIDARGUMENT;
    cursorLocation_ = location;
    return S_OK;
}

HRESULT CConnection::Open(BSTR connectionString, BSTR, BSTR, LONG) {
    // The user name and password of Open belong to a workgroup file, which this layer has
    // not; the database password comes in the connection string.
    if (database_) return ADO_E_OBJECTOPEN;
    return Guarded([&]() -> HRESULT {
        // An empty argument means the string set earlier through put_ConnectionString. A
        // successful Open strips the password from that string, so opening again without a new
        // string passes an empty password.
        if (SysStringLen(connectionString) > 0)
            connectionString_ = com::Bstr(com::View(connectionString));
        ConnectionString settings(connectionString_.utf8());
        std::optional<std::string> source = settings.Value(kDataSourceKey);
        if (!source || source->empty()) return ADO_E_INVALIDARGUMENT;
        std::string password = settings.Value(kDatabasePasswordKey).value_or("");
        // If Open throws, database_ stays null and the object remains closed; a wrong password
        // reaches the caller as DB_SEC_E_AUTH_FAILED.
        database_ = Database::Open(text::PathFromWindows(*source), password);
        replacing_ = false;
        // As an open connection does not give its password back.
        connectionString_ = com::Bstr(settings.Without(kDatabasePasswordKey));
        source_ = *source;
        // After the swap the local string holds the previous password_, which is not empty when
        // Open follows CloseForReplacement, and that old value is what gets wiped.
        password_.swap(password);
        explicit_bzero(password.data(), password.size());
        return S_OK;
    });
}

HRESULT CConnection::Close() {
    if (!database_) {
        // Closing while a replacement is pending gives it up: the kept password goes, and
        // ReplaceAndReopen will then refuse to run. The caller is still told that the connection
        // was closed.
        if (replacing_) ForgetPassword();
        return ADO_E_OBJECTCLOSED;
    }
    // An open transaction ends with the connection, undone.
    database_.reset();
    ForgetPassword();
    return S_OK;
}

HRESULT CConnection::CopyTo(BSTR Target) {
    if (!database_) return ADO_E_OBJECTCLOSED;
    return Guarded([&] {
        CopyDatabase(database_->Handle(),
                     text::PathFromWindows(com::Bstr(com::View(Target)).utf8()));
        return S_OK;
    });
}

HRESULT CConnection::CloseForReplacement() {
    if (!database_) return ADO_E_OBJECTCLOSED;
    // Its own lock goes with it: only other programs' connections refuse the replacement.
    database_.reset();
    replacing_ = true;
    return S_OK;
}

// Reports two results: the return value tells whether the file was replaced, Reopened whether the
// connection is open again. Either can fail without the other. An empty Candidate skips the
// replacement and only reopens the file.
HRESULT CConnection::ReplaceAndReopen(BSTR Candidate, BSTR ExpectedTables, HRESULT* Reopened) {
    // Set first, so that the early returns below do not leave it undefined.
    if (Reopened) *Reopened = E_UNEXPECTED;
    if (database_) return ADO_E_OBJECTOPEN;
    if (!replacing_) return ADO_E_OBJECTCLOSED;
    const std::string path = text::PathFromWindows(source_);
    const std::string candidate = com::Bstr(com::View(Candidate)).utf8();
    HRESULT replaced = S_OK;
    if (!candidate.empty()) {
        replaced = Guarded([&] {
            std::vector<std::string> tables;
            std::string names = com::Bstr(com::View(ExpectedTables)).utf8();
            // Splits the names at ';' and skips empty ones: "a;;b" gives a and b. At the last name
            // find returns npos, min turns that into the length, and start then passes the end and
            // stops the loop.
            for (std::size_t start = 0; start <= names.size();) {
                const std::size_t end = std::min(names.find(';', start), names.size());
                if (end > start) tables.push_back(names.substr(start, end - start));
                start = end + 1;
            }
            ReplaceDatabaseFile(path, text::PathFromWindows(candidate), password_, tables);
            return S_OK;
        });
    }
    // Reopened on whatever stands there now: the copy, or the file as it was.
    const HRESULT reopened = Guarded([&] {
        database_ = Database::Open(path, password_);
        return S_OK;
    });
    // Cleared even when reopening failed, so this call cannot be repeated; the connection then has
    // to be opened anew with Open.
    replacing_ = false;
    if (FAILED(reopened)) ForgetPassword();
    if (Reopened) *Reopened = reopened;
    return replaced;
}

// Opens another file in the same folder with the same password and cursor location, without
// showing the caller the password. Connection stays null on every failure.
HRESULT CConnection::OpenBeside(BSTR FileName, _Connection** Connection) {
    if (!Connection) return E_POINTER;
    *Connection = nullptr;
    if (!database_) return ADO_E_OBJECTCLOSED;
    const std::string name = com::Bstr(com::View(FileName)).utf8();
    // Only a bare file name is accepted; a separator or ".." would lead out of the folder.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\:;\"'") != std::string::npos)
        return E_INVALIDARG;
    // The folder keeps its last separator: "C:\Data\a.mdb" has it at index 7 and gives "C:\Data\".
    // A source without one gives an empty folder and the name is used alone.
    const std::size_t slash = source_.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : source_.substr(0, slash + 1);
    com::ComPtr<_Connection> sibling;
    HRESULT hr = com::CreateObject<CConnection>(nullptr, IID__Connection, sibling.OutVoid());
    if (FAILED(hr)) return hr;
    hr = sibling->put_CursorLocation(cursorLocation_);
    if (FAILED(hr)) return hr;
    // Quoted, so a folder or password with ';' stays one value.
    auto quoted = [](const std::string& value) {
        std::string out = "\"";
        for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    std::string text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + quoted(folder + name) +
                       ";Jet OLEDB:Database Password=" + quoted(password_);
    com::Bstr connectionString(text);
    explicit_bzero(text.data(), text.size());
    const com::Bstr none("");
    hr = sibling->Open(connectionString, none, none, -1);
    if (FAILED(hr)) return hr;
    *Connection = sibling.Detach();
    return S_OK;
}

HRESULT CConnection::Execute(BSTR commandText, VARIANT* recordsAffected, LONG options,
                             _Recordset** recordset) {
    if (!recordset) return E_POINTER;
    *recordset = nullptr;
    const LONG kind = options == adCmdUnspecified ? options : (options & 0x30f);
    if (kind != 0 && kind != adCmdText && kind != adCmdUnknown && kind != adCmdUnspecified)
        return ADO_E_FEATURENOTAVAILABLE;
    // A closed connection is caught in ExecuteOn and reported as ADO_E_INVALIDCONNECTION, not as
    // ADO_E_OBJECTCLOSED.
    return ExecuteOn(this, commandText, nullptr, recordsAffected, recordset);
}

HRESULT CConnection::BeginTrans(LONG* level) {
    if (!database_) return ADO_E_OBJECTCLOSED;
    // Transactions do not nest, so the level handed back is always 1.
    if (database_->InTransaction()) return XACT_E_XTIONEXISTS;
    return Guarded([&] {
        database_->BeginTransaction();
        if (level) *level = 1;
        return S_OK;
    });
}

HRESULT CConnection::CommitTrans() { return EndTransaction(true); }

HRESULT CConnection::DeferSyncs() {
    if (!database_) return ADO_E_OBJECTCLOSED;
    // S_FALSE is also a success code: a caller that tests only with FAILED cannot tell that the
    // database answered false.
    return Guarded([&] { return database_->DeferSyncs() ? S_OK : S_FALSE; });
}

HRESULT CConnection::EndDeferralUnsynced() {
    if (!database_) return S_OK;
    return Guarded([&] {
        database_->EndDeferralUnsynced();
        return S_OK;
    });
}

HRESULT CConnection::SyncDeferred() {
    if (!database_) return S_OK;  // closed: its commits were synced as it closed (~Database)
    return Guarded([&] {
        database_->SyncDeferred();
        return S_OK;
    });
}

HRESULT CConnection::RollbackTrans() { return EndTransaction(false); }

// Shared end of CommitTrans and RollbackTrans; without an open transaction both fail and the
// engine is not called.
HRESULT CConnection::EndTransaction(bool commit) {
    if (!database_) return ADO_E_OBJECTCLOSED;
    if (!database_->InTransaction()) return XACT_E_NOTRANSACTION;
    return Guarded([&] {
        if (commit) {
            database_->CommitTransaction();
        } else {
            database_->RollbackTransaction();
        }
        return S_OK;
    });
}

}  // namespace ado
