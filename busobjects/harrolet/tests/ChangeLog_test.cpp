// The member change log: the bytes of each record type, the texts cut to their slots, and a
// log that cannot be written or is held, which never stops the change itself.
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "HarroletTest.h"

namespace {

namespace fs = std::filesystem;
using dbtest::Text;
using harrolet_test::ExpectedRecord;
using harrolet_test::LogPath;
using harrolet_test::Record;
using testing_support::TenThousandths;

// Field offsets of the record.
enum : std::size_t {
    kMemberID = 0,
    kMemberType = 13,
    kName = 30,
    kCertificateType = 61,
    kCertificateID = 64,
    kCompany = 83,
    kCountry = 114,
    kDetail = 125,
    kPswd = 156,
    kOpenDate = 168,
    kMoney = 176,
    kPubTitle = 184,
    kRemark = 215,
    kMemberDot = 248,
    kEndTm = 256,
};

const std::string kMember = "M001";
const std::string kZhangSan = "\xD5\xC5\xC8\xFD";        // 张三
const std::string kMemberTypeName = "\xBB\xE1\xD4\xB1";  // 会员
const std::string kCafe = "\xCD\xF8\xB0\xC9";            // 网吧
const std::string kChina = "\xD6\xD0\xB9\xFA";           // 中国
const std::string kShop = "\xD2\xBB\xBA\xC5\xB5\xEA";    // 一号店

// The member data of the added and the updated record, OpenDate left out.
ExpectedRecord& WithMemberData(ExpectedRecord& record) {
    return record.Text(kMemberID, kMember)
        .Text(kMemberType, kMemberTypeName)
        .Text(kName, kZhangSan)
        .Text(kCertificateType, "01")
        .Text(kCertificateID, "110101199001011234")
        .Text(kCompany, kCafe)
        .Text(kCountry, kChina)
        .Text(kDetail, "floor 2")
        .Text(kPswd, "pw123")
        .Int64(kMoney, 1234567)
        .Text(kPubTitle, kShop)
        .Text(kRemark, "vip");
}

std::string FirstDifference(const Record& actual, const Record& expected) {
    if (actual.size() != expected.size()) {
        return "size " + std::to_string(actual.size()) + " instead of " +
               std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return "byte " + std::to_string(i) + " is " + std::to_string(actual[i]) +
                   " instead of " + std::to_string(expected[i]);
        }
    }
    return "equal";
}

class ChangeLogTest : public harrolet_test::HarroletTest {
protected:
    ChangeLogTest()
        : members_(Create<Ibus_MemberM>(CLSID_bus_MemberM)),
          limits_(Create<Ibus_MemberLimitTmM>(CLSID_bus_MemberLimitTmM)) {}

    HRESULT AddMember() {
        return members_->Add(Text("M001"), Text("会员"), Text("张三"), Text("01"),
                             Text("110101199001011234"), Text("网吧"), Text("中国"),
                             Text("floor 2"), Text("pw123"), 45292.5, TenThousandths(1234567),
                             Text("一号店"), Text("vip"), c());
    }

    HRESULT UpdateMember(const char* name, const char* remark) {
        return members_->Update(Text("M001"), Text("会员"), Text(name), Text("01"),
                                Text("110101199001011234"), Text("网吧"), Text("中国"),
                                Text("floor 2"), Text("pw123"), TenThousandths(1234567),
                                Text("一号店"), Text(remark), c());
    }

    void ExpectLog(const std::vector<Record>& expected, const std::string& what) {
        auto records = LogRecords();
        ASSERT_EQ(records.size(), expected.size()) << what;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i], expected[i])
                << what << ", record " << i << ": " << FirstDifference(records[i], expected[i]);
        }
    }

    std::string Balance() {
        return Select("SELECT RemainMoney FROM MemTab_Member")[0]["RemainMoney"];
    }

    com::ComPtr<Ibus_MemberM> members_;
    com::ComPtr<Ibus_MemberLimitTmM> limits_;
};

