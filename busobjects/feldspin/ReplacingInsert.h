// Replace-or-insert by key: the key's row is removed and the new row added, so that saving a
// good or a discount twice leaves one row with the second values.
//
// (1) Both statements run in one transaction on the caller's connection, and the removal is
//     rolled back when the add fails: a refused row never costs the row it was to replace.
// (2) The removal's outcome is not looked at; a key without a row is simply inserted.
// (3) When the caller already holds a transaction on the connection (there is one level only),
//     the two statements run inside it and the caller's commit or rollback decides; the add's
//     status tells which.
// (4) The status is the add's, or that of beginning or committing the transaction.
#pragma once

#include <functional>

#include "ADODB.h"

namespace feldspin {

HRESULT ReplaceRow(_Connection* connection, const std::function<HRESULT()>& remove,
                   const std::function<HRESULT()>& add);

}  // namespace feldspin
