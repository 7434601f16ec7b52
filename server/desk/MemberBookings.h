// The rows a desk command books for a member's money, through the server's context and its
// connections (the rows themselves are common/members' MemberBookings.h); and the money steps
// whose failure ends the command.
//
// (1) A money step (a member write, a stored-value change, a cash income) that raises is logged,
//     shown by name and answered false, and the caller books nothing after it; what was booked
//     before it stays, since no transaction spans the steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "com/types.h"
#include "common_members/MemberBookings.h"

class CMemberDotRule;
class CServerContext;
struct MemberRecord;

// The current duty's pub title, id and date, and the time now.
DutyStamp ReadDutyStamp(CServerContext& context);

void BookCashIncome(CServerContext& context, const DutyStamp& stamp, std::int16_t incomeType,
                    const std::string& userID, const std::string& userType, CY money);
void BookMemberHistory(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                       std::int16_t event, CY money);
void BookRsvSale(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                 std::int16_t event, CY amount);
// A new member from its record, with remainMoney as its first balance.
void AddMember(CServerContext& context, const MemberRecord& member, CY remainMoney);
// A time-package member's validity, from now to validUntil.
void BookTimePackage(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                     DATE validUntil);

// Stored value bought with cash, after the credit was added: the cash income of the paid
// amount, then the sale and the history of the credit (paid amount and bonus), and in
// points-at-top-up mode the points of the paid amount, a logged-on member's too. False when the
// cash income failed (shown; nothing after it booked).
bool BookStoredValueBought(CServerContext& context, CMemberDotRule& dotRule,
                           const std::string& memberID, const std::string& memberType, CY paid,
                           CY credit);

// (1) Runs the step; false, after the message box `failure` (caption "错误"), when it raised.
bool MoneyStep(const std::string& failure, const std::function<void()>& step);
