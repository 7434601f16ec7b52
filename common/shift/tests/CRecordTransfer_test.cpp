// The writers on real files: a Business-shaped source filled through sqlite3 and a shift-data
// file made by the database tool, with the statements seen through the engine's trace.
#include "common_shift/CRecordTransfer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "ProgramFolderTest.h"
#include "com/variant.h"

namespace {

using database::DatabaseKind;
using testing_support::StatementLog;

class RecordTransfer : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        folder_.CreateDatabase(DatabaseKind::Business);
        folder_.CreateDatabase(DatabaseKind::Commodity);
        folder_.CreateDatabase(DatabaseKind::Member);
        folder_.CreateDatabase(DatabaseKind::TL_Trans, "secret");
        target = _ConnectionPtr(folder_.Open(DatabaseKind::TL_Trans, "secret").get());
    }

    static DatabaseKind SourceOf(const shift::Table& table) {
        const std::string name = table.name;
        if (name.starts_with("ComTab")) return DatabaseKind::Commodity;
        if (name.starts_with("MemTab")) return DatabaseKind::Member;
        return DatabaseKind::Business;
    }

    void Sql(DatabaseKind kind, const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(folder_.DatabasePath(kind).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << "\n"
            << statement;
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // A stored value for a column: numbers as the engine keeps them, money in 1/10,000.
    static std::string Stored(const shift::Column& column, int row) {
        switch (column.type) {
            case adInteger:
                return std::to_string(1000 + row);
            case adSmallInt:
                return std::to_string(row % 5 + 1);
            case adCurrency:
                return std::to_string(125000 + row);
            case adDate:
                return "45292.5";
            default:
                return "'t" + std::to_string(row % 10) + "'";
        }
    }

    // Source rows of a table with every column given, except those overridden.
    void AddSourceRow(const shift::Table& table, int row,
                      const std::vector<std::pair<std::string, std::string>>& overrides = {}) {
        std::string names, values;
        for (const auto& column : table.columns) {
            std::string value = Stored(column, row);
            for (const auto& [name, given] : overrides)
                if (name == column.name) value = given;
            names += (names.empty() ? "" : ",") + std::string(column.name);
            values += (values.empty() ? "" : ",") + value;
        }
        Sql(SourceOf(table),
            "INSERT INTO " + std::string(table.name) + "(" + names + ") VALUES(" + values + ")");
    }

    _RecordsetPtr Source(const shift::Table& table, const std::string& order = {}) {
        auto connection = folder_.Open(SourceOf(table));
        sources.push_back(connection);
        return _ConnectionPtr(connection.get())
            .Execute(std::string("SELECT * FROM ") + table.name + order, &affected, adCmdText);
    }

    std::vector<std::vector<com::Variant>> TargetRows(const shift::Table& table) {
        std::vector<std::vector<com::Variant>> rows;
        _RecordsetPtr set =
            target.Execute(std::string("SELECT * FROM ") + table.name, &affected, adCmdText);
        while (!set.GetEOF()) {
            std::vector<com::Variant> row;
            for (const auto& column : table.columns)
                row.push_back(
                    set.GetFields().GetItem(com::Variant::FromUtf8(column.name)).GetValue());
            rows.push_back(row);
            set.MoveNext();
        }
        return rows;
    }

    static std::string Text(const VARIANT& v) {
        com::Variant text;
        if (v.vt == VT_NULL) return "NULL";
        EXPECT_EQ(VariantChangeType(&text, &v, 0, VT_BSTR), S_OK);
        return com::Variant(text).vt == VT_BSTR ? com::Bstr(text.bstrVal).utf8() : "?";
    }

    com::Variant affected;
    _ConnectionPtr target;
    std::vector<com::ComPtr<_Connection>> sources;
    CRecordTransfer transfer;
};

TEST_F(RecordTransfer, EveryTableGoesAcrossWithItsStatementAndParameters) {
    for (int t = 0; t < shift::kTableCount; ++t) {
        const auto index = static_cast<shift::TableIndex>(t);
        const shift::Table& table = shift::TableAt(index);
        SCOPED_TRACE(table.name);
        AddSourceRow(table, 1);
        AddSourceRow(table, 2);
        auto source = Source(table);
        StatementLog log;
        EXPECT_EQ(transfer.Transfer(index, source.get(), target.get()), 1);
        ASSERT_EQ(log.Statements().size(), 2u);
        for (const auto& statement : log.Statements()) {
            EXPECT_EQ(statement.text, table.insert);
            ASSERT_EQ(statement.parameters.size(), table.columns.size());
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                EXPECT_EQ(statement.parameters[i].name, table.columns[i].name);
                EXPECT_EQ(statement.parameters[i].type, table.columns[i].type);
                EXPECT_EQ(statement.parameters[i].size, table.columns[i].size);
            }
        }
        const auto rows = TargetRows(table);
        ASSERT_EQ(rows.size(), 2u);
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const auto& column = table.columns[i];
            std::string expected = Stored(column, 2);
            if (column.type == adBSTR) expected = expected.substr(1, expected.size() - 2);
            if (column.type == adCurrency) expected = "12.5002";
            if (column.type == adDate) expected = Text(com::Variant::FromDate(45292.5));
            EXPECT_EQ(Text(rows[1][i]), expected) << column.name;
        }
    }
}

