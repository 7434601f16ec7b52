// A member's validity period and points: the reads that give no default for NULL, and the
// updates that never add a row.
#include "KinneryTest.h"

namespace {

using dbtest::Text;

class MemberLimitTmMTest : public KinneryTest {
protected:
    MemberLimitTmMTest() : limits_(Create<Idb_MemberLimitTmM>(CLSID_db_MemberLimitTmM)) {}

    com::ComPtr<Idb_MemberLimitTmM> limits_;
};

TEST_F(MemberLimitTmMTest, ValidRangeIsTheEndOfThePeriodAndPointsAreTheFlag) {
    _Connection* c = connection_.get();
    // The argument order is start, end, points. Start and end differ so that the read below shows
    // which of the two GetValidRange returns.
    ASSERT_EQ(limits_->Add(Text("M001"), 45000.0, 45365.0, 120, c), S_OK);
    ASSERT_EQ(limits_->Add(Text("M002"), 0.0, 0.0, 0, c), S_OK);
    DATE valid = -1;
    LONG points = -1;
    ASSERT_EQ(limits_->GetValidRange(Text("M001"), c, &valid), S_OK);
    EXPECT_EQ(valid, 45365.0);
    ASSERT_EQ(limits_->GetMemberDot(Text("M001"), c, &points), S_OK);
    EXPECT_EQ(points, 120);
    // A stored zero date reads back as 0 with S_OK. It is a value, unlike the NULL that fails in
    // the next test.
    ASSERT_EQ(limits_->GetValidRange(Text("M002"), c, &valid), S_OK);
    EXPECT_EQ(valid, 0.0);

    ASSERT_EQ(limits_->UpdateValidDate(Text("M001"), 45730.5, c), S_OK);
    // Points are stored as given, negative numbers included, and the new value replaces the 120
    // instead of being added to it.
    ASSERT_EQ(limits_->UpdateMemberDot(Text("M001"), -3, c), S_OK);
    ASSERT_EQ(limits_->GetValidRange(Text("M001"), c, &valid), S_OK);
    EXPECT_EQ(valid, 45730.5);
    ASSERT_EQ(limits_->GetMemberDot(Text("M001"), c, &points), S_OK);
    EXPECT_EQ(points, -3);

    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(limits_->GetDotRt(Text("M001"), c, rows.Out()), S_OK);
    auto read = dbtest::ReadRows(rows.get());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]["Flag"], "-3");
    // Compared with the column as the database gives it, so the test does not depend on how a date
    // is written as text.
    EXPECT_EQ(read[0]["BeginTm"], Select("SELECT BeginTm FROM MemTab_LimitTm WHERE "
                                         "MemberID = 'M001'")[0]["BeginTm"]);

    ASSERT_EQ(limits_->Remove(Text("M001"), c), S_OK);
    EXPECT_EQ(Select("SELECT * FROM MemTab_LimitTm").size(), 1u);
}

TEST_F(MemberLimitTmMTest, NullOrMissingRowFailsTheReadAndLeavesTheOutput) {
    // Names MemberID only, which leaves the end of the period and the points NULL.
    Run("INSERT INTO MemTab_LimitTm(MemberID) VALUES('N001')");
    struct Case {
        const char* member;
        HRESULT status;
    };
    // The two failures stay distinct: a row holding NULL gives a type mismatch, no row at all
    // gives the no-current-record error. A caller can therefore tell an unset value from an
    // unknown member, which the scalar reads of Idb_MemberM do not allow, as they turn NULL into 0
    // or empty text.
    const Case cases[] = {{"N001", DISP_E_TYPEMISMATCH}, {"M404", ADO_E_NOCURRENTRECORD}};
    for (const Case& c : cases) {
        DATE valid = 123.0;
        LONG points = 456;
        EXPECT_EQ(limits_->GetValidRange(Text(c.member), connection_.get(), &valid), c.status)
            << c.member;
        EXPECT_EQ(limits_->GetMemberDot(Text(c.member), connection_.get(), &points), c.status)
            << c.member;
        // The markers 123 and 456 survive both failures, so the outputs are written on success
        // only.
        EXPECT_EQ(valid, 123.0);
        EXPECT_EQ(points, 456);
    }
}

TEST_F(MemberLimitTmMTest, UpdatesOfAMemberWithoutARowAddNone) {
    _Connection* c = connection_.get();
    // An UPDATE or DELETE that matches no row counts as success. A caller that needs the row has
    // to add it first.
    EXPECT_EQ(limits_->UpdateValidDate(Text("M404"), 45000.0, c), S_OK);
    EXPECT_EQ(limits_->UpdateMemberDot(Text("M404"), 10, c), S_OK);
    EXPECT_EQ(limits_->Remove(Text("M404"), c), S_OK);
    EXPECT_TRUE(Select("SELECT * FROM MemTab_LimitTm").empty());
    auto caller = dbtest::CallerRecordset();
    // A raw copy of the pointer, so `caller` goes on owning the old recordset while the method
    // overwrites the copy.
    _Recordset* rows = caller.get();
    ASSERT_EQ(limits_->GetDotRt(Text("M404"), c, &rows), S_OK);
    // Attach takes over the reference the method returned without adding one, so it is released
    // once.
    com::ComPtr<_Recordset> owned = com::ComPtr<_Recordset>::Attach(rows);
    EXPECT_NE(rows, caller.get());
    // Unlike the scalar reads, a recordset for an unknown member succeeds and is empty.
    EXPECT_TRUE(dbtest::ReadRows(rows).empty());
}

TEST_F(MemberLimitTmMTest, UpdatesBindTheNewValueFirstAndTheMemberLast) {
    // Parameters bind by position. In the other order the member number would land in the SET
    // clause and the new value in the WHERE clause.
    dbtest::ExpectQueries({
        {"validity",
         [this] { return limits_->UpdateValidDate(Text("M1"), 1.0, connection_.get()); },
         "UPDATE MemTab_LimitTm SET EndTm = ? WHERE MemberID = ?",
         {"EndTm:7:8", "MemberID:8:12"}},
        {"points",
         [this] { return limits_->UpdateMemberDot(Text("M1"), 5, connection_.get()); },
         "UPDATE MemTab_LimitTm SET Flag = ? WHERE MemberID = ?",
         {"Flag:3:4", "MemberID:8:12"}},
    });
}

TEST_F(MemberLimitTmMTest, SecondRowForAMemberIsAddedAtThisLevel) {
    ASSERT_EQ(limits_->Add(Text("M001"), 1.0, 2.0, 0, connection_.get()), S_OK);
    // Neither Add nor the table refuses the second row, so keeping one row per member is up to the
    // caller.
    EXPECT_EQ(limits_->Add(Text("M001"), 3.0, 4.0, 0, connection_.get()), S_OK);
    EXPECT_EQ(Select("SELECT * FROM MemTab_LimitTm").size(), 2u);
}

TEST_F(MemberLimitTmMTest, FailedRecordsetReadLeavesTheCallersVariable) {
    CloseConnection();
    // The false flag says that GetDotRt does not clear the pointer first: after a failure it still
    // holds what the caller put there.
    dbtest::ExpectFailedRecordsets({
        {"GetDotRt",
         [this](_Recordset** rs) { return limits_->GetDotRt(Text("M001"), connection_.get(), rs); },
         false},
    });
}

}  // namespace
