// The goods program's pages, byte for byte, on the records its business objects list from a
// Commodity database: the stock, the purchases and the stock-takings with their items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ReportFixture.h"
#include "text/gbk.h"

namespace {

using namespace report_testing;
using database::DatabaseKind;

class GoodsPages : public ReportFixture {
protected:
    // Hands the writer the Commodity database, which the purchase and stock-taking pages need to
    // list their items.
    CHtmlReport GoodsWriter() { return Writer(commodity.get()); }

    // One page kind with a write that finds records and one that finds none. The functions take
    // the test as an argument and list the records when called, so the table can be static and a
    // test can change the database first.
    struct Kind {
        const char* golden;
        std::function<SHORT(GoodsPages&, const std::string&)> write;
        std::function<SHORT(GoodsPages&, const std::string&)> writeNone;
    };
    static std::vector<Kind> Kinds() {
        return {
            {"storage.htm",
             [](GoodsPages& t, auto& p) {
                 return t.GoodsWriter().WriteStorage(t.StorageList().get(), p);
             },
             [](GoodsPages& t, auto& p) { return t.GoodsWriter().WriteStorage(nullptr, p); }},
            {"stock.htm",
             [](GoodsPages& t, auto& p) {
                 return t.GoodsWriter().WriteStock(t.Purchases().get(), p);
             },
             [](GoodsPages& t, auto& p) {
                 // An argument of 1 selects no purchases in the test records, so the recordset is
                 // empty rather than null.
                 return t.GoodsWriter().WriteStock(t.Purchases(1).get(), p);
             }},
            {"check.htm",
             [](GoodsPages& t, auto& p) { return t.GoodsWriter().WriteCheck(t.Checks().get(), p); },
             [](GoodsPages& t, auto& p) {
                 return t.GoodsWriter().WriteCheck(t.Checks(1).get(), p);
             }},
        };
    }
};

TEST_F(GoodsPages, EveryGoodsPageMatchesItsGoldenFile) {
    AddGoodsRecords();
    for (const Kind& kind : Kinds()) {
        const std::string path = PathOf(kind.golden);
        EXPECT_EQ(kind.write(*this, path), 1) << kind.golden;
        const std::string written = Bytes(path);
        ExpectGolden(written, kind.golden);
        EXPECT_EQ(written.find('\r'), std::string::npos) << kind.golden;
        // No UTF-8 byte order mark, since the bytes are GBK.
        EXPECT_NE(written.substr(0, 3), "\xEF\xBB\xBF") << kind.golden;
        // A goods name never opens a tag.
        EXPECT_EQ(text::Utf8FromGbk(written).find("<b>薯片"), std::string::npos) << kind.golden;
    }
}

TEST_F(GoodsPages, NoRecordsWriteNoPageAndLeaveAnExistingFileAlone) {
    AddGoodsRecords();
    for (const Kind& kind : Kinds()) {
        const std::string path = PathOf(std::string("none-") + kind.golden);
        // The old content proves that the file was not even opened as a page: Open would have
        // emptied it.
        std::ofstream(path, std::ios::binary) << "kept";
        EXPECT_EQ(kind.writeNone(*this, path), 0) << kind.golden;
        EXPECT_EQ(Bytes(path), "kept") << kind.golden;
    }
}

TEST_F(GoodsPages, AnItemListingThatFailsRemovesThePage) {
    AddGoodsRecords();
    // Only the item tables go, so the purchases and stock-takings are still found and the failure
    // comes while a page is being written.
    Sql(DatabaseKind::Commodity, "DROP TABLE ComTab_StockItem; DROP TABLE ComTab_CheckItem;");
    for (const Kind& kind : Kinds()) {
        // The stock page lists no items and would still succeed.
        if (std::string(kind.golden) == "storage.htm") continue;
        const std::string path = PathOf(std::string("failed-") + kind.golden);
        EXPECT_EQ(kind.write(*this, path), 0) << kind.golden;
        // The file did not exist before, so a page left behind here would be a partly written one.
        EXPECT_FALSE(std::filesystem::exists(path)) << kind.golden;
    }
}

}  // namespace
