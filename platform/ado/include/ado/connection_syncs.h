// A connection of this module can hold back the syncs of its commits for a run of writes and
// put them on the disk together (ado/database.h, DeferSyncs): the request port serves the PCs'
// log-ons that arrived together this way and answers them after the one sync. Not in the type
// library: only connections of this module answer it; for any other, nothing is deferred.
#pragma once

#include <utility>

#include "ADODB.h"
#include "com/ptr.h"
#include "com/unknown.h"

namespace ado {

inline constexpr IID IID_IConnectionSyncs{
    0x1F6A2D93, 0x4C7E, 0x4B05, {0xA1, 0x58, 0x3E, 0x92, 0x07, 0xC4, 0x6D, 0xB2}};

struct IConnectionSyncs : IUnknown {
    // S_FALSE when nothing new was deferred (a deferral runs already, or no log to defer in).
    virtual HRESULT STDMETHODCALLTYPE DeferSyncs() = 0;
    // Also when nothing is deferred: S_OK.
    virtual HRESULT STDMETHODCALLTYPE SyncDeferred() = 0;
    // Ends the deferral without its sync (ado/database.h).
    virtual HRESULT STDMETHODCALLTYPE EndDeferralUnsynced() = 0;
};

// Deferred from construction to Sync, or to the end of the scope.
class DeferredSyncs {
public:
    explicit DeferredSyncs(_Connection* connection) {
        if (connection != nullptr) com::ComPtr<IUnknown>(connection).As(syncs_);
        if (syncs_ && FAILED(syncs_->DeferSyncs())) syncs_ = {};
    }
    ~DeferredSyncs() { Sync(); }
    DeferredSyncs(const DeferredSyncs&) = delete;
    DeferredSyncs& operator=(const DeferredSyncs&) = delete;

    HRESULT Sync() {
        const com::ComPtr<IConnectionSyncs> syncs = std::exchange(syncs_, {});
        return syncs ? syncs->SyncDeferred() : S_OK;
    }

private:
    com::ComPtr<IConnectionSyncs> syncs_;
};

// Commits from construction to the end of the scope that need not last on their own: they reach
// the disk with the next sync of the log (any later commit's), not each at its end. A killed
// program loses none of them; a power cut before that sync could. Within a deferral already
// running nothing changes: its own sync takes them.
class UnsyncedCommits {
public:
    explicit UnsyncedCommits(_Connection* connection) {
        if (connection != nullptr) com::ComPtr<IUnknown>(connection).As(syncs_);
        if (syncs_ && syncs_->DeferSyncs() != S_OK) syncs_ = {};
    }
    ~UnsyncedCommits() {
        if (syncs_) syncs_->EndDeferralUnsynced();
    }
    UnsyncedCommits(const UnsyncedCommits&) = delete;
    UnsyncedCommits& operator=(const UnsyncedCommits&) = delete;

private:
    com::ComPtr<IConnectionSyncs> syncs_;
};

// Ends a deferral of the connection's syncs, if one is running: before writes whose order on the
// disk beside another database's matters.
inline HRESULT SyncDeferred(_Connection* connection) {
    com::ComPtr<IConnectionSyncs> syncs;
    if (connection != nullptr) com::ComPtr<IUnknown>(connection).As(syncs);
    return syncs ? syncs->SyncDeferred() : S_OK;
}

}  // namespace ado

template <>
struct com::InterfaceTraits<ado::IConnectionSyncs> {
    static constexpr const IID& iid = ado::IID_IConnectionSyncs;
};
