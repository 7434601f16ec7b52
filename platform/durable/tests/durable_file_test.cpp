/*
 * Exercises AppendRecord, ReplaceFile and FileLock on real files in a scratch folder that the
 * fixture provides. Short writes are provoked by lowering the process's file size limit. Competing
 * programs are played by a second descriptor in the same process, which works because a flock
 * belongs to the open file and not to the process. Expected contents are built from 72-byte
 * records of one letter each, so a shifted or torn record shows at once.
 */
#include "durable/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base_testing/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.Path();
        path_ = folder_ + "/journal.dat";
    }

    std::string Text(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    base_testing::ScratchFolder scratch_{"nestiva-durable"};
    std::string folder_;
    std::string path_;
};

using Record = std::array<char, 72>;

Record RecordOf(char fill) {
    Record record;
    record.fill(fill);
    return record;
}

bool Append(const std::string& path, const Record& record, durable::AppendOptions options = {}) {
    return durable::AppendRecord(path, record.data(), record.size(), options);
}

// Lets writes beyond `bytes` fail part way, as a full disk does, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The default action of SIGXFSZ would end the test process; with the signal ignored, the
        // write fails with EFBIG instead.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Lowering the soft limit alone leaves the hard one in place, so the destructor can raise
        // it again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int);
};

}  // namespace

TEST_F(DurableFileTest, AppendsWholeRecordsToAnOwnerOnlyFile) {
    for (bool sync : {false, true}) {
        // Removing the file makes the first append of each round create it, so with sync on the
        // folder is synced too.
        fs::remove(path_);
        ASSERT_TRUE(Append(path_, RecordOf('a'), {durable::AppendLock::Exclusive, sync}));
        ASSERT_TRUE(Append(path_, RecordOf('b'), {durable::AppendLock::SharedOrRefuse, sync}));
        EXPECT_EQ(Text(path_), std::string(72, 'a') + std::string(72, 'b'));
        EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST_F(DurableFileTest, APartlyWrittenRecordIsCutBackSoNoLaterRecordShifts) {
    ASSERT_TRUE(Append(path_, RecordOf('a')));
    {
        FileSizeLimit full(100);  // room for 28 bytes of the second record
        std::string error;
        Record second = RecordOf('b');
        EXPECT_FALSE(durable::AppendRecord(path_, second.data(), second.size(), {}, &error));
        EXPECT_NE(error.find(path_), std::string::npos) << error;
    }
    // The limit let 28 bytes through, up to offset 100, and the cut took the file back to 100 - 28
    // = 72.
    EXPECT_EQ(fs::file_size(path_), 72u);
    ASSERT_TRUE(Append(path_, RecordOf('c')));
    EXPECT_EQ(Text(path_), std::string(72, 'a') + std::string(72, 'c'));
}

TEST_F(DurableFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const std::string target = folder_ + "/target.dat";
    std::ofstream(target) << "kept";
    const std::string link = folder_ + "/link.dat";
    fs::create_symlink(target, link);
    const std::string fifo = folder_ + "/fifo.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder_ + "/folder.dat");
    // The link fails on O_NOFOLLOW, the folder on being opened for writing, and the FIFO, which
    // has no reader, fails at once because of O_NONBLOCK.
    for (const std::string& path : {link, fifo, folder_ + "/folder.dat"})
        EXPECT_FALSE(Append(path, RecordOf('x'))) << path;
    EXPECT_EQ(Text(target), "kept");
}

TEST_F(DurableFileTest, SharedAppendIsRefusedWhileTheFileIsHeldExclusively) {
    ASSERT_TRUE(Append(path_, RecordOf('a')));
    int holder = ::open(path_.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // An Exclusive append would wait here for good, since the holder is closed by this same thread
    // further down; SharedOrRefuse returns at once.
    EXPECT_FALSE(Append(path_, RecordOf('b'), {durable::AppendLock::SharedOrRefuse}));
    ::close(holder);
    EXPECT_TRUE(Append(path_, RecordOf('c'), {durable::AppendLock::SharedOrRefuse}));
    EXPECT_EQ(Text(path_), std::string(72, 'a') + std::string(72, 'c'));
}

TEST_F(DurableFileTest, ReplaceGivesTheModeAndLeavesNoTemporaryFile) {
    std::ofstream(path_) << "old";
    std::string error;
    // 0640 comes out whatever the umask is, since ReplaceFile sets it with fchmod.
    ASSERT_TRUE(durable::ReplaceFile(path_, "new text", 0640, &error)) << error;
    EXPECT_EQ(Text(path_), "new text");
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // directory_iterator also lists names that begin with a dot, so a leftover temporary file
    // would make the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(DurableFileTest, AFailedReplaceLeavesTheOriginalAndSaysWhy) {
    std::ofstream(path_) << "old";
    {
        FileSizeLimit full(2);
        std::string error;
        // The first write takes 2 of the 16 bytes and the next one fails, so the rename is not
        // reached.
        EXPECT_FALSE(durable::ReplaceFile(path_, "much longer text", 0600, &error));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    }
    EXPECT_EQ(Text(path_), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    std::string error;
    // No temporary file can be created in a folder that does not exist; the message names the
    // target path.
    EXPECT_FALSE(durable::ReplaceFile(folder_ + "/missing/file", "x", 0600, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(DurableFileTest, AnExclusiveLockKeepsOtherWritersOut) {
    const std::string lockPath = folder_ + "/file.lock";
    {
        durable::FileLock shared(lockPath, durable::FileLock::Shared);
        EXPECT_FALSE(shared.Held()) << "a shared lock creates no lock file";
        EXPECT_FALSE(fs::exists(lockPath));
    }
    // The first round creates the lock file; the second locks the folder itself, which needs no
    // extra file.
    for (const std::string& path : {lockPath, folder_}) {
        durable::FileLock lock(path, durable::FileLock::Exclusive);
        ASSERT_TRUE(lock.Held()) << lock.Error();
        int other = ::open(path.c_str(), O_RDONLY);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << path;
        ::close(other);
    }
    EXPECT_EQ(fs::status(lockPath).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
