/*
 * Sets up a Commodity database on Wharfel.so, adds Feldspin.so to the same folder, and gives the
 * tests SQL helpers that look at and fill the tables without going through the business objects
 * under test.
 */
#include "FeldspinTest.h"

FeldspinTest::FeldspinTest() : DbObjectTest("Wharfel.so", database::DatabaseKind::Commodity) {
    folder_.Register("Feldspin.so");
}

std::vector<std::string> FeldspinTest::StorageOf(const std::string& name) {
    std::vector<std::string> rows;
    for (const auto& row :
         Select("SELECT * FROM ComTab_Storage WHERE CommodityName = '" + name + "'"))
        rows.push_back(row.at("CommodityName") + "=" + row.at("Quantity"));
    return rows;
}

void FeldspinTest::PutStock(const std::string& name, int quantity) {
    Run("INSERT INTO ComTab_Storage(CommodityName, Quantity) VALUES('" + name + "', " +
        std::to_string(quantity) + ")");
}

int FeldspinTest::Stock(const std::string& name) {
    auto rows = Select("SELECT Quantity FROM ComTab_Storage WHERE CommodityName = '" + name + "'");
    EXPECT_EQ(rows.size(), 1u) << name;
    // The expectation above does not end the function, so this guards the index and returns a
    // quantity no test expects.
    return rows.size() == 1 ? std::stoi(rows[0].at("Quantity")) : -999999;
}

int FeldspinTest::CountRows(const std::string& table) {
    return static_cast<int>(Select("SELECT * FROM " + table).size());
}
