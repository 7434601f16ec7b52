/*
 * Builds and throws the exception for a failed HRESULT, giving the status in hex and naming the
 * interface unless the IID is GUID_NULL.
 */
#include "com/ptr.h"

#include <cstdio>

#include "com/activation.h"

namespace com {

ComError::ComError(HRESULT status, const IID& iid) : status_(status), iid_(iid) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(status));
    message_ = std::string("component call failed with status ") + buffer;
    if (!(iid == GUID_NULL)) message_ += " on interface " + GuidToString(iid);
}

void RaiseError(HRESULT status, const IID& iid) { throw ComError(status, iid); }

}  // namespace com
