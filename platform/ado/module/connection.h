// The Connection object: one open database file, opened from the connection string.
#pragma once

#include <memory>

#include "ADODB.h"
#include "ado/connection_beside.h"
#include "ado/connection_files.h"
#include "ado/connection_syncs.h"
#include "com/bstr.h"
#include "com/object.h"
#include "connection_engine.h"

namespace ado {

// The object is open while database_ is set and closed otherwise; replacing_ marks the closed
// state in which the path and password are still held for ReplaceAndReopen. Callers reach the
// extra abilities by asking the object for the other interfaces listed here.
class CConnection final
    : public com::Object<CConnection, com::DispatchImpl<_Connection>, IConnectionEngine,
                         IConnectionBeside, IConnectionFiles, IConnectionSyncs> {
public:
    CConnection();
    ~CConnection();

    HRESULT STDMETHODCALLTYPE get_ConnectionString(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE put_ConnectionString(BSTR text) override;
    HRESULT STDMETHODCALLTYPE get_CursorLocation(LONG* location) override;
    HRESULT STDMETHODCALLTYPE put_CursorLocation(LONG location) override;
    HRESULT STDMETHODCALLTYPE Open(BSTR connectionString, BSTR userId, BSTR password,
                                   LONG options) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE Execute(BSTR commandText, VARIANT* recordsAffected, LONG options,
                                      _Recordset** recordset) override;
    HRESULT STDMETHODCALLTYPE BeginTrans(LONG* level) override;
    HRESULT STDMETHODCALLTYPE CommitTrans() override;
    HRESULT STDMETHODCALLTYPE RollbackTrans() override;

    // The pointer is borrowed: Close and CloseForReplacement destroy the Database, so fetch it for
    // each use instead of storing it.
    Database* Engine() override { return database_.get(); }
    HRESULT STDMETHODCALLTYPE OpenBeside(BSTR FileName, _Connection** Connection) override;
    HRESULT STDMETHODCALLTYPE CopyTo(BSTR Target) override;
    // Must come before ReplaceAndReopen, which refuses a connection that is open or was closed
    // with Close.
    HRESULT STDMETHODCALLTYPE CloseForReplacement() override;
    HRESULT STDMETHODCALLTYPE ReplaceAndReopen(BSTR Candidate, BSTR ExpectedTables,
                                               HRESULT* Reopened) override;
    HRESULT STDMETHODCALLTYPE DeferSyncs() override;
    // On a closed connection this and EndDeferralUnsynced succeed and do nothing, whereas
    // DeferSyncs fails.
    HRESULT STDMETHODCALLTYPE SyncDeferred() override;
    HRESULT STDMETHODCALLTYPE EndDeferralUnsynced() override;

private:
    HRESULT EndTransaction(bool commit);
    void ForgetPassword();

    // Holds the password only until Open succeeds, which stores the string again without it.
    com::Bstr connectionString_;
    LONG cursorLocation_ = adUseServer;
    std::unique_ptr<Database> database_;
    // Kept in memory only, for OpenBeside and the reopening after a replacement; wiped when
    // the connection closes.
    std::string source_, password_;
    bool replacing_ = false;  // closed for a replacement, to be reopened
};

}  // namespace ado
