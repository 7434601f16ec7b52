/*
 * Feeds literal connection strings to ConnectionString and checks what Value and Without give
 * back. One table-driven test covers look-up, where an absent key must differ from an empty value;
 * the other covers rebuilding the text with a single key left out.
 */
#include "connection_string.h"

#include <gtest/gtest.h>

namespace ado {
namespace {

TEST(ConnectionStringTest, FindsKeysWithoutCaseAndKeepsQuotedSemicolons) {
    struct Case {
        const char* text;
        const char* source;    // nullptr: no Data Source
        const char* password;  // nullptr: no password key
    };
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/cafe\\Database\\Control.mdb;"
         "Jet OLEDB:Database Password=abc",
         "/srv/cafe\\Database\\Control.mdb", "abc"},
        {" data source = a.mdb ; JET OLEDB:DATABASE PASSWORD = x y ", "a.mdb", "x y"},
        {"Data Source=a.mdb;Jet OLEDB:Database Password=\"p;w\"\"d\"", "a.mdb", "p;w\"d"},
        {"Data Source='b;c.mdb';Jet OLEDB:Database Password=", "b;c.mdb", ""},
        {"Data Source=first.mdb;Data Source=second.mdb", "second.mdb", nullptr},
        {"Provider=x;;garbage;Jet OLEDB:Database Password=pw", nullptr, "pw"},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConnectionString settings(c.text);
        // A sentinel stands for an absent key, so that missing and empty cannot compare equal: the
        // fourth row expects an empty password, the last row none at all.
        const std::string none = "<none>";
        EXPECT_EQ(settings.Value(kDataSourceKey).value_or(none), c.source ? c.source : none);
        EXPECT_EQ(settings.Value(kDatabasePasswordKey).value_or(none),
                  c.password ? c.password : none);
    }
}

TEST(ConnectionStringTest, WithoutDropsOnlyTheNamedKey) {
    ConnectionString settings(
        "Provider=P;Data Source=a.mdb;Jet OLEDB:Database Password=\"s;1\";Mode=Share");
    // The quoted semicolon must not end the pair early, or the tail of the password would stay
    // behind in the result.
    EXPECT_EQ(settings.Without(kDatabasePasswordKey), "Provider=P;Data Source=a.mdb;Mode=Share");
}

}  // namespace
}  // namespace ado
