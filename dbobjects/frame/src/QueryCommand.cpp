/*
 * Extends the text and the parameters of a DataCommand filter by filter. Each typed method returns
 * early when its value counts as not given; otherwise it adds the condition and then the
 * parameter, which keeps placeholders and parameters paired. Tail belongs after the last filter,
 * since a later condition would land behind its text.
 */
#include "dbframe/QueryCommand.h"

#include "com/bstr.h"

namespace dbframe {

void QueryCommand::Condition(const char* condition) {
    AppendText(std::string(separator_) + condition);
    // Changed only when a condition is really added, so skipped filters do not use up the WHERE.
    separator_ = " AND";
}

QueryCommand& QueryCommand::Text(const char* condition, const char* name, BSTR value, long size) {
    if (SysStringLen(value) == 0) return *this;
    Condition(condition);
    DataCommand::Text(name, value, size);
    return *this;
}

QueryCommand& QueryCommand::Date(const char* condition, const char* name, DATE value) {
    if (value == 0.0) return *this;
    Condition(condition);
    DataCommand::Date(name, value);
    return *this;
}

QueryCommand& QueryCommand::Short(const char* condition, const char* name, SHORT value,
                                  SHORT notGiven) {
    if (value == notGiven) return *this;
    Condition(condition);
    DataCommand::Short(name, value);
    return *this;
}

QueryCommand& QueryCommand::Long(const char* condition, const char* name, LONG value,
                                 LONG notGiven) {
    if (value == notGiven) return *this;
    Condition(condition);
    DataCommand::Long(name, value);
    return *this;
}

QueryCommand& QueryCommand::Balance(SHORT selector, const char* equal, const char* differ) {
    if (selector == 2) return *this;
    Condition(selector == 0 ? equal : differ);
    return *this;
}

QueryCommand& QueryCommand::Tail(const char* tail) {
    AppendText(tail);
    return *this;
}

}  // namespace dbframe
