#include "busframe/ReplaceRow.h"

#include "busframe/DatabaseCall.h"

namespace busframe {

HRESULT ReplaceRow(_Connection* connection, const std::function<HRESULT()>& remove,
                   const std::function<HRESULT()>& add) {
    if (!connection) return E_POINTER;
    LONG level = 0;
    HRESULT begun = connection->BeginTrans(&level);
    if (FAILED(begun) && begun != XACT_E_XTIONEXISTS) return begun;
    const bool ownTransaction = SUCCEEDED(begun);

    remove();
    HRESULT status = add();
    if (!ownTransaction) return Outcome(status);
    if (SUCCEEDED(status)) status = connection->CommitTrans();
    // A failed commit must not leave the caller's connection inside a transaction either.
    if (FAILED(status)) connection->RollbackTrans();
    return Outcome(status);
}

}  // namespace busframe
