/*
 * Maps the exception being handled to an HRESULT; call it only inside a handler, since a bare
 * throw otherwise terminates.
 */
#include "com/member.h"

#include <new>

#include "com/ptr.h"

namespace com {

HRESULT StatusOfCurrentException() {
    try {
        throw;
    } catch (const ComError& error) {
        return error.Error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace com
