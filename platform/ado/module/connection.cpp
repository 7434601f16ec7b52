#include "connection.h"

#include "ado/database.h"
#include "ado_status.h"
#include "command.h"
#include "connection_string.h"
#include "text/paths.h"

namespace ado {

CConnection::CConnection() = default;
CConnection::~CConnection() = default;

HRESULT CConnection::get_ConnectionString(BSTR* text) {
    if (!text) return E_POINTER;
    *text = connectionString_.Copy();
    return S_OK;
}

HRESULT CConnection::put_ConnectionString(BSTR text) {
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
        if (SysStringLen(connectionString) > 0)
            connectionString_ = com::Bstr(com::View(connectionString));
        ConnectionString settings(connectionString_.utf8());
        std::optional<std::string> source = settings.Value(kDataSourceKey);
        if (!source || source->empty()) return ADO_E_INVALIDARGUMENT;
        std::string password = settings.Value(kDatabasePasswordKey).value_or("");
        database_ = Database::Open(text::PathFromWindows(*source), password);
        // As an open connection does not give its password back.
        connectionString_ = com::Bstr(settings.Without(kDatabasePasswordKey));
        return S_OK;
    });
}

HRESULT CConnection::Close() {
    if (!database_) return ADO_E_OBJECTCLOSED;
    // An open transaction ends with the connection, undone.
    database_.reset();
    return S_OK;
}

HRESULT CConnection::Execute(BSTR commandText, VARIANT* recordsAffected, LONG options,
                             _Recordset** recordset) {
    if (!recordset) return E_POINTER;
    *recordset = nullptr;
    const LONG kind = options == adCmdUnspecified ? options : (options & 0x30f);
    if (kind != 0 && kind != adCmdText && kind != adCmdUnknown && kind != adCmdUnspecified)
        return ADO_E_FEATURENOTAVAILABLE;
    return ExecuteOn(this, commandText, nullptr, recordsAffected, recordset);
}

HRESULT CConnection::BeginTrans(LONG* level) {
    if (!database_) return ADO_E_OBJECTCLOSED;
    if (database_->InTransaction()) return XACT_E_XTIONEXISTS;
    return Guarded([&] {
        database_->BeginTransaction();
        if (level) *level = 1;
        return S_OK;
    });
}

HRESULT CConnection::CommitTrans() { return EndTransaction(true); }

HRESULT CConnection::RollbackTrans() { return EndTransaction(false); }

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