TEST_F(ChangeLogTest, EachChangeAppendsTheRecordOfItsType) {
    ExpectedRecord added(1);
    WithMemberData(added).Date(kOpenDate, 45292.5);
    ExpectedRecord updated(5);
    WithMemberData(updated);

    struct Case {
        const char* change;
        std::function<HRESULT()> call;
        std::vector<Record> expected;
    };
    const std::vector<Case> cases = {
        {"member added: a fresh time-limit row first, then the member",
         [&] { return AddMember(); },
         {ExpectedRecord(9).Text(kMemberID, kMember).bytes(), added.bytes()}},
        {"stored value added",
         [&] { return members_->AddMoney(Text("M001"), TenThousandths(500000), c()); },
         {ExpectedRecord(2).Text(kMemberID, kMember).Int64(kMoney, 500000).bytes()}},
        {"stored value taken",
         [&] { return members_->SubMoney(Text("M001"), TenThousandths(-25), c()); },
         {ExpectedRecord(3).Text(kMemberID, kMember).Int64(kMoney, -25).bytes()}},
        {"member's data changed", [&] { return UpdateMember("张三", "vip"); }, {updated.bytes()}},
        {"password changed",
         [&] { return members_->UpdatePswd(Text("M001"), Text("new"), c()); },
         {ExpectedRecord(6).Text(kMemberID, kMember).Text(kPswd, "new").bytes()}},
        {"points set",
         [&] { return limits_->UpdateMemberDot(Text("M001"), -77, c()); },
         {ExpectedRecord(7).Text(kMemberID, kMember).Int32(kMemberDot, -77).bytes()}},
        {"validity changed",
         [&] { return limits_->UpdateValidDate(Text("M001"), 45600.25, c()); },
         {ExpectedRecord(8).Text(kMemberID, kMember).Date(kEndTm, 45600.25).bytes()}},
        {"time-limit row replaced; its start is not recorded",
         [&] { return limits_->Add(Text("M001"), 45000.0, 45700.75, 12, c()); },
         {ExpectedRecord(9)
              .Text(kMemberID, kMember)
              .Int32(kMemberDot, 12)
              .Date(kEndTm, 45700.75)
              .bytes()}},
        {"member removed",
         [&] { return members_->Remove(Text("M001"), c()); },
         {ExpectedRecord(4).Text(kMemberID, kMember).bytes()}},
    };
    for (const Case& each : cases) {
        fs::remove(LogPath());
        EXPECT_EQ(each.call(), S_OK) << each.change;
        ExpectLog(each.expected, each.change);
    }
}

TEST_F(ChangeLogTest, ReadsAndJournalsAppendNothing) {
    ASSERT_EQ(AddMember(), S_OK);
    fs::remove(LogPath());
    CY money{};
    EXPECT_EQ(members_->GetMoney(Text("M001"), c(), &money), S_OK);
    LONG points = -1;
    EXPECT_EQ(limits_->GetMemberDot(Text("M001"), c(), &points), S_OK);
    EXPECT_EQ(limits_->Remove(Text("M001"), c()), S_OK);
    auto history = Create<Ibus_MemberHistoryM>(CLSID_bus_MemberHistoryM);
    EXPECT_EQ(history->Add(Text("M001"), 45292.5, 2, TenThousandths(10000), 17, 45292.0,
                           Text("网吧"), c()),
              S_OK);
    auto sales = Create<Ibus_MemberRsvSaleM>(CLSID_bus_MemberRsvSaleM);
    EXPECT_EQ(
        sales->Add(Text("M001"), 45292.5, TenThousandths(10000), 2, 17, Text("网吧"), 0, 0, c()),
        S_OK);
    auto consumption = Create<Ibus_MemberRsvConsumeM>(CLSID_bus_MemberRsvConsumeM);
    EXPECT_EQ(
        consumption->Add(Text("M001"), 45292.5, TenThousandths(10000), 17, Text("网吧"), 0, 0, c()),
        S_OK);
    EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(ChangeLogTest, TextsAreCutAtACharacterBoundaryAndTheRestStaysZero) {
    struct Case {
        const char* remark;
        std::string slot;  // what the record holds, before its NUL
    };
    const std::string thirtyAscii(30, 'r');
    std::string fourteenWide;
    for (int i = 0; i < 14; ++i) fourteenWide += "\xD6\xD0";  // 中
    const std::vector<Case> cases = {
        {"rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", thirtyAscii},  // 40 bytes
        {"a中中中中中中中中中中中中中中中", "a" + fourteenWide},    // 31 bytes: no half character
        {"中中中中中中中中中中中中中中中", fourteenWide + "\xD6\xD0"},  // 30 bytes fit
        {"😀 x", "? x"},                                                 // no GBK code
    };
    for (const Case& each : cases) {
        fs::remove(LogPath());
        EXPECT_EQ(UpdateMember("张三", each.remark), S_OK) << each.remark;
        auto records = LogRecords();
        ASSERT_EQ(records.size(), 1u);
        const Record& record = records[0];
        EXPECT_EQ(
            std::string(record.begin() + kRemark, record.begin() + kRemark + each.slot.size()),
            each.slot)
            << each.remark;
        for (std::size_t i = kRemark + each.slot.size(); i < kMemberDot; ++i) {
            EXPECT_EQ(record[i], 0) << each.remark << ", byte " << i;
        }
    }
}

TEST_F(ChangeLogTest, AChangeTheDatabaseRefusesIsLoggedAndItsStatusReturned) {
    ASSERT_EQ(AddMember(), S_OK);
    fs::remove(LogPath());
    // A name of 31 characters is too long for its column; the log holds what was asked for,
    // cut to its slot.
    const char* tooLong = "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN";
    EXPECT_TRUE(FAILED(UpdateMember(tooLong, "vip")));
    auto records = LogRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][264], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[0].data()) + kName),
              std::string(30, 'N'));
    EXPECT_EQ(Select("SELECT Name FROM MemTab_Member")[0]["Name"], "张三");

    CloseConnection();
    EXPECT_TRUE(FAILED(members_->AddMoney(Text("M001"), TenThousandths(1), c())));
    EXPECT_EQ(LogRecords().size(), 2u);
}

