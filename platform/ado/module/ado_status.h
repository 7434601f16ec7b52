// The one place engine failures become the statuses the data-access objects return (named in
// the description, ADODB.h).
#pragma once

#include <exception>
#include <new>

#include "ADODB.h"
#include "com/types.h"

namespace ado {

class EngineError;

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
