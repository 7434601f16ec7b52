// The member accounts: the member filter, the balance moved only inside the database, the
// scalar reads and their NULL rule, and bad input.
#include "KinneryTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Defaults that fit their columns, so a test states only the fields it is about. The certificate
// number has 18 characters and so fills its column exactly. Designated initialisers must keep the
// order of the fields below.
struct Member {
    const char* id;
    const char* type = "VIP";
    const char* name = "张三";
    const char* certificateType = "01";
    const char* certificateID = "110101199001011234";
    const char* company = "Acme";
    const char* country = "CN";
    const char* pubTitle = "Harbour";
    std::int64_t money = 0;
};

class MemberMTest : public KinneryTest {
protected:
    MemberMTest() : members_(Create<Idb_MemberM>(CLSID_db_MemberM)) {}

    // Detail, password, remark and opening day are fixed, so tests can compare them with known
    // values. Without a connection argument the fixture's own is used.
    HRESULT Add(const Member& m, _Connection* connection = nullptr) {
        return members_->Add(Text(m.id), Text(m.type), Text(m.name), Text(m.certificateType),
                             Text(m.certificateID), Text(m.company), Text(m.country),
                             Text("detail"), Text("pw"), 45000.25, TenThousandths(m.money),
                             Text(m.pubTitle), Text("remark"),
                             connection ? connection : connection_.get());
    }
    // The filter arguments in order: member number, type, name, certificate type and number,
    // company, nationality, cafe.
    std::vector<dbtest::Row> List(std::vector<const char*> f) {
        // The list needs eight entries, since f[0] to f[7] are read without a check of its size.
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(members_->ListByQuery(Text(f[0]), Text(f[1]), Text(f[2]), Text(f[3]), Text(f[4]),
                                        Text(f[5]), Text(f[6]), Text(f[7]), connection_.get(),
                                        rows.Out()),
                  S_OK);
        return dbtest::ReadRows(rows.get());
    }
    // Returns the status and takes the output from outside, so that tests can also look at the
    // total after a failed call.
    HRESULT Sum(std::vector<const char*> f, CY* total) {
        return members_->GetSumMoneyByQuery(Text(f[0]), Text(f[1]), Text(f[2]), Text(f[3]),
                                            Text(f[4]), Text(f[5]), Text(f[6]), Text(f[7]),
                                            connection_.get(), total);
    }
    std::int64_t Balance(const char* id) {
        // The -1 shows up if GetMoney succeeds without writing its output; a seed of 0 would hide
        // that.
        CY money = TenThousandths(-1);
        EXPECT_EQ(members_->GetMoney(Text(id), connection_.get(), &money), S_OK);
        return money.int64;
    }

    com::ComPtr<Idb_MemberM> members_;
};