TEST_F(ChangeLogTest, RemovingAMemberThatDoesNotExistSucceedsAndIsLogged) {
    EXPECT_EQ(members_->Remove(Text("M404"), c()), S_OK);
    ExpectLog({ExpectedRecord(4).Text(kMemberID, "M404").bytes()}, "removal");
}

TEST_F(ChangeLogTest, TheLogIsCreatedForItsOwnerOnly) {
    ASSERT_EQ(members_->Remove(Text("M001"), c()), S_OK);
    struct stat status {};
    ASSERT_EQ(::stat(LogPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(ChangeLogTest, ALogThatCannotBeWrittenLosesTheRecordButNotTheChange) {
    const std::string folder = fs::path(LogPath()).parent_path();
    struct Case {
        const char* state;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"folder Database missing", [&] { fs::remove_all(folder); }},
        {"Database is a file",
         [&] {
             fs::remove_all(folder);
             std::ofstream(folder) << "not a folder";
         }},
        {"MemberInfo.log is a folder", [&] { fs::create_directories(LogPath()); }},
        {"MemberInfo.log is a link",
         [&] { fs::create_symlink(folder + "/elsewhere.log", LogPath()); }},
    };
    for (const Case& each : cases) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        each.make();

        EXPECT_EQ(AddMember(), S_OK) << each.state;
        EXPECT_EQ(members_->AddMoney(Text("M001"), TenThousandths(10000), c()), S_OK) << each.state;
        EXPECT_EQ(Balance(), "124.4567") << each.state;
        EXPECT_EQ(Select("SELECT * FROM MemTab_LimitTm").size(), 1u) << each.state;
        EXPECT_FALSE(fs::is_regular_file(LogPath())) << each.state;
        EXPECT_FALSE(fs::exists(folder + "/elsewhere.log")) << each.state;
    }
}

TEST_F(ChangeLogTest, AnAppendFailsWhileTheReplayHoldsTheLog) {
    ASSERT_EQ(AddMember(), S_OK);
    ASSERT_EQ(LogRecords().size(), 2u);
    {
        // The replay's hold: an exclusive flock on its own open of the file.
        int replay = ::open(LogPath().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(replay, 0);
        ASSERT_EQ(::flock(replay, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(members_->AddMoney(Text("M001"), TenThousandths(10000), c()), S_OK);
        EXPECT_EQ(Balance(), "124.4567");
        EXPECT_EQ(LogRecords().size(), 2u);
        ::close(replay);
    }
    EXPECT_EQ(members_->AddMoney(Text("M001"), TenThousandths(10000), c()), S_OK);
    EXPECT_EQ(LogRecords().size(), 3u);
}

}  // namespace
