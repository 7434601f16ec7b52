// What the member program's bookings leave in the two databases, read as tables of text, and
// the duty they were booked into.
#pragma once

#include <string>
#include <vector>

#include "MemberFixture.h"

namespace member_testing {

using Rows = std::vector<std::vector<std::string>>;

// 2026-03-14 09:30, the fixed now, as the databases keep it.
inline constexpr const char* kNowDate = "46095.3958333333";

// Reads the database files themselves, not the program's own view of them. Values come back as
// text, and money counts ten-thousandths: 25.00 reads "250000".
class BookedRows : public MemberProgram {
protected:
    // Sets the frame's current member directly, without a click in the tree or list.
    void Choose(const std::string& id) { Frame().m_strCurMemberID = id; }
    Rows Member(const std::string& id) const {
        return folder.Query(
            "Member.mdb",
            "SELECT MemberType, RemainMoney FROM MemTab_Member WHERE MemberID = '" + id + "'");
    }
    // The clock is fixed, so rows can share one EventTm; ordering by ID keeps them in the order
    // they were booked.
    Rows History(const std::string& id) const {
        return folder.Query("Member.mdb",
                            "SELECT EventTm, Event, EventMoney, DutyID, DutyDate, PubTitle FROM "
                            "MemTab_History WHERE MemberID = '" +
                                id + "' ORDER BY ID");
    }
    Rows Sales(const std::string& id) const {
        return folder.Query("Member.mdb",
                            "SELECT EventTm, AddMoney, Event, DutyID, PubTitle, Settlement FROM "
                            "MemTab_RsvSale WHERE MemberID = '" +
                                id + "' ORDER BY ID");
    }
    Rows Validity(const std::string& id) const {
        return folder.Query(
            "Member.mdb",
            "SELECT BeginTm, EndTm, Flag FROM MemTab_LimitTm WHERE MemberID = '" + id + "'");
    }
    // Takes the whole table without a member filter, so it suits a test whose income rows are all
    // expected.
    Rows Income() const {
        return folder.Query("Business.mdb",
                            "SELECT IncomeType, ResultMoney, FactMoney, Tm, UserID, UserType, "
                            "DutyID, DutyDate, PubTitle FROM BusTab_CashIncome");
    }
    long long DutyID() const { return theHolder.m_pCurDuty.GetDutyID(); }
    std::string DutyText() const { return std::to_string(DutyID()); }
    // Indexes the first row unchecked: the current duty must already have its row in Business.mdb,
    // so call this once the program has started.
    std::string DutyDate() const {
        return folder.Query("Business.mdb",
                            "SELECT DutyDate FROM BusTab_Duty WHERE DutyID = " + DutyText())[0][0];
    }
    std::string Pub() const { return theHolder.m_pCurDuty.GetPubTitle().utf8(); }
};

}  // namespace member_testing
