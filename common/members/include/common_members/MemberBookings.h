// The rows a member's money books, for every program that books it (the server's desk, the
// member program): the cash income of the duty in the Business database, the member's history,
// the stored-value sale and a time-package member's validity in the Member database, each
// stamped with one duty and one time read once per command.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"

// Events of a stored-value sale row.
enum RsvSaleEvent : std::int16_t {
    RsvSaleOpening = 1,
    RsvSaleAdded = 2,
};

struct DutyStamp {
    std::string pubTitle;
    std::int32_t dutyID = 0;
    DATE dutyDate = 0.0;
    DATE now = 0.0;
};

// The duty's pub title, id and date, and the time now (the platform clock).
DutyStamp ReadDutyStamp(const Ibus_CurDutyCPtr& duty);

void BookCashIncome(_Connection* business, const DutyStamp& stamp, std::int16_t incomeType,
                    const std::string& userID, const std::string& userType, CY money);
// At the stamp's time, or at `at` (a new member's history starts at its opening).
void BookMemberHistory(_Connection* member, const DutyStamp& stamp, const std::string& memberID,
                       std::int16_t event, CY money);
void BookMemberHistoryAt(_Connection* member, const DutyStamp& stamp, DATE at,
                         const std::string& memberID, std::int16_t event, CY money);
void BookRsvSale(_Connection* member, const DutyStamp& stamp, const std::string& memberID,
                 std::int16_t event, CY amount);
// A time-package member's validity, from the stamp's time to validUntil, no points.
void BookTimePackage(_Connection* member, const DutyStamp& stamp, const std::string& memberID,
                     DATE validUntil);

// One command's writes, all or nothing: a transaction on each connection given, committed when
// every step has run. A step that raises rolls both back; Run then answers the step's name and
// the error, and nothing of the command stays.
class CMemberBooking {
public:
    struct Failure {
        std::string step;
        std::string error;
    };
    struct Step {
        std::string name;
        std::function<void()> run;
    };

    CMemberBooking(_Connection* member, _Connection* business);

    // Empty when every step ran and both commits held.
    std::optional<Failure> Run(const std::vector<Step>& steps);

    // Commits of the last Run, for the benchmarks.
    int Commits() const { return commits_; }

private:
    _ConnectionPtr member_;
    _ConnectionPtr business_;
    int commits_ = 0;
};
