// Saving a duty or a check-out replaces the row of its key: one transaction on the caller's
// connection, undone when the new row is refused.
#include <functional>

#include "YarrickTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// One key serves both kinds: duties and check-outs go to different tables, so they do not meet.
constexpr LONG kKey = 1704096000;

// Lets a test run the same steps over the duty and the check-out by way of Kinds(). The saves go
// through the fixture's connection_, so a transaction begun on it is the caller's transaction for
// the save.
class YarrickReplacingInsertTest : public YarrickTest {
protected:
    // Saves the duty kKey (as its DutyName) or the check-out kKey (as its Name).
    HRESULT SaveDuty(const char* name) {
        // A new object for each save: whatever makes the second save replace the first is found in
        // the database, not remembered by the object.
        auto duty = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
        return duty->Add(kKey, Text("网吧一号"), kDay, Text(name), TenThousandths(0),
                         TenThousandths(10000), TenThousandths(0), TenThousandths(0),
                         TenThousandths(0), TenThousandths(0), Text("张三"), TenThousandths(-10000),
                         connection_.get());
    }
    HRESULT SaveCheckOut(const char* name) {
        auto users = Create<Ibus_UserInfoB>(CLSID_bus_UserInfoB);
        return users->Add(kKey, Text("网吧一号"), 17, kDay, Text("A0001"), Text("普通用户"),
                          Text(name), Text("11"), Text("110101199001011234"), Text(""),
                          Text("中国"), Text(""), kDay + 9 * kHour, TenThousandths(100000),
                          TenThousandths(0), TenThousandths(0), TenThousandths(45000),
                          TenThousandths(5000), TenThousandths(0), TenThousandths(50000),
                          TenThousandths(50000), kDay + 9 * kHour, connection_.get());
    }

    // What differs between the two kinds. The save is called through its member pointer; in the
    // statement log, remove must match a whole statement and insert only the beginning of one.
    struct Kind {
        const char* name;
        HRESULT (YarrickReplacingInsertTest::*save)(const char*);
        const char* rows;  // the saved rows, by the column the save names
        const char* remove;
        const char* insert;
    };
    static const std::vector<Kind>& Kinds() {
        static const std::vector<Kind> kinds = {
            {"duty", &YarrickReplacingInsertTest::SaveDuty,
             "SELECT DutyName AS Saved FROM BusTab_Duty",
             "DELETE * FROM BusTab_Duty WHERE DutyID = ?", "INSERT INTO BusTab_Duty("},
            {"check-out", &YarrickReplacingInsertTest::SaveCheckOut,
             "SELECT Name AS Saved FROM BusTab_User",
             "DELETE * FROM BusTab_User WHERE CheckOutID = ?", "INSERT INTO BusTab_User("},
        };
        return kinds;
    }

    std::vector<std::string> Saved(const Kind& kind) {
        std::vector<std::string> saved;
        for (auto& row : Select(kind.rows)) saved.push_back(row["Saved"]);
        return saved;
    }
    // The connection is left outside any transaction: a new one can begin.
    void ExpectNoTransactionLeft() {
        LONG level = 0;
        // The rollback follows at once, so that the check itself leaves no transaction open for
        // the next round.
        EXPECT_EQ(connection_->BeginTrans(&level), S_OK);
        EXPECT_EQ(connection_->RollbackTrans(), S_OK);
    }
};

