/*
 * Pairs an error code with the message what() returns.
 */
#include "ado/engine_error.h"

namespace ado {

EngineError::EngineError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

}  // namespace ado
