/*
 * Keeps one hook for the whole program, which TraceStatement calls with the statement and its
 * parameters unless it is empty.
 */
#include "ado/statement_trace.h"

#include <utility>

namespace ado {

namespace {
StatementTrace& Hook() {
    static StatementTrace hook;
    return hook;
}
}  // namespace

void SetStatementTrace(StatementTrace trace) { Hook() = std::move(trace); }

void TraceStatement(std::string_view text, const std::vector<Parameter>& parameters) {
    if (const StatementTrace& hook = Hook()) hook(text, parameters);
}

}  // namespace ado
