// A hook that sees every statement the engine runs, as the caller wrote it, with its
// parameters; tests check query builders on the exact text.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ado/value.h"

namespace ado {

using StatementTrace =
    std::function<void(std::string_view text, const std::vector<Parameter>& parameters)>;

// One hook per process; an empty function removes it. Not for use while statements run on
// other threads.
void SetStatementTrace(StatementTrace trace);

// Called by the engine before a statement runs.
void TraceStatement(std::string_view text, const std::vector<Parameter>& parameters);

}  // namespace ado