TEST_F(RecordTransfer, StatementsAreTheFileFormatsOwn) {
    EXPECT_EQ(std::string(shift::TableAt(shift::kSell).insert),
              "INSERT INTO ComTab_Sell(CheckOutID,PubTitle,DutyID,DutyDate,DealTm,CommodityName,"
              "UnitPriceAfterDiscount,Quantity,PaymentMode,Remark) VALUES(?,?,?,?,?,?,?,?,?,?)");
    EXPECT_EQ(std::string(shift::TableAt(shift::kUseHistory).insert),
              "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, MachineID, "
              "MachineType, IPAddr) VALUES(?,?,?,?,?,?,?)");
}

struct NullCase {
    shift::TableIndex table;
    const char* column;
    const char* becomes;  // nullptr: the copy raises
};

TEST_F(RecordTransfer, NullRulesFillTextsAndNumbersOrTheCopyRaisesWithEarlierRowsKept) {
    const NullCase cases[] = {
        {shift::kUser, "Company", ""},
        {shift::kUser, "RemainRsvMoney", "0"},
        {shift::kUser, "Name", ""},
        {shift::kUser, "AdvPaymentCash", "0"},
        {shift::kSell, "CheckOutID", "0"},
        {shift::kRsvSale, "Flag", "0"},
        {shift::kCashIncome, "UserType", ""},
        {shift::kUser, "PaymentTm", nullptr},
        {shift::kUser, "RegisterTm", nullptr},
        {shift::kDuty, "Principal", nullptr},
        {shift::kEvent, "EventLevel", nullptr},
    };
    int checkOut = 0;
    for (const auto& c : cases) {
        const shift::Table& table = shift::TableAt(c.table);
        SCOPED_TRACE(std::string(table.name) + "." + c.column);
        Sql(SourceOf(table), std::string("DELETE FROM ") + table.name);
        target.Execute(std::string("DELETE FROM ") + table.name, &affected, adCmdText);
        checkOut += 10;
        AddSourceRow(table, checkOut);
        AddSourceRow(table, checkOut + 1, {{c.column, "NULL"}});
        auto source = Source(table);
        std::size_t at = 0;
        while (std::string(table.columns[at].name) != c.column) ++at;
        if (c.becomes) {
            EXPECT_EQ(transfer.Transfer(c.table, source.get(), target.get()), 1);
            const auto rows = TargetRows(table);
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(Text(rows[1][at]), c.becomes);
            EXPECT_EQ(rows[1][at].vt, table.columns[at].valueType == VT_BSTR ? VT_BSTR
                                      : table.columns[at].type == adCurrency ? VT_CY
                                                                             : VT_I4);
        } else {
            EXPECT_THROW(transfer.Transfer(c.table, source.get(), target.get()), com::ComError);
            EXPECT_EQ(TargetRows(table).size(), 1u);
        }
    }
}

