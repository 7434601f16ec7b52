#include "ReplacingInsert.h"

#include "GoodsCall.h"

namespace feldspin {

namespace {

// BeginTrans inside a transaction of the same connection.
constexpr HRESULT kTransactionExists = com::Status(0x8004D013);

}  // namespace

HRESULT ReplaceRow(_Connection* connection, const std::function<HRESULT()>& remove,
                   const std::function<HRESULT()>& add) {
    if (!connection) return E_POINTER;
    LONG level = 0;
    HRESULT begun = connection->BeginTrans(&level);
    if (FAILED(begun) && begun != kTransactionExists) return begun;
    const bool own = SUCCEEDED(begun);

    remove();
    HRESULT status = add();
    if (!own) return Outcome(status);
    if (SUCCEEDED(status)) status = connection->CommitTrans();
    // Neither a refused add nor a failed commit may leave the connection inside our transaction.
    if (FAILED(status)) connection->RollbackTrans();
    return Outcome(status);
}

}  // namespace feldspin
