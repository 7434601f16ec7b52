// The member change log replayed into the Member database and cleared, through the frame's
// commands. The program's own appends go where the member objects write them: the folder of
// this test program, whose Database folder is the installation's for the test's length.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "MemberFixture.h"
#include "MemberLogReplay.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/Loopback.h"
#include "text/gbk.h"

namespace {

using namespace member_testing;
namespace fs = std::filesystem;

// Money is stored in ten-thousandths of a yuan, so 1234500 units are ￥123.45.
constexpr std::int64_t kYuan = 10000;

// One record as the member objects write it: texts GBK in their slots, the rest zero.
class LogRecord {
public:
    // A record is 272 bytes with the member number at 0 and the kind at 264. Starting from zeros
    // matters: it is what ends each text that is shorter than its slot.
    explicit LogRecord(std::int32_t type, const std::string& id) : bytes_(272, '\0') {
        Int(264, type, 4);
        Text(0, id);
    }
    // Copies the GBK bytes without a terminator, relying on the zeros already there. The caller
    // keeps the text shorter than its slot and inside the record.
    LogRecord& Text(std::size_t at, const std::string& utf8) {
        const std::string gbk = text::GbkFromUtf8(utf8);
        std::memcpy(bytes_.data() + at, gbk.data(), gbk.size());
        return *this;
    }
    // Puts bytes in without conversion, for contents that Text() cannot make, such as invalid GBK.
    LogRecord& Raw(std::size_t at, const std::string& bytes) {
        std::memcpy(bytes_.data() + at, bytes.data(), bytes.size());
        return *this;
    }
    // Writes the low byte first. For example 10000, which is 0x2710, becomes 10 27 and then zeros.
    // The size is at most 8, the width of the value.
    LogRecord& Int(std::size_t at, std::int64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes_[at + i] = static_cast<char>(value >> (8 * i));
        return *this;
    }
    LogRecord& Date(std::size_t at, double value) {
        // Keeps the bit pattern of the double. Converting the value instead would cut 46095.3958
        // down to 46095 and lose the time of day.
        std::int64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Int(at, bits, 8);
    }
    LogRecord& Money(std::int64_t units) { return Int(176, units, 8); }
    const std::string& Bytes() const { return bytes_; }

