// The statuses the data-access objects return, and the one place engine failures become them.
#pragma once

#include <exception>
#include <new>

#include "com/types.h"

namespace ado {

class EngineError;

// The object model's own failures (facility 0x0A, as the callers expect them).
inline constexpr HRESULT kNoCurrentRecord = com::Status(0x800A0BCD);  // either BOF or EOF is true
inline constexpr HRESULT kInvalidArgument = com::Status(0x800A0BB9);
inline constexpr HRESULT kItemNotFound = com::Status(0x800A0CC1);
inline constexpr HRESULT kFeatureNotAvailable = com::Status(0x800A0CB3);
inline constexpr HRESULT kObjectClosed = com::Status(0x800A0E78);
inline constexpr HRESULT kObjectOpen = com::Status(0x800A0E79);
inline constexpr HRESULT kInvalidConnection = com::Status(0x800A0E7D);

// The provider's failures.
inline constexpr HRESULT kMissingParameterValue = com::Status(0x80040E10);
inline constexpr HRESULT kErrorsInCommand = com::Status(0x80040E14);
inline constexpr HRESULT kIntegrityViolation = com::Status(0x80040E2F);
inline constexpr HRESULT kAuthenticationFailed = com::Status(0x80040E4D);
inline constexpr HRESULT kDataOverflow = com::Status(0x80040E57);
inline constexpr HRESULT kTransactionExists = com::Status(0x8004D013);
inline constexpr HRESULT kNoTransaction = com::Status(0x8004D00E);

// The file's failures.
inline constexpr HRESULT kFileNotFound = com::Status(0x80030002);
inline constexpr HRESULT kAccessDenied = com::Status(0x80030005);
inline constexpr HRESULT kWriteFault = com::Status(0x8003001D);
inline constexpr HRESULT kLockViolation = com::Status(0x80030021);
inline constexpr HRESULT kMediumFull = com::Status(0x80030070);
inline constexpr HRESULT kNotADatabase = com::Status(0x800300FB);
inline constexpr HRESULT kDatabaseDamaged = com::Status(0x80030109);

HRESULT StatusOf(const EngineError& error);
// For whatever a member catches: engine errors by StatusOf, the rest by kind.
HRESULT StatusOfCurrentException();

// Runs a member's body; nothing is thrown across an interface.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return StatusOfCurrentException();
    }
}

}  // namespace ado
