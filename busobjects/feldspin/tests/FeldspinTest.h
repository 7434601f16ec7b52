// A program folder with a Commodity database and both Wharfel and Feldspin registered; the
// business objects are created by class identifier, as every caller creates them.
#pragma once

#include <string>
#include <vector>

#include "DbObjectTest.h"
#include "Feldspin.h"
#include "com/activation.h"

class FeldspinTest : public dbtest::DbObjectTest {
protected:
    FeldspinTest();

    // The storage rows of a good, as "name=quantity".
    std::vector<std::string> StorageOf(const std::string& name);
    // A storage row written directly, as the goods program's stock list would show it.
    void PutStock(const std::string& name, int quantity);
    // The one storage quantity of a good; fails the test when the good has no single row.
    int Stock(const std::string& name);
    int CountRows(const std::string& table);
};

// One day of sales: a duty opened at 2024/1/1 08:00:00.
inline constexpr DATE kDutyDate = 45292.0 + 8.0 / 24;
inline constexpr LONG kDutyID = 1704067200;