TEST_F(YarrickReplacingInsertTest, SavingTwiceWithOneKeyLeavesOneRowWithTheSecondValues) {
    for (const auto& kind : Kinds()) {
        // Made anew for each kind, so that the count of four covers the two saves of this kind
        // alone.
        testing_support::StatementLog log;
        EXPECT_EQ((this->*kind.save)("第一次"), S_OK) << kind.name;
        EXPECT_EQ((this->*kind.save)("第二次"), S_OK) << kind.name;
        // Remove by the key, then add, each time.
        ASSERT_EQ(log.Statements().size(), 4u) << kind.name;
        // Statements 0 and 2 are the removals, 1 and 3 the inserts that follow them. The removal
        // takes one parameter, the key.
        for (int i : {0, 2}) {
            EXPECT_EQ(log.Statements()[i].text, kind.remove) << kind.name;
            EXPECT_EQ(dbtest::ParametersOf(log.Statements()[i]).size(), 1u) << kind.name;
            EXPECT_EQ(log.Statements()[i + 1].text.rfind(kind.insert, 0), 0u) << kind.name;
        }
        EXPECT_EQ(Saved(kind), std::vector<std::string>{"第二次"}) << kind.name;
        ExpectNoTransactionLeft();
    }
}

TEST_F(YarrickReplacingInsertTest, RefusedSaveKeepsTheOldRowAndReturnsTheRefusal) {
    // DutyName holds 16 characters, Name 30.
    const std::string tooLong(31, 'x');
    // 31 characters exceed both limits, 16 and 30, so one text is refused for either kind.
    for (const auto& kind : Kinds()) {
        ASSERT_EQ((this->*kind.save)("旧的"), S_OK) << kind.name;
        // The removal goes before the insert; were it not undone together with the refused insert,
        // the list below would be empty.
        EXPECT_EQ((this->*kind.save)(tooLong.c_str()), DB_E_DATAOVERFLOW) << kind.name;
        EXPECT_EQ(Saved(kind), std::vector<std::string>{"旧的"}) << kind.name;
        ExpectNoTransactionLeft();
    }
}

TEST_F(YarrickReplacingInsertTest, UseHistoryIsNoReplacingInsert) {
    // Unlike the two kinds above, the same values saved twice under one key stay as two rows.
    auto history = Create<Ibus_UseHistoryB>(CLSID_bus_UseHistoryB);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(history->Add(kKey, kDay, kDay + kHour, 2, Text("01"), 1, Text("127.0.0.2"),
                               connection_.get()),
                  S_OK);
    }
    EXPECT_EQ(Select("SELECT * FROM BusTab_UseHistory").size(), 2u);
}

TEST_F(YarrickReplacingInsertTest, InsideTheCallersTransactionTheCallerDecides) {
    for (const auto& kind : Kinds()) {
        ASSERT_EQ((this->*kind.save)("旧的"), S_OK) << kind.name;
        LONG level = 0;
        ASSERT_EQ(connection_->BeginTrans(&level), S_OK);
        EXPECT_EQ((this->*kind.save)("新的"), S_OK) << kind.name;
        // Still the caller's transaction: undoing it undoes the save.
        EXPECT_EQ(connection_->RollbackTrans(), S_OK) << kind.name;
        EXPECT_EQ(Saved(kind), std::vector<std::string>{"旧的"}) << kind.name;

        // The refusal must not end the caller's transaction either: the rollback still finds it
        // open, and the old row is there afterwards.
        ASSERT_EQ(connection_->BeginTrans(&level), S_OK);
        EXPECT_EQ((this->*kind.save)(std::string(31, 'x').c_str()), DB_E_DATAOVERFLOW) << kind.name;
        EXPECT_EQ(connection_->RollbackTrans(), S_OK) << kind.name;
        EXPECT_EQ(Saved(kind), std::vector<std::string>{"旧的"}) << kind.name;
    }
}

TEST_F(YarrickReplacingInsertTest, DatabaseHeldByAnotherProgramFailsTheSaveAndKeepsTheRow) {
    const Kind& duty = Kinds()[0];
    ASSERT_EQ(SaveDuty("旧的"), S_OK);
    {
        // The lock is held only within this block. It must be gone before the checks below, which
        // need the database themselves.
        auto other = dbtest::HoldWriteLock(folder_, kind_);
        EXPECT_EQ(SaveDuty("新的"), STG_E_LOCKVIOLATION);
    }
    EXPECT_EQ(Saved(duty), std::vector<std::string>{"旧的"});
    ExpectNoTransactionLeft();
}

}  // namespace
