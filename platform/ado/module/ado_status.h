// The one place engine failures become the statuses the data-access objects return (named in
// the description, ADODB.h).
#pragma once

#include <utility>

#include "ADODB.h"
#include "com/member.h"

namespace ado {

class EngineError;

HRESULT StatusOf(const EngineError& error);
// For whatever a member catches: engine errors by StatusOf, a text that cannot be encoded as
// DISP_E_TYPEMISMATCH, the rest as com::StatusOfCurrentException.
HRESULT StatusOfCurrentException();

// Runs a member's body; nothing is thrown across an interface.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    return com::Guarded(std::forward<Body>(body), StatusOfCurrentException);
}

}  // namespace ado