std::vector<std::string> Ids(const std::vector<dbtest::Row>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.at("MemberID"));
    // The queries have no ORDER BY, so the numbers are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(MemberMTest, FilterBuildsItsStatementFromTheGivenTextsOnly) {
    using F = std::vector<const char*>;
    std::vector<dbtest::QueryCase> cases;
    // Files two cases for one set of filters, one for the list and one for the sum. Both have to
    // give the same WHERE text and parameters, which keeps a list and its total over the same
    // members.
    auto add = [&](const char* what, F f, std::string text, std::vector<std::string> params) {
        cases.push_back({what,
                         [this, f] {
                             // The recordset lives inside the closure and is released as soon as
                             // the call has been made; the statement is what the case compares.
                             com::ComPtr<_Recordset> rows;
                             return members_->ListByQuery(
                                 Text(f[0]), Text(f[1]), Text(f[2]), Text(f[3]), Text(f[4]),
                                 Text(f[5]), Text(f[6]), Text(f[7]), connection_.get(), rows.Out());
                         },
                         "SELECT * FROM MemTab_Member" + text, params});
        cases.push_back({what,
                         [this, f] {
                             CY total;
                             return Sum(f, &total);
                         },
                         "SELECT SUM(RemainMoney) AS TotalMoney FROM MemTab_Member" + text,
                         params});
    };
    // Null and empty text are mixed on purpose: both mean not given, and the statement has no
    // WHERE at all.
    add("nothing given", {"", nullptr, "", "", nullptr, "", "", ""}, "", {});
    add("a member number alone is the key query", {"M001", "", "", "", "", "", "", ""},
        " WHERE MemberID = ?", {"MemberID:8:12"});
    // All eight values are given, yet one parameter is bound: with a number present the other
    // seven are never looked at.
    add("a member number switches every other filter off",
        {"M001", "VIP", "Li", "01", "123", "Acme", "CN", "Harbour"}, " WHERE MemberID = ?",
        {"MemberID:8:12"});
    add("type and cafe", {"", "VIP", "", "", "", "", "", "Harbour"},
        " WHERE MemberType = ? AND PubTitle = ?", {"MemberType:8:16", "PubTitle:8:30"});
    // The certificate type binds at 30 here but at 2 in Add and Update, so the filter's widths are
    // not those of the columns.
    add("every filter but the number, certificate and nationality at width 30",
        {nullptr, "VIP", "Li", "01", "123", "Acme", "CN", "Harbour"},
        " WHERE MemberType = ? AND Name = ? AND CertificateType = ? AND CertificateID = ? AND "
        "Company = ? AND Country = ? AND PubTitle = ?",
        {"MemberType:8:16", "Name:8:30", "CertificateType:8:30", "CertificateID:8:30",
         "Company:8:30", "Country:8:30", "PubTitle:8:30"});
    // Text counts as given by its length and is not trimmed, so one blank is searched for as a
    // name.
    add("a single blank is a filter", {"", "", " ", "", "", "", "", ""}, " WHERE Name = ?",
        {"Name:8:30"});
    add("only the last filter starts with WHERE", {"", "", "", "", "", "", "CN", ""},
        " WHERE Country = ?", {"Country:8:30"});
    dbtest::ExpectQueries(cases);
}

TEST_F(MemberMTest, MemberNumberFindsItsMemberEvenWhereTheOtherFiltersWouldNot) {
    // M001 differs from the other two in type, and M003 from M002 in PubTitle, so each query below
    // can be told apart by the numbers it returns.
    ASSERT_EQ(Add({.id = "M001", .type = "VIP", .money = 100000}), S_OK);
    ASSERT_EQ(Add({.id = "M002", .type = "Normal", .money = 30000}), S_OK);
    ASSERT_EQ(Add({.id = "M003", .type = "Normal", .pubTitle = "Other", .money = 5000}), S_OK);

    // M001 is of type VIP and PubTitle Harbour. It is found although Normal and Other are asked
    // for, because the number alone decides.
    EXPECT_EQ(Ids(List({"m001", "Normal", "", "", "", "", "", "Other"})),
              std::vector<std::string>{"M001"});  // keys compare without case, as Jet's do
    EXPECT_EQ(Ids(List({"", "", "", "", "", "", "", ""})),
              (std::vector<std::string>{"M001", "M002", "M003"}));
    // M003 is Normal too but has PubTitle Other, so both conditions together leave M002.
    EXPECT_EQ(Ids(List({"", "Normal", "", "", "", "", "", "Harbour"})),
              std::vector<std::string>{"M002"});

    CY total = TenThousandths(1);
    ASSERT_EQ(Sum({"M001", "Normal", "", "", "", "", "", ""}, &total), S_OK);
    // The number also overrides the type for the sum: the balance of M001 comes back whole, not 0.
    EXPECT_EQ(total.int64, 100000);
    ASSERT_EQ(Sum({"", "Normal", "", "", "", "", "", ""}, &total), S_OK);
    // M002 and M003 together: 30000 + 5000 = 35000, which is 3.5.
    EXPECT_EQ(total.int64, 35000);
    // The total is preset by the earlier calls, so 0 here shows that the empty sum was really
    // written.
    ASSERT_EQ(Sum({"", "Nobody", "", "", "", "", "", ""}, &total), S_OK);
    EXPECT_EQ(total.int64, 0);
}