    // A member added with every field.
    static LogRecord Added(const std::string& id, std::int64_t money) {
        LogRecord r(1, id);
        r.Text(13, "会员").Text(30, "李雷").Text(61, "11").Text(64, "110101199001011234");
        r.Text(83, "星海公司").Text(114, "中国").Text(125, "常客").Text(156, "pw9");
        r.Date(168, 46095.395833333336).Money(money).Text(184, "一号店").Text(215, "老客");
        return r;
    }
    static LogRecord Validity(const std::string& id, double end, std::int32_t points) {
        // Kind 9 carries the end date at 256 and the points at 248, the same slot that kind 7 uses
        // for points.
        return LogRecord(9, id).Date(256, end).Int(248, points, 4);
    }

private:
    std::string bytes_;
};

std::string Joined(std::initializer_list<LogRecord> records, const std::string& tail = {}) {
    // Records follow one another without separators, so a reader finds them by the fixed size. The
    // tail stands for a last record that is not complete.
    std::string all;
    for (const LogRecord& r : records) all += r.Bytes();
    return all + tail;
}

class MemberLog : public MemberProgram {
protected:
    void SetUp() override {
        // One test at a time may lend this program's folder its Database.
        const std::string exe = fs::read_symlink("/proc/self/exe").parent_path();
        // Close-on-exec matters because a flock belongs to the open file, not to the process: a
        // server started by a test would otherwise inherit the descriptor and could keep the lock
        // after this test has closed it.
        lock_ = ::open((exe + "/member-log-test.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock_, 0);
        ASSERT_EQ(::flock(lock_, LOCK_EX), 0);
        appendsGoTo_ = exe + "/Database";
        // Clears what an interrupted run may have left. For a link it removes the link and not the
        // directory behind it.
        fs::remove_all(appendsGoTo_);
        fs::create_directory_symlink(folder.PathOf("Database"), appendsGoTo_);
        // Comes last, so the link is in place before the fixture sets up the program that may
        // write through it.
        MemberProgram::SetUp();
    }
    void TearDown() override {
        // The reverse of the setup: the program ends first, then the link goes, and the lock is
        // released last so that the next test does not meet this one's link.
        MemberProgram::TearDown();
        std::error_code ignored;
        fs::remove(appendsGoTo_, ignored);
        if (lock_ >= 0) ::close(lock_);
    }

    std::string LogPath() const { return folder.PathOf("Database/MemberInfo.log"); }
    void PutLog(const std::string& bytes) const { folder.Put("Database/MemberInfo.log", bytes); }
    // Take leaves the file where it is: the first test compares the log after one run and replays
    // it again.
    std::string Log() const { return folder.Take("Database/MemberInfo.log"); }

    // Runs the replay, answered Yes; the texts of the boxes after the question (told: one is
    // expected).
    std::vector<std::string> Replay(int answer = IDYES, bool told = true) {
        driver.Clear();
        // The answers are used in order, first for the question and then for the result. Without
        // told no second answer is queued, for runs that must end silently.
        driver.AnswerMessageBox(answer);
        if (told) driver.AnswerMessageBox(IDOK);
        Frame().ExecuteCommand(ID_MEMBER_REPLAY_LOG);
        Pump();
        std::vector<std::string> texts;
        const auto& boxes = driver.MessageBoxes();
        EXPECT_FALSE(boxes.empty());
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, "是否真的从日志文件中恢复，建议先备份会员数据？");
            EXPECT_EQ(boxes[0].caption, "警告");
        }
        for (std::size_t i = 1; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
        return texts;
    }
    long long Balance(const std::string& id) const {
        // The value is in units, so tests compare it with multiples of kYuan.
        return folder.Number("Member.mdb",
                             "SELECT RemainMoney FROM MemTab_Member WHERE MemberID='" + id + "'");
    }
    long long Points(const std::string& id) const {
        // A member's points lie in the Flag column of the validity table.
        return folder.Number("Member.mdb",
                             "SELECT Flag FROM MemTab_LimitTm WHERE MemberID='" + id + "'");
    }

    int lock_ = -1;
    std::string appendsGoTo_;
};

TEST_F(MemberLog, AReplayBringsAMemberBackTheSameEachTimeAndLogsNothing) {
    // (1), (2): added, validity row, topped up, points; then a part of a record.
    PutLog(Joined({LogRecord::Added("M1", 50 * kYuan), LogRecord::Validity("M1", 46200.5, 3),
                   LogRecord(2, "M1").Money(20 * kYuan), LogRecord(7, "M1").Int(248, 15, 4)},
                  std::string(100, '\x07')));
    const std::string before = Log();
    Start();
    EXPECT_TRUE(TreeLines().empty());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The record of kind 1 sets the balance to 50 again on the second run, and the top-up
        // makes it 70 again, not 90. Points are set, not added: 15 replaces 3.
        EXPECT_EQ(Replay(), std::vector<std::string>{"恢复数据完成！"});
        EXPECT_EQ(Balance("M1"), 70 * kYuan);
        EXPECT_EQ(Points("M1"), 15);
        EXPECT_EQ(folder.Query("Member.mdb",
                               "SELECT BeginTm = EndTm, Name, Pswd, PubTitle FROM MemTab_LimitTm "
                               "JOIN MemTab_Member USING (MemberID)"),
                  (std::vector<std::vector<std::string>>{{"1", "李雷", "pw9", "一号店"}}));
        EXPECT_EQ(TreeLines(), (std::vector<std::string>{"0:一号店", "1:会员",
                                                         "2:M1/" + std::to_string(kMemberLevel)}));
        EXPECT_EQ(Pane(2), "会员记录数量：1");
        // Had the replay logged its own changes, the file would have grown and the next run would
        // apply them once more. The incomplete tail stays as well.
        EXPECT_EQ(Log(), before);
    }
}

TEST_F(MemberLog, AMemberOlderThanTheLogGetsItsMoneyRecordsAgain) {
    Add({.id = "100", .money = "1000000"});
    PutLog(Joined({LogRecord(2, "100").Money(10 * kYuan), LogRecord(3, "100").Money(4 * kYuan)}));
    Start();
    Replay();
    Replay();
    // No record of kind 1 resets this balance, so each run adds 10 and takes 4: 100 + 6 + 6 = 112.
    EXPECT_EQ(Balance("100"), 112 * kYuan);
}

TEST_F(MemberLog, RecordsThatCannotBeReplayedAreCountedAndTheRestIsReplayed) {
    Add({.id = "100", .money = "0"});
    // The number's slot has 13 bytes, so 13 digits leave no room for the ending zero. The bad name
    // spoils a top-up that does not use the name. Eleven password characters fit the slot but
    // exceed the limit of ten.
    PutLog(Joined({
        LogRecord(2, "100").Raw(0, "1234567890123"),           // no terminator
        LogRecord(2, "100").Raw(30, "\xFF\xFF").Money(kYuan),  // not GBK
        LogRecord(6, "100").Text(156, "12345678901"),          // refused: too long a password
        LogRecord(2, "100").Money(3 * kYuan),                  // replayed
        LogRecord(42, "100").Money(kYuan),                     // unknown: skipped, not failed
    }));
    Start();
    EXPECT_EQ(Replay(), std::vector<std::string>{"恢复数据完成，其中 3 条记录恢复失败！"});
    // Just the fourth record counts. If the one with the bad name and the unknown kind had been
    // booked too, the balance would be 5 yuan.
    EXPECT_EQ(Balance("100"), 3 * kYuan);
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT Pswd FROM MemTab_Member"),
              (std::vector<std::vector<std::string>>{{"pw1"}}));
}

