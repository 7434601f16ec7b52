// The query convention once, for every query method of the database objects: which values mean
// "not given", how the conditions join the base statement, and in which order their parameters
// follow. The tables of the objects keep only their own columns and order.
#include "dbframe/QueryCommand.h"

#include <gtest/gtest.h>

#include <functional>

#include "DbObjectTest.h"

namespace {

// Opens every assembled statement on a real Commodity database, so Query succeeds only if the text
// is valid SQL for ComTab_Sell and its placeholders have their parameters.
class QueryCommandTest : public testing_support::ProgramFolderTest {
protected:
    QueryCommandTest() {
        folder_.CreateDatabase(database::DatabaseKind::Commodity);
        connection_ = folder_.Open(database::DatabaseKind::Commodity);
    }

    // Runs the base statement over ComTab_Sell with the filters the case adds.
    HRESULT Query(const std::function<void(dbframe::QueryCommand&)>& filters) {
        // A new command for each call starts again with the WHERE separator and no parameters, so
        // nothing carries over from one case to the next.
        dbframe::QueryCommand command("SELECT * FROM ComTab_Sell");
        filters(command);
        com::ComPtr<_Recordset> rows;
        return command.Open(connection_.get(), rows.Out());
    }

    com::ComPtr<_Connection> connection_;
};

TEST_F(QueryCommandTest, OnlyGivenFiltersJoinInTheirOrderEachWithItsParameter) {
    using Command = dbframe::QueryCommand;
    const std::string base = "SELECT * FROM ComTab_Sell";
    // Null and empty are kept apart to cover both forms of a text of length 0.
    const com::Bstr name("可乐"), empty(""), null;
    // Each case gives a name, the call, the expected text and the expected parameters in append
    // order, written as name:type:size. "DealTm:7:8" is an adDate of size 8, "CommodityName:8:16"
    // an adBSTR of size 16.
    const std::vector<dbtest::QueryCase> cases = {
        {"nothing given: the base alone",
         [&] {
             // Every value is the one its method skips: null, empty, 0.0, 0, 0 and the selector 2.
             return Query([&](Command& q) {
                 q.Text(" PubTitle = ?", "PubTitle", null.get(), 30)
                     .Text(" CommodityName = ?", "CommodityName", empty.get(), 16)
                     .Date(" DealTm >= ?", "DealTm", 0.0)
                     .Short(" PaymentMode = ?", "PaymentMode", 0)
                     .Long(" DutyID = ?", "DutyID", 0)
                     .Balance(2, " Quantity = 0", " Quantity <> 0");
             });
         },
         base,
         {}},
        {"the first given condition opens WHERE, the next ones AND",
         [&] {
             // The date is an OLE date whose fraction .5 means noon; it is bound as a parameter
             // and so does not show in the expected text.
             return Query([&](Command& q) {
                 q.Text(" CommodityName = ?", "CommodityName", name.get(), 16)
                     .Date(" DealTm >= ?", "DealTm", 45292.5)
                     .Long(" DutyID = ?", "DutyID", 7);
             });
         },
         base + " WHERE CommodityName = ? AND DealTm >= ? AND DutyID = ?",
         {"CommodityName:8:16", "DealTm:7:8", "DutyID:3:4"}},
        {"a single blank is a given text, a moment after 0 a given date",
         [&] {
             // The length is taken without trimming, so a blank counts as 1 character. 1.0 / 86400
             // is one second as a fraction of a day, which differs from 0.0.
             const com::Bstr blank(" ");
             return Query([&](Command& q) {
                 q.Text(" CommodityName = ?", "CommodityName", blank.get(), 16)
                     .Date(" DealTm <= ?", "DealTm", 1.0 / 86400);
             });
         },
         base + " WHERE CommodityName = ? AND DealTm <= ?",
         {"CommodityName:8:16", "DealTm:7:8"}},
        {"a filter not given leaves no gap",
         [&] {
             // The empty text returns before it touches the separator, so PaymentMode still opens
             // with WHERE.
             return Query([&](Command& q) {
                 q.Text(" CommodityName = ?", "CommodityName", empty.get(), 16)
                     .Short(" PaymentMode = ?", "PaymentMode", 1);
             });
         },
         base + " WHERE PaymentMode = ?",
         {"PaymentMode:2:2"}},
        {"a code's own sentinel means not given, 0 is then a value",
         [&] {
             // The first value equals its sentinel -1 and is skipped. The second compares 0 with
             // -1, so the 0 that the default would drop is bound.
             return Query([&](Command& q) {
                 q.Short(" PaymentMode = ?", "PaymentMode", -1, -1)
                     .Short(" Quantity = ?", "Quantity", 0, -1);
             });
         },
         base + " WHERE Quantity = ?",
         {"Quantity:2:2"}},
        {"a balance selector adds its comparison without a parameter",
         [&] {
             // 0 picks the equal text, 1 and -1 the differing one. None of these texts has a
             // placeholder, so the expected parameter list is empty.
             return Query([&](Command& q) {
                 q.Balance(0, " Quantity = 0", " Quantity <> 0")
                     .Balance(1, " PaymentMode = 0", " PaymentMode <> 0")
                     .Balance(-1, " DutyID = 0", " DutyID <> 0");
             });
         },
         base + " WHERE Quantity = 0 AND PaymentMode <> 0 AND DutyID <> 0",
         {}},
        {"a tail follows the filters",
         [&] {
             // Tail joins its text without a separator, so the leading blank has to be part of it.
             return Query(
                 [&](Command& q) { q.Long(" DutyID = ?", "DutyID", 7).Tail(" ORDER BY DealTm"); });
         },
         base + " WHERE DutyID = ? ORDER BY DealTm",
         {"DutyID:3:4"}},
    };
    dbtest::ExpectQueries(cases);
}

}  // namespace