TEST_F(MemberMTest, AddStoresEveryColumnAndUpdateRewritesAllButTheOpeningDay) {
    ASSERT_EQ(Add({.id = "M001", .money = 125000}), S_OK);
    auto before = Select("SELECT * FROM MemTab_Member");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]["Name"], "张三");
    EXPECT_EQ(before[0]["CertificateID"], "110101199001011234");
    // CY counts ten-thousandths: 125000 / 10000 = 12.5.
    EXPECT_EQ(before[0]["RemainMoney"], "12.5");
    EXPECT_EQ(before[0]["Pswd"], "pw");
    EXPECT_EQ(before[0]["Remark"], "remark");

    // Every argument differs from what Add stored, so a column left out of the UPDATE or bound to
    // the wrong place shows in the comparison below.
    ASSERT_EQ(
        members_->Update(Text("M001"), Text("Gold"), Text("李四"), Text("02"), Text("G1234567"),
                         Text("Beta"), Text("HK"), Text("more"), Text("secret"), TenThousandths(7),
                         Text("North"), Text("moved"), connection_.get()),
        S_OK);
    auto after = Select("SELECT * FROM MemTab_Member");
    ASSERT_EQ(after.size(), 1u);
    // The whole row is compared, so an unexpected change in a column fails as well. The opening
    // day is taken from the earlier read, and 7 ten-thousandths appear as 0.0007.
    const dbtest::Row expected = {{"MemberID", "M001"},
                                  {"MemberType", "Gold"},
                                  {"Name", "李四"},
                                  {"CertificateType", "02"},
                                  {"CertificateID", "G1234567"},
                                  {"Company", "Beta"},
                                  {"Country", "HK"},
                                  {"Detail", "more"},
                                  {"Pswd", "secret"},
                                  {"OpenDate", before[0]["OpenDate"]},
                                  {"RemainMoney", "0.0007"},
                                  {"PubTitle", "North"},
                                  {"Remark", "moved"}};
    EXPECT_EQ(after[0], expected);

    ASSERT_EQ(members_->UpdatePswd(Text("M001"), Text("new"), connection_.get()), S_OK);
    com::Bstr password;
    ASSERT_EQ(members_->GetPswd(Text("M001"), connection_.get(), password.Out()), S_OK);
    EXPECT_EQ(password.utf8(), "new");
}

TEST_F(MemberMTest, WritesBindTheNewValuesFirstAndTheMemberLast) {
    _Connection* c = connection_.get();
    // The parameter lists give name, type and size in binding order. A swap of two text values
    // would raise no error in the database, so the order is pinned here. For Update, MemberType
    // comes next to last because it closes the SET list.
    dbtest::ExpectQueries({
        {"Update",
         [&] {
             return members_->Update(Text("M1"), Text("t"), Text("n"), Text("01"), Text("c"),
                                     Text("co"), Text("CN"), Text("d"), Text("p"),
                                     TenThousandths(1), Text("pub"), Text("r"), c);
         },
         "UPDATE MemTab_Member SET Name = ?,CertificateType = ?,CertificateID = ?,Company = ?,"
         "Country = ?,Detail = ?,Pswd = ?,RemainMoney = ?,PubTitle = ?,Remark = ?,"
         "MemberType = ? WHERE MemberID = ?",
         {"Name:8:30", "CertificateType:8:2", "CertificateID:8:18", "Company:8:30", "Country:8:10",
          "Detail:8:30", "Pswd:8:10", "RemainMoney:6:8", "PubTitle:8:30", "Remark:8:30",
          "MemberType:8:16", "MemberID:8:12"}},
        {"AddMoney",
         [&] { return members_->AddMoney(Text("M1"), TenThousandths(1), c); },
         "UPDATE MemTab_Member SET RemainMoney = RemainMoney + ? WHERE MemberID = ?",
         {"AddMoney:6:8", "MemberID:8:12"}},
        {"SubMoney",
         [&] { return members_->SubMoney(Text("M1"), TenThousandths(1), c); },
         "UPDATE MemTab_Member SET RemainMoney = RemainMoney - ? WHERE MemberID = ?",
         {"SubMoney:6:8", "MemberID:8:12"}},
        {"UpdatePswd",
         [&] { return members_->UpdatePswd(Text("M1"), Text("p"), c); },
         "UPDATE MemTab_Member SET Pswd = ? WHERE MemberID = ?",
         {"Pswd:8:10", "MemberID:8:12"}},
    });
}

