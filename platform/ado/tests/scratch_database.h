// Small databases made for one test, in a folder of their own, with the column rules the
// database tool writes (width CHECKs, 16-bit range, Yes/No as 0/-1, NOCASE text).
#pragma once

#include <filesystem>
#include <string>

#include "base_testing/scratch_folder.h"

namespace ado::testing {

class ScratchFolder {
public:
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    base_testing::ScratchFolder scratch_{"nestiva-ado"};
    std::filesystem::path path_{scratch_.Path()};
};

// The cash-income table of the shift, with a counter key, and a duty table with money.
inline constexpr const char* kCashSchema = R"(
CREATE TABLE BusTab_CashIncome(
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PubTitle TEXT(30) COLLATE NOCASE CHECK(length(PubTitle) <= 30),
    Tm DATETIME,
    DutyDate DATETIME,
    DutyID INTEGER,
    IncomeType SMALLINT CHECK(IncomeType BETWEEN -32768 AND 32767),
    UserID TEXT(12) COLLATE NOCASE CHECK(length(UserID) <= 12),
    UserType TEXT(16) COLLATE NOCASE CHECK(length(UserType) <= 16),
    ResultMoney CURRENCY,
    FactMoney CURRENCY);
CREATE TABLE BusTab_Duty(
    DutyID INTEGER,
    DutyName TEXT(16) COLLATE NOCASE CHECK(length(DutyName) <= 16),
    DutyDate DATETIME,
    FactCashOnHand CURRENCY);
CREATE TABLE CurTab_Commodity(
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT(12) COLLATE NOCASE CHECK(length(UserID) <= 12),
    UnitPrice CURRENCY,
    Quantity SMALLINT CHECK(Quantity BETWEEN -32768 AND 32767),
    IsChangeStock BIT CHECK(IsChangeStock IN (0, -1)),
    Ratio DOUBLE,
    Weight REAL,
    Level BYTE,
    Note MEMO);
)";

// Creates the file with the schema (and a password when one is given), as the database tool
// would; the file is closed again on return.
void CreateDatabase(const std::string& path, const char* schema, const std::string& password = {});

}  // namespace ado::testing
