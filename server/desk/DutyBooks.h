// The records of a member's money booked under the current duty at one moment: the member
// history, the stored-value sale and the cash income, each through its business object on the
// context's connection. The desk's top-up and the remote cashier's member requests book alike.
#pragma once

#include <cstdint>
#include <string>

#include "com/types.h"

class CServerContext;

class DutyBooks {
public:
    // Reads the duty (its pub title, id and date) and the moment once.
    explicit DutyBooks(CServerContext& context);

    DATE Now() const { return now_; }
    const std::string& PubTitle() const { return pubTitle_; }

    void History(const std::string& memberID, DATE at, std::int16_t event, CY money) const;
    // Settlement 0, flag 0, at Now().
    void Sale(const std::string& memberID, std::int16_t event, CY money) const;
    // Result money and fact money alike, at Now().
    void Cash(std::int16_t incomeType, const std::string& userID, const std::string& userType,
              CY money) const;

private:
    CServerContext& context_;
    DATE now_;
    std::string pubTitle_;
    std::int32_t dutyID_;
    DATE dutyDate_;
};