TEST_F(MemberMTest, WritesThatMatchNoMemberSucceedAndChangeNothing) {
    ASSERT_EQ(Add({.id = "M001", .money = 10000}), S_OK);
    _Connection* c = connection_.get();
    // The writes do not report how many rows they touched: S_OK says that the statement ran, not
    // that the member exists.
    EXPECT_EQ(members_->AddMoney(Text("M999"), TenThousandths(5000), c), S_OK);
    EXPECT_EQ(members_->SubMoney(Text("M999"), TenThousandths(5000), c), S_OK);
    EXPECT_EQ(members_->UpdatePswd(Text("M999"), Text("x"), c), S_OK);
    EXPECT_EQ(
        members_->Update(Text("M999"), Text("t"), Text("n"), Text(""), Text(""), Text(""), Text(""),
                         Text(""), Text(""), TenThousandths(1), Text(""), Text(""), c),
        S_OK);
    EXPECT_EQ(members_->Remove(Text("M999"), c), S_OK);
    auto rows = Select("SELECT MemberID, RemainMoney, Pswd FROM MemTab_Member");
    // One row with its old balance and password also shows that Update did not insert M999.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["RemainMoney"], "1");
    EXPECT_EQ(rows[0]["Pswd"], "pw");

    EXPECT_EQ(members_->Remove(Text("M001"), c), S_OK);
    EXPECT_TRUE(Select("SELECT * FROM MemTab_Member").empty());
}

TEST_F(MemberMTest, BalanceMovesRelativelySoTwoConnectionsBothCountAndMayGoNegative) {
    ASSERT_EQ(Add({.id = "M001", .money = 100000}), S_OK);
    // A second connection to the same database file, with a second object, stands for another
    // desk.
    auto other = folder_.Open(database::DatabaseKind::Member);
    auto otherMembers = Create<Idb_MemberM>(CLSID_db_MemberM);

    CY seen;
    ASSERT_EQ(members_->GetMoney(Text("M001"), connection_.get(), &seen), S_OK);
    // The other desk charges between this desk's read and its write.
    ASSERT_EQ(otherMembers->SubMoney(Text("M001"), TenThousandths(30000), other.get()), S_OK);
    // 100000 - 30000 + 50000 = 120000. Writing back the value read earlier plus the payment would
    // give 150000 and lose the other desk's charge.
    ASSERT_EQ(members_->AddMoney(Text("M001"), TenThousandths(50000), connection_.get()), S_OK);
    EXPECT_EQ(Balance("M001"), 120000);

    // 120000 - 150000 = -30000: the charge is not refused for lack of money, so a caller that
    // wants a limit has to check it.
    ASSERT_EQ(members_->SubMoney(Text("M001"), TenThousandths(150000), connection_.get()), S_OK);
    EXPECT_EQ(Balance("M001"), -30000);
}

TEST_F(MemberMTest, ScalarReadsMapNullToZeroOrEmptyAndFailForAMissingMember) {
    // Names the key column only, so the other columns that are read below are NULL.
    Run("INSERT INTO MemTab_Member(MemberID) VALUES('N001')");
    EXPECT_EQ(Balance("N001"), 0);
    using Read = HRESULT (Idb_MemberM::*)(BSTR, _Connection*, BSTR*);
    // The three text reads have one signature, so a table of member pointers puts them through the
    // same checks.
    const Read reads[] = {&Idb_MemberM::GetPswd, &Idb_MemberM::GetMemberType,
                          &Idb_MemberM::GetName};
    for (Read read : reads) {
        com::Bstr text("unchanged");
        EXPECT_EQ((members_.get()->*read)(Text("N001"), connection_.get(), text.Out()), S_OK);
        // NULL arrives as an allocated string of length 0. Both halves matter: a null pointer
        // would also count as empty.
        EXPECT_TRUE(text.get() != nullptr && text.empty());

        com::Bstr kept("unchanged");
        // `kept` goes on owning the string; the method gets a plain copy of the pointer, and the
        // equality below shows that it was not replaced.
        BSTR output = kept.get();
        EXPECT_EQ((members_.get()->*read)(Text("M404"), connection_.get(), &output),
                  ADO_E_NOCURRENTRECORD);
        EXPECT_EQ(output, kept.get());
    }
    CY money = TenThousandths(4242);
    // A missing member fails where a NULL balance gives 0, and the marker 4242 stays, so the
    // caller can tell the two apart.
    EXPECT_EQ(members_->GetMoney(Text("M404"), connection_.get(), &money), ADO_E_NOCURRENTRECORD);
    EXPECT_EQ(money.int64, 4242);

    ASSERT_EQ(Add({.id = "M001", .type = "Gold", .name = "王五"}), S_OK);
    com::Bstr type, name;
    ASSERT_EQ(members_->GetMemberType(Text("M001"), connection_.get(), type.Out()), S_OK);
    ASSERT_EQ(members_->GetName(Text("M001"), connection_.get(), name.Out()), S_OK);
    EXPECT_EQ(type.utf8(), "Gold");
    EXPECT_EQ(name.utf8(), "王五");
}