TEST_F(MemberLog, NoLogOrLessThanARecord) {
    Add({.id = "100"});
    Start();
    // No log: nothing said after the question, nothing reloaded.
    EXPECT_TRUE(Replay(IDYES, false).empty());
    // A part of a record: nothing replayed, the tree reloaded all the same.
    PutLog(std::string(271, '\0'));
    // Empties the tree by hand, so the three lines afterwards can come from nowhere but a reload.
    Tree().DeleteAllItems();
    EXPECT_EQ(Replay(), std::vector<std::string>{"恢复数据完成！"});
    EXPECT_EQ(TreeLines().size(), 3u);
    // No is no.
    PutLog(LogRecord(2, "100").Money(kYuan).Bytes());
    EXPECT_TRUE(Replay(IDNO, false).empty());
    EXPECT_EQ(Balance("100"), 1234500);
}

TEST_F(MemberLog, ClearingDeletesTheLogAndSaysSoAlsoWithoutOne) {
    Start();
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        // The second round finds the log already gone, and the boxes must be the same two.
        if (withFile) PutLog(LogRecord(2, "100").Bytes());
        driver.Clear();
        driver.AnswerMessageBox(IDYES);
        driver.AnswerMessageBox(IDOK);
        Frame().ExecuteCommand(ID_MEMBER_CLEAR_LOG);
        ASSERT_EQ(driver.MessageBoxes().size(), 2u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "真的清除日志文件吗？");
        EXPECT_EQ(driver.MessageBoxes()[1].text, "清除日志完成！");
        EXPECT_FALSE(fs::exists(LogPath()));
    }
    PutLog(LogRecord(2, "100").Bytes());
    driver.Clear();
    driver.AnswerMessageBox(IDNO);
    Frame().ExecuteCommand(ID_MEMBER_CLEAR_LOG);
    EXPECT_TRUE(fs::exists(LogPath()));
}

// The real server beside the program: a top-up it books while the replay holds the log is
// booked, and its record dropped.
class MemberLogBesideCorvala : public MemberLog {
protected:
    process_testing::CorvalaProcess corvala{folder, process_testing::LoopbackAddress(1), {}};
};

TEST_F(MemberLogBesideCorvala, AServersAppendDuringTheReplayIsDropped) {
    // (1)
    Add({.id = "M1", .money = "0"});
    Add({.id = "C9", .money = "0"});
    std::string log;
    // Makes the replay long enough for a request to arrive while it runs: 10000 records of 272
    // bytes are 2720000 bytes.
    constexpr int kRecords = 10000;
    for (int i = 0; i < kRecords; ++i) log += LogRecord(2, "M1").Money(kYuan).Bytes();
    PutLog(log);
    // The cashier's address is a cashier point of the server.
    profile::ProfileBatch points;
    points.WriteString("CashierIPAddrs", "Num", "1");
    points.WriteString("CashierIPAddrs", "IP0", process_testing::LoopbackAddress(20));
    // Committed before the server starts, so that it knows the address the top-up will come from.
    ASSERT_TRUE(points.Commit(folder.CfgPath().c_str(), true));
    ASSERT_TRUE(corvala.Start());
    Start();

    std::atomic<bool> stop{false};
    // -100 marks that no reply came, so the 0 expected later can only be the server's result.
    std::atomic<int> result{-100};
    std::atomic<bool> heldAfter{false};
    std::thread cashier([&] {
        // A separate open gives the thread a lock of its own, so it conflicts with the replay's
        // lock even within one process.
        const int fd = ::open(LogPath().c_str(), O_RDONLY | O_CLOEXEC);
        auto held = [&] {
            // Tries a shared lock without waiting: a refusal means that the log is held
            // exclusively. A lock it does get is given back at once, so that the probe does not
            // hold up the replay.
            if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
                ::flock(fd, LOCK_UN);
                return false;
            }
            return true;
        };
        while (!stop && !held()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (stop) return;
        NetPacket request(CmdAddMemberRsv);
        request.Put(requestbody::MemberAmount{"C9", Money::FromUnits(5 * kYuan)});
        const auto reply = corvala.Ask(process_testing::LoopbackAddress(20), request);
        if (reply) result = reply->Get<requestbody::ResultReply>().Result;
        // The lock was held before the request and still is after the reply, so the whole booking
        // fell within the replay.
        heldAfter = held();
        ::close(fd);
    });
    const auto texts = Replay();
    // Set before the join. If the thread never saw the lock held, it would otherwise go on polling
    // and the join would not return.
    stop = true;
    cashier.join();
    EXPECT_EQ(texts, std::vector<std::string>{"恢复数据完成！"});
    EXPECT_EQ(Balance("M1"), kRecords * kYuan);
    ASSERT_TRUE(heldAfter) << "the top-up came after the replay";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Balance("C9"), 5 * kYuan);
    // The top-up is in the database but its record is not in the log, which has exactly the bytes
    // it had before the replay.
    EXPECT_EQ(Log(), log);
    EXPECT_TRUE(corvala.Running());
}

}  // namespace
