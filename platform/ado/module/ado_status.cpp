/*
 * Turns a failure thrown by the engine layer into an HRESULT for a COM caller.
 * StatusOfCurrentException rethrows the exception being handled to learn its type and passes
 * engine errors on to StatusOf. StatusOf tries the exact code first and then falls back to the
 * primary SQLite code.
 */
#include "ado_status.h"

#include <sqlite3.h>

#include "ado/engine_error.h"
#include "text/encoding_error.h"

namespace ado {

HRESULT StatusOf(const EngineError& error) {
    switch (error.Code()) {
        case kWrongPassword:
            return DB_SEC_E_AUTH_FAILED;
        case kValueOutOfRange:
            return DISP_E_OVERFLOW;
        case kTypeMismatch:
            return DISP_E_TYPEMISMATCH;
        case kUnsupported:
            return DB_E_ERRORSINCOMMAND;
        case kDatabaseInUse:
            return STG_E_SHAREVIOLATION;
        case kNotExpectedDatabase:
            return DB_E_NOTABLE;
        case SQLITE_CONSTRAINT_CHECK:
            return DB_E_DATAOVERFLOW;  // a text too wide, a number out of range
        default:
            break;
    }
    // Extended codes carry their primary code in the low byte: 2067 (a unique key) & 0xff is 19,
    // SQLITE_CONSTRAINT, hence DB_E_INTEGRITYVIOLATION. A failed CHECK has the same low byte, so
    // it must be caught by the switch above.
    switch (error.PrimaryCode()) {
        case SQLITE_CANTOPEN:
            return STG_E_FILENOTFOUND;
        case SQLITE_NOTADB:
            return STG_E_INVALIDHEADER;
        case SQLITE_CORRUPT:
            return STG_E_DOCFILECORRUPT;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return STG_E_LOCKVIOLATION;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return STG_E_ACCESSDENIED;
        case SQLITE_FULL:
            return STG_E_MEDIUMFULL;
        case SQLITE_IOERR:
            return STG_E_WRITEFAULT;
        case SQLITE_CONSTRAINT:
            return DB_E_INTEGRITYVIOLATION;
        case SQLITE_RANGE:
            return DB_E_PARAMNOTOPTIONAL;
        case SQLITE_ERROR:
            return DB_E_ERRORSINCOMMAND;  // syntax, a missing table or column
        case SQLITE_NOMEM:
            return E_OUTOFMEMORY;
        default:
            return E_FAIL;
    }
}

// Call it only from inside a catch handler: with no exception being handled, the bare throw ends
// the process through std::terminate.
HRESULT StatusOfCurrentException() {
    try {
        throw;
    } catch (const EngineError& error) {
        return StatusOf(error);
    } catch (const text::EncodingError&) {
        return DISP_E_TYPEMISMATCH;
    } catch (...) {
        return com::StatusOfCurrentException();
    }
}

}  // namespace ado
