// How a business member reports the status of the object it handed its call to: a failure as
// it is, so that a caller sees a record that was not written; any success as S_OK. The call
// itself goes through com::ForwardToNew, or the generated forwarding bases.
#pragma once

#include "com/types.h"

namespace busframe {

inline HRESULT Outcome(HRESULT status) { return FAILED(status) ? status : S_OK; }

}  // namespace busframe
