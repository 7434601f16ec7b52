// The query convention: optional filters that join the base statement only when given.
//
// The text grows as " WHERE" + the first given condition, then " AND" + each further one, in
// the order the method offers its filters; each condition's parameter is appended right after it.
// Not given: a text of length 0 (empty or null), a date of 0.0, a code of 0 (or the sentinel a
// journal uses), a balance selector of 2. With no filter given the base statement runs alone.
#pragma once

#include "dbframe/DataCommand.h"

namespace dbframe {

class QueryCommand : public DataCommand {
public:
    explicit QueryCommand(std::string base) : DataCommand(std::move(base)) {}

    // Conditions begin with a blank and end in the placeholder: " PubTitle = ?".
    QueryCommand& Text(const char* condition, const char* name, BSTR value, long size);
    QueryCommand& Date(const char* condition, const char* name, DATE value);
    QueryCommand& Short(const char* condition, const char* name, SHORT value, SHORT notGiven = 0);
    QueryCommand& Long(const char* condition, const char* name, LONG value, LONG notGiven = 0);
    // 2 adds nothing, 0 adds the equal comparison, any other value the differing one; neither
    // has a parameter.
    QueryCommand& Balance(SHORT selector, const char* equal, const char* differ);
    // A fixed tail after the filters (" GROUP BY MemberID").
    QueryCommand& Tail(const char* tail);

private:
    void Condition(const char* condition);

    const char* separator_ = " WHERE";
};

}  // namespace dbframe
