// The replacing insert: the row of a key is removed and the new row added, so that saving a
// record twice leaves one row with the second values.
//
// (1) Both statements run in one transaction on the caller's connection; when the add fails
//     the removal is undone, so a refused record never costs the row it was to replace (nor,
//     for a member, its stored-value balance).
// (2) The removal's own outcome is not looked at: a key without a row is simply inserted.
// (3) Inside a transaction of the caller's own (there is one level only), the caller's commit
//     or rollback decides; the add's status tells the caller which to choose.
// (4) The status is the add's, or that of beginning or committing the transaction.
#pragma once

#include <functional>

#include "ADODB.h"

namespace busframe {

HRESULT ReplaceRow(_Connection* connection, const std::function<HRESULT()>& remove,
                   const std::function<HRESULT()>& add);

}  // namespace busframe
