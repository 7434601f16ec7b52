// Replacing a member's row: the old row is removed and the new one added in one transaction on
// the caller's connection, so that a re-saved member whose new data is refused keeps its row
// (and with it its stored-value balance).
//
// (1) The removal's outcome is not looked at: a member without a row is simply added.
// (2) When the caller has a transaction of its own open, both steps run inside it and the
//     caller's commit or rollback decides; the status tells it which.
// (3) The status is the add's, or that of beginning or committing the transaction.
#pragma once

#include <functional>

#include "ADODB.h"

namespace harrolet {

HRESULT ReplaceRow(_Connection* connection, const std::function<HRESULT()>& remove,
                   const std::function<HRESULT()>& add);

}  // namespace harrolet