TEST_F(MemberMTest, TextWiderThanItsColumnOrASecondMemberNumberIsRefusedAndStoresNothing) {
    struct Case {
        Member member;
        HRESULT status;
    };
    // Each entry breaks one width: a number longer than 12, a certificate type of 3 characters
    // against 2, a country of 11 against 10, and a name of 31 against 30. The name shows that
    // widths count characters, since in UTF-8 it takes 93 bytes.
    const Case cases[] = {
        {{.id = "M0000000000013"}, DB_E_DATAOVERFLOW},
        {{.id = "M002", .certificateType = "012"}, DB_E_DATAOVERFLOW},
        {{.id = "M003", .country = "Nationality"}, DB_E_DATAOVERFLOW},
        {{.id = "M004", .name = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
         DB_E_DATAOVERFLOW},
    };
    ASSERT_EQ(Add({.id = "M001", .money = 10000}), S_OK);
    // The text is refused rather than cut to fit; a shortened member number could match another
    // member.
    for (const Case& c : cases) EXPECT_EQ(Add(c.member), c.status) << c.member.id;
    // Differs from M001 in case alone and is still a duplicate, as the lookup of m001 above also
    // ignores case.
    EXPECT_TRUE(FAILED(Add({.id = "m001", .money = 999})));  // the key ignores case
    auto rows = Select("SELECT MemberID, RemainMoney FROM MemTab_Member");
    // One row with its balance of 1 shows that neither the wide texts nor the duplicate stored or
    // changed anything.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["RemainMoney"], "1");
}

TEST_F(MemberMTest, LockedFileFailsTheWriteAndLeavesTheBalance) {
    ASSERT_EQ(Add({.id = "M001", .money = 10000}), S_OK);
    // Another connection holds the write lock within an open transaction, so the update has to
    // fail with a lock violation and not report a success that did nothing.
    auto holder = dbtest::HoldWriteLock(folder_, database::DatabaseKind::Member);
    EXPECT_EQ(members_->AddMoney(Text("M001"), TenThousandths(5000), connection_.get()),
              STG_E_LOCKVIOLATION);
    // Ends the holder's transaction before the balance is read back. It is still 10000, so the
    // failed update was not applied later either.
    EXPECT_EQ(holder->RollbackTrans(), S_OK);
    EXPECT_EQ(Balance("M001"), 10000);
}

TEST_F(MemberMTest, FailedReadsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    // ListByQuery opens with the clearing variant, hence true; GetByMemberID uses plain Open and
    // leaves the caller's pointer, hence false.
    dbtest::ExpectFailedRecordsets({
        {"ListByQuery",
         [&](_Recordset** rs) {
             return members_->ListByQuery(Text(""), Text(""), Text(""), Text(""), Text(""),
                                          Text(""), Text(""), Text(""), closed, rs);
         },
         true},
        {"GetByMemberID",
         [&](_Recordset** rs) { return members_->GetByMemberID(Text("M001"), closed, rs); }, false},
    });
    CY total = TenThousandths(77);
    EXPECT_TRUE(FAILED(Sum({"", "", "", "", "", "", "", ""}, &total)));
    // The total keeps its marker after the failure. A caller must look at the status first,
    // because an old amount in the variable looks like a result.
    EXPECT_EQ(total.int64, 77);
}

}  // namespace
