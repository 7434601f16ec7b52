// How a business member reaches its database object: created anew by class identifier for the
// one call, handed the call with the member's own arguments, released before the call returns.
// A failed creation or a failed database member is the business member's status, so that a
// caller sees a record that was not written; any success is S_OK.
#pragma once

#include <utility>

#include "com/activation.h"

namespace yarrick {

template <class Database>
HRESULT CreateDatabaseObject(REFCLSID clsid, com::ComPtr<Database>& object) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, com::IidOf<Database>(), object.OutVoid());
}

inline HRESULT Outcome(HRESULT status) { return FAILED(status) ? status : S_OK; }

// Out-arguments are handed on as the caller's own variables, so the database member writes
// straight into them.
template <class Database, class... Params, class... Args>
HRESULT Forward(REFCLSID clsid, HRESULT (Database::*member)(Params...), Args&&... args) {
    com::ComPtr<Database> object;
    HRESULT status = CreateDatabaseObject(clsid, object);
    if (FAILED(status)) return status;
    return Outcome((object.get()->*member)(std::forward<Args>(args)...));
}

}  // namespace yarrick
