#include "ado_status.h"

#include <sqlite3.h>

#include "ado/engine_error.h"
#include "text/encoding_error.h"

namespace ado {

HRESULT StatusOf(const EngineError& error) {
    switch (error.Code()) {
        case kWrongPassword:
            return kAuthenticationFailed;
        case kValueOutOfRange:
            return DISP_E_OVERFLOW;
        case kTypeMismatch:
            return DISP_E_TYPEMISMATCH;
        case kUnsupported:
            return kErrorsInCommand;
        case SQLITE_CONSTRAINT_CHECK:
            return kDataOverflow;  // a text too wide, a number out of range
        default:
            break;
    }
    switch (error.PrimaryCode()) {
        case SQLITE_CANTOPEN:
            return kFileNotFound;
        case SQLITE_NOTADB:
            return kNotADatabase;
        case SQLITE_CORRUPT:
            return kDatabaseDamaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kLockViolation;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return kAccessDenied;
        case SQLITE_FULL:
            return kMediumFull;
        case SQLITE_IOERR:
            return kWriteFault;
        case SQLITE_CONSTRAINT:
            return kIntegrityViolation;
        case SQLITE_RANGE:
            return kMissingParameterValue;
        case SQLITE_ERROR:
            return kErrorsInCommand;  // syntax, a missing table or column
        case SQLITE_NOMEM:
            return E_OUTOFMEMORY;
        default:
            return E_FAIL;
    }
}

HRESULT StatusOfCurrentException() {
    try {
        throw;
    } catch (const EngineError& error) {
        return StatusOf(error);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const text::EncodingError&) {
        return DISP_E_TYPEMISMATCH;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace ado
