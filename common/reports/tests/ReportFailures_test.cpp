// Pages that are not written: nothing to write, nowhere to write it, or a failure half-way.
// No half page is left behind and a file that was there before keeps its bytes whenever the
// writer had nothing to write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ReportFixture.h"
#include "common_reports/ReportFile.h"
#include "ui/list_ctrl.h"

namespace {

namespace fs = std::filesystem;
using namespace report_testing;

// SetUp fills the databases before each test, so a result of 0 comes from the recordset, the path
// or the writer and not from empty tables. kQuiet is a duty number that none of these rows uses.
class UnwrittenPages : public ReportFixture {
protected:
    void SetUp() override { AddDayOfRecords(); }
    // The stream is a temporary, flushed and closed at the end of its statement, so the writer
    // meets a finished file of 8 bytes.
    std::string Existing(const char* name) {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << "old page";
        return path;
    }
};

TEST_F(UnwrittenPages, NoRecordsLeaveTheFileAsItWas) {
    CHtmlReport writer = Writer();
    const std::string existing = Existing("old.htm");
    const std::string missing = PathOf("new.htm");
    // One column and no rows: a heading alone does not count as something to write.
    CListCtrl emptyList;
    emptyList.InsertColumn(0, "会员编号");
    for (const std::string& path : {existing, missing}) {
        EXPECT_EQ(writer.WriteCashIncome(CashIncome(kQuiet).get(), path), 0);
        EXPECT_EQ(writer.WriteSell(nullptr, path), 0);
        EXPECT_EQ(writer.WriteExchangeDuty(DutyAlone(kQuiet).get(), path), 0);
        EXPECT_EQ(writer.WriteUserInfo(Users(kQuiet).get(), path), 0);
        EXPECT_EQ(writer.WriteListCtrl(&emptyList, path), 0);
        EXPECT_EQ(writer.WriteListCtrl(nullptr, path), 0);
    }
    EXPECT_EQ(Bytes(existing), "old page");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(UnwrittenPages, APathThatCannotBeWrittenGivesNothing) {
    CHtmlReport writer = Writer();
    const std::string inMissingFolder = PathOf("BackUp/report.htm");
    EXPECT_EQ(writer.WriteCashIncome(CashIncome(kMorning).get(), inMissingFolder), 0);
    EXPECT_FALSE(fs::exists(PathOf("BackUp")));

    // A directory at the path itself is a different failure from the missing parent above: the
    // name exists but cannot be opened for writing.
    const std::string folder = PathOf("folder.htm");
    fs::create_directory(folder);
    EXPECT_EQ(writer.WriteCashIncome(CashIncome(kMorning).get(), folder), 0);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(UnwrittenPages, AFileAnotherWriterHoldsIsLeftToIt) {
    const std::string path = PathOf("busy.htm");
    // ready carries the child's byte to the parent, done the parent's byte to the child. The two
    // blocking reads fix the order: the child opens and writes, the parent tries the same path,
    // the child closes.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program of the system writing its page at the same path.
        reports::ReportFile file;
        const bool opened = file.Open(path) && file.Write("<html>其他</html>\n");
        char signal = opened ? 'y' : 'n';
        (void)!write(ready[1], &signal, 1);
        (void)!read(done[0], &signal, 1);
        // _exit keeps the child from returning into the test runner and going on with the parent's
        // tests. The exit code carries the result of Close to waitpid.
        _exit(file.Close() ? 0 : 1);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'y');
    // EXPECT lets the test go on after a mismatch, so the byte that releases the child is still
    // sent.
    EXPECT_EQ(Writer().WriteCashIncome(CashIncome(kMorning).get(), path), 0);
    ASSERT_EQ(write(done[1], &signal, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    // The child passed UTF-8 text; the file holds the two characters in GBK, C6 E4 and CB FB.
    EXPECT_EQ(Bytes(path), "<html>\xC6\xE4\xCB\xFB</html>\n");
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    // Once it is done, the page can be written there.
    EXPECT_EQ(Writer().WriteCashIncome(CashIncome(kMorning).get(), path), 1);
}

TEST_F(UnwrittenPages, ARecordsetOfAnotherKindWritesNothing) {
    const std::string existing = Existing("kind.htm");
    CHtmlReport writer = Writer();
    // The morning duty has cash income, so the 0 comes from the kind of the recordset and not from
    // a lack of rows.
    EXPECT_EQ(writer.WriteEvent(CashIncome(kMorning).get(), existing), 0);
    EXPECT_EQ(writer.WriteExchangeDuty(Sell(kMorning).get(), existing), 0);
    EXPECT_EQ(writer.WriteUserInfo(Duties().get(), existing), 0);
    EXPECT_EQ(Bytes(existing), "old page");
    const std::string missing = PathOf("kind2.htm");
    EXPECT_EQ(writer.WriteRsvSale(RsvConsume(kMorning).get(), missing), 0);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(UnwrittenPages, AWriteThatFailsHalfWayLeavesNoFile) {
    const std::string path = PathOf("limited.htm");
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails with
    // EFBIG, which the writer can turn into its 0. This has to be in place before the limit is.
    auto* const previous = signal(SIGXFSZ, SIG_IGN);
    // Room for the head, not for the records after it.
    struct rlimit limited = before;
    // Only the soft limit goes down; without privileges a process can raise it again as far as the
    // unchanged hard limit.
    limited.rlim_cur = 2500;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked after the limit is lifted, because the limit holds for any
    // file this process writes, test output sent to a file included.
    const SHORT written = Writer().WriteCashIncome(CashIncome(kMorning).get(), path);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(fs::exists(path));
}

// The users come from the archive and are there; only the writer is given the goods connection, so
// the failure lies in its own listing of machine uses.
TEST_F(UnwrittenPages, AListingThatFailsStopsTheUserPage) {
    const std::string path = PathOf("users.htm");
    // The goods database has no machine uses to list.
    EXPECT_EQ(Writer(commodity.get()).WriteUserInfo(Users(kMorning).get(), path), 0);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
