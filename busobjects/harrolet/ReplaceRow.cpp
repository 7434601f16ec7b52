#include "ReplaceRow.h"

#include "DatabaseCall.h"

namespace harrolet {

namespace {

// The connection already runs a transaction (one level only).
constexpr HRESULT kTransactionOpen = com::Status(0x8004D013);

}  // namespace

HRESULT ReplaceRow(_Connection* connection, const std::function<HRESULT()>& remove,
                   const std::function<HRESULT()>& add) {
    if (!connection) return E_POINTER;
    LONG level = 0;
    const HRESULT begun = connection->BeginTrans(&level);
    if (FAILED(begun) && begun != kTransactionOpen) return begun;
    const bool own = SUCCEEDED(begun);

    remove();
    HRESULT status = add();
    if (!own) return Outcome(status);
    if (SUCCEEDED(status)) status = connection->CommitTrans();
    // A refused add or a failed commit must not leave the connection inside our transaction.
    if (FAILED(status)) connection->RollbackTrans();
    return Outcome(status);
}

}  // namespace harrolet
