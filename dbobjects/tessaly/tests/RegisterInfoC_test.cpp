// The identity registrations: written once, updated in place with the first time kept.
#include "TessalyTest.h"

namespace {

using dbtest::Text;

constexpr DATE kRegistered = 45292.5;  // 2024/1/1 12:00:00

class RegisterInfoCTest : public TessalyTest {
protected:
    RegisterInfoCTest() : registry_(Create<Idb_RegisterInfoC>(CLSID_db_RegisterInfoC)) {}

    HRESULT Add(const char* name) {
        return registry_->Add(Text("A0001"), Text(name), Text("01"), Text("110101199001011234"),
                              Text("某公司"), Text("中国"), Text(""), kRegistered,
                              connection_.get());
    }
    std::vector<dbtest::Row> Registrations() {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(registry_->GetByUserID(Text("A0001"), connection_.get(), rows.Out()), S_OK);
        return dbtest::ReadRows(rows.get());
    }

    com::ComPtr<Idb_RegisterInfoC> registry_;
};

TEST_F(RegisterInfoCTest, UpdateChangesTheParticularsAndKeepsTheFirstRegistrationTime) {
    ASSERT_EQ(Add("张三"), S_OK);
    testing_support::StatementLog log;
    ASSERT_EQ(registry_->Update(Text("A0001"), Text("李四"), Text("02"), Text("G1234567"), Text(""),
                                Text("德国"), Text("护照"), connection_.get()),
              S_OK);
    EXPECT_EQ(
        dbtest::ParametersOf(log.Last()),
        (std::vector<std::string>{"Name:8:30", "CertificateType:8:2", "CertificateID:8:18",
                                  "Company:8:30", "Country:8:10", "Detail:8:30", "UserID:8:12"}));
    auto rows = Registrations();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Name"], "李四");
    EXPECT_EQ(rows[0]["CertificateType"], "02");
    EXPECT_EQ(rows[0]["Country"], "德国");
    EXPECT_EQ(rows[0]["Detail"], "护照");
    EXPECT_EQ(rows[0]["RegisterTm"], "2024/1/1 12:00:00");
}

TEST_F(RegisterInfoCTest, SecondAddForOneUserNumberAddsASecondRow) {
    ASSERT_EQ(Add("张三"), S_OK);
    ASSERT_EQ(Add("张三"), S_OK);
    EXPECT_EQ(Registrations().size(), 2u);
}

TEST_F(RegisterInfoCTest, CertificateTypeWiderThanTwoFails) {
    EXPECT_EQ(registry_->Add(Text("A0001"), Text("张三"), Text("001"), Text(""), Text(""), Text(""),
                             Text(""), kRegistered, connection_.get()),
              DB_E_DATAOVERFLOW);
    EXPECT_TRUE(Registrations().empty());
}

}  // namespace
