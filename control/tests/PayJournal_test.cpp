// The payment journal's record layout and its file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "users/PayJournal.h"

namespace {

template <class T>
T At(const std::array<unsigned char, kPayDataRecordSize>& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

PayDataRecord Sample(const char16_t* userID) {
    return PayDataRecord{com::Bstr(userID), 45299.375, 45299.5, CY{35000},
                         CY{60000},         CY{-5000}, CY{0}};
}

TEST(PayJournal, RecordIsSeventyTwoLittleEndianBytes) {
    const auto bytes = PayDataBytes(Sample(u"8001"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "8001");
    for (std::size_t i = 4; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(At<double>(bytes, 24), 45299.375);
    EXPECT_EQ(At<double>(bytes, 32), 45299.5);
    EXPECT_EQ(At<std::int64_t>(bytes, 40), 35000);
    EXPECT_EQ(At<std::int64_t>(bytes, 48), 60000);
    EXPECT_EQ(At<std::int64_t>(bytes, 56), -5000);
    EXPECT_EQ(At<std::int64_t>(bytes, 64), 0);
    EXPECT_EQ(bytes[23], 0);
}

TEST(PayJournal, LongUserNumberIsCutAtACharacterBoundary) {
    struct Case {
        const char16_t* userID;
        std::size_t kept;  // bytes before the terminator
    };
    const Case cases[] = {
        {u"12345678901234567890123", 23},
        {u"123456789012345678901234567", 23},
        {u"一二三四五六七八九十一二", 22},   // 24 bytes: one double-byte character goes
        {u"1一二三四五六七八九十一二", 23},  // the cut falls after a whole character
    };
    for (const Case& c : cases) {
        const auto bytes = PayDataBytes(Sample(c.userID));
        EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(bytes.data())), c.kept);
        EXPECT_EQ(bytes[23], 0);
    }
}

TEST(PayJournal, UserNumberCharactersWithoutAGbkCodeAreLeftOut) {
    struct Case {
        const char16_t* userID;
        const char* slot;  // the GBK bytes before the terminator
    };
    const Case cases[] = {
        {u"80😀01", "8001"},   // a pair of surrogates
        {u"\U0001F600", ""},  // nothing left
        {u"会员\u0E01A",
         "\xBB\xE1\xD4\xB1"
         "A"},  // a Thai letter between GBK characters
        {u"80\xD800"
         u"01",
         "8001"},  // a lone surrogate
    };
    for (const Case& c : cases) {
        const auto bytes = PayDataBytes(Sample(c.userID));
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), c.slot);
        EXPECT_EQ(At<double>(bytes, 24), 45299.375);  // the rest of the record stays in place
    }
}

TEST(PayJournal, AppendsOwnerOnlyAndDropsWhatCannotBeWritten) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("nestiva-payjournal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "PayData.dat").string();
    EXPECT_TRUE(AppendPayData(path, Sample(u"8001")));
    EXPECT_TRUE(AppendPayData(path, Sample(u"8002")));
    EXPECT_EQ(std::filesystem::file_size(path), 2 * kPayDataRecordSize);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream file(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(content.substr(kPayDataRecordSize, 4), "8002");

    EXPECT_FALSE(AppendPayData((folder / "missing" / "PayData.dat").string(), Sample(u"8003")));
    std::filesystem::remove_all(folder);
}

TEST(PayJournal, AFullDiskLeavesNoPartialRecordToShiftLaterOnes) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("nestiva-payjournal-full-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "PayData.dat").string();
    ASSERT_TRUE(AppendPayData(path, Sample(u"8001")));
    {
        // Room for only part of the next record, as a disk that fills up.
        auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit full = previous;
        full.rlim_cur = kPayDataRecordSize + 30;
        setrlimit(RLIMIT_FSIZE, &full);
        EXPECT_FALSE(AppendPayData(path, Sample(u"8002")));
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
    }
    ASSERT_TRUE(AppendPayData(path, Sample(u"8003")));
    EXPECT_EQ(std::filesystem::file_size(path), 2 * kPayDataRecordSize);
    std::ifstream file(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(content.substr(kPayDataRecordSize, 4), "8003");

    // A link planted in the journal's place is not followed.
    const std::string link = (folder / "Linked.dat").string();
    std::filesystem::create_symlink(path, link);
    EXPECT_FALSE(AppendPayData(link, Sample(u"8004")));
    EXPECT_EQ(std::filesystem::file_size(path), 2 * kPayDataRecordSize);
    std::filesystem::remove_all(folder);
}

}  // namespace