TEST_F(RecordTransfer, StartsAtTheCurrentRowAndLeavesTheSourceAtItsEnd) {
    const shift::Table& table = shift::TableAt(shift::kCashIncome);
    auto empty = Source(table);
    EXPECT_EQ(transfer.TransferCashIncome(empty.get(), target.get()), 1);
    for (int row = 1; row <= 5; ++row) AddSourceRow(table, row);
    auto source = Source(table, " ORDER BY DutyID");
    source.MoveNext();
    source.MoveNext();
    EXPECT_EQ(transfer.TransferCashIncome(source.get(), target.get()), 1);
    EXPECT_TRUE(source.GetEOF());
    const auto rows = TargetRows(table);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Text(rows[0][3]), "1003");
    EXPECT_EQ(transfer.TransferCashIncome(source.get(), target.get()), 1);
    EXPECT_EQ(TargetRows(table).size(), 3u);
}

TEST_F(RecordTransfer, AFailedInsertKeepsTheRowsBeforeAndStopsOnTheFailingRow) {
    const shift::Table& table = shift::TableAt(shift::kUser);
    for (int row = 1; row <= 5; ++row) AddSourceRow(table, row);
    // The file takes one row per check-out: the third is there already.
    auto third = Source(table, " WHERE CheckOutID = 1003");
    EXPECT_EQ(transfer.TransferUser(third.get(), target.get()), 1);
    auto source = Source(table, " ORDER BY CheckOutID");
    EXPECT_EQ(transfer.TransferUser(source.get(), target.get()), 0);
    ASSERT_FALSE(source.GetEOF());
    EXPECT_EQ(Text(source.GetFields().GetItem(com::Variant::FromUtf8("CheckOutID")).GetValue()),
              "1003");
    EXPECT_EQ(TargetRows(table).size(), 3u);
}

TEST_F(RecordTransfer, MachineTypeTravelsAsTextAndAnEmptyOneFailsItsInsert) {
    const shift::Table& table = shift::TableAt(shift::kUseHistory);
    AddSourceRow(table, 1, {{"MachineType", "2"}});
    EXPECT_EQ(transfer.TransferUseHistory(Source(table).get(), target.get()), 1);
    auto rows = TargetRows(table);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][5].vt, VT_I2);
    EXPECT_EQ(rows[0][5].iVal, 2);

    Sql(DatabaseKind::Business, "DELETE FROM BusTab_UseHistory");
    AddSourceRow(table, 2, {{"MachineType", "NULL"}, {"MachineID", "NULL"}});
    StatementLog log;
    EXPECT_EQ(transfer.TransferUseHistory(Source(table).get(), target.get()), 0);
    EXPECT_EQ(TargetRows(table).size(), 1u);
}

TEST_F(RecordTransfer, AMissingFieldOrRecordSetRaises) {
    const shift::Table& table = shift::TableAt(shift::kStafferUse);
    AddSourceRow(table, 1);
    auto connection = folder_.Open(DatabaseKind::Business);
    auto partial = _ConnectionPtr(connection.get())
                       .Execute(
                           "SELECT PubTitle, DutyDate, DutyID, UserID, BeginTm FROM "
                           "BusTab_StafferUse",
                           &affected, adCmdText);
    EXPECT_THROW(transfer.TransferStafferUse(partial.get(), target.get()), com::ComError);
    EXPECT_THROW(transfer.TransferStafferUse(nullptr, target.get()), com::ComError);
    EXPECT_TRUE(TargetRows(table).empty());
}

}  // namespace
