// Bad files and concurrent writers: a clear message or the default, and never a lost key.
#include "profile/private_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "profile/profile_error.h"
#include "profile/profile_file.h"
#include "profile_folder.h"

namespace {

class ProfileFileSafety : public ProfileFolder {
protected:
    void SetUp() override {
        ProfileFolder::SetUp();
        file_ = Path("price.cfg");
    }

    std::string file_;
};

TEST_F(ProfileFileSafety, BinaryJunkIsReadAroundAndKeptByAWrite) {
    // The length of 9 is given because the literal starts with a NUL, where a plain string
    // constructor would stop. With that NUL in front, 0xFF 0xFE does not stand at the start of the
    // file and so is no byte-order mark.
    const std::string junk = std::string("\x00\xFF\xFE\x81\x01[\x80\x80\r", 9) + "\n" +
                             std::string(1, '\0') + "=\xFF\r\n";
    // The second copy of the junk lies inside the section, so the write below has to replace its
    // key without touching the lines after it.
    Put("price.cfg", junk + "[SchemeCount]\r\nSchemeCount=2\r\n" + junk);
    EXPECT_EQ(GetPrivateProfileInt("SchemeCount", "SchemeCount", 0, file_.c_str()), 2);
    ASSERT_TRUE(WritePrivateProfileString("SchemeCount", "SchemeCount", "3", file_.c_str()));
    EXPECT_EQ(Take("price.cfg"), junk + "[SchemeCount]\r\nSchemeCount=3\r\n" + junk);
}

TEST_F(ProfileFileSafety, NonGbkValueGivesTheDefaultAndAMessage) {
    Put("price.cfg", "[S]\r\nName=ab\xFF\xFF\r\nCut=\xC6\xD5\x81\r\nOther=ok\r\n");
    // The value has 4 bytes and fits into 64, so it is the decoding that fails, not the size.
    EXPECT_EQ(GetPrivateProfileString("S", "Name", "dflt", 64, file_.c_str()), "dflt");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("price.cfg [S] Name"), std::string::npos) << messages_[0];
    // The offset counts from the start of the value: a and b are bytes 0 and 1, and 0xFF, which
    // cannot begin a GBK character, is byte 2.
    EXPECT_NE(messages_[0].find("offset 2"), std::string::npos) << messages_[0];
    // A cut that drops the truncated character leaves a readable value.
    EXPECT_EQ(GetPrivateProfileString("S", "Cut", "dflt", 3, file_.c_str()), "普");
    EXPECT_EQ(GetPrivateProfileString("S", "Other", "", 64, file_.c_str()), "ok");
    ASSERT_TRUE(WritePrivateProfileString("S", "Other", "new", file_.c_str()));
    // A write to another key puts the undecodable values back byte for byte, since only the
    // changed line is made anew.
    EXPECT_EQ(Take("price.cfg"), "[S]\r\nName=ab\xFF\xFF\r\nCut=\xC6\xD5\x81\r\nOther=new\r\n");
}

TEST_F(ProfileFileSafety, OverLongLineIsCutOnReadingAndKeptWhole) {
    const std::string longValue(200000, '7');
    Put("price.cfg", "[A]\r\nLong=" + longValue + "\r\nShort=1\r\n");
    // The size counts the closing NUL, so 256 leaves room for 255 digits.
    EXPECT_EQ(GetPrivateProfileString("A", "Long", "", 256, file_.c_str()),
              longValue.substr(0, 255));
    EXPECT_EQ(GetPrivateProfileInt("A", "Short", 5, file_.c_str()), 1);
    ASSERT_TRUE(WritePrivateProfileString("A", "Short", "2", file_.c_str()));
    // The cut belongs to the reading call alone; the rewrite still carries all 200000 digits.
    EXPECT_EQ(Take("price.cfg"), "[A]\r\nLong=" + longValue + "\r\nShort=2\r\n");
}

TEST_F(ProfileFileSafety, UnreadableFileGivesDefaultsAndIsNeverWritten) {
    std::filesystem::create_directory(file_);  // exists, but is no file
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 4, file_.c_str()), 4);
    EXPECT_FALSE(WritePrivateProfileString("A", "B", "1", file_.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(file_));
    // The read and the write each gave one message, so index 1 below is the one from the write.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[1].find("nothing was written"), std::string::npos) << messages_[1];
    // The class underneath throws, where the profile calls above turn the same failure into a
    // default or false.
    EXPECT_THROW(profile::ProfileFile(file_).Load(), profile::ProfileError);

    // A missing parent folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(WritePrivateProfileString("A", "B", "1", Path("no/such/folder.cfg").c_str()));
}

TEST_F(ProfileFileSafety, WriteReplacesTheFileAndLeavesNoTemporary) {
    Put("price.cfg", "[A]\r\nB=1\r\n");
    // A replacement file starts with a mode of its own, so this one has to be carried over from
    // the old file; the check on 0640 below would fail otherwise.
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileString("A", "B", "2", file_.c_str()));
    struct stat after;
    ASSERT_EQ(::stat(file_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed into place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // The folder listing would show a temporary file left beside the target.
    EXPECT_EQ(Names(), std::vector<std::string>{"price.cfg"});
    // An unchanged content is not rewritten.
    ASSERT_TRUE(WritePrivateProfileString("A", "B", "2", file_.c_str()));
    struct stat again;
    ASSERT_EQ(::stat(file_.c_str(), &again), 0);
    // The same inode shows that no second replacement took place, although the call still reported
    // success.
    EXPECT_EQ(again.st_ino, after.st_ino);
}

// The bytes of UTF-16 text with its byte-order mark.
std::string Utf16File(const std::u16string& text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        // The braces make a string of two characters; with parentheses the first would be taken as
        // a repeat count.
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST_F(ProfileFileSafety, Utf16FileWithAByteOrderMarkIsReadAndWrittenAsUnicode) {
    // Each pass replaces the file with the other byte order, and the write must keep that order
    // and the mark instead of turning the file into GBK.
    for (bool little : {true, false}) {
        Put("price.cfg", Utf16File(u"[UserType]\r\nName0=普通用户\r\nCount=3\r\n", little));
        EXPECT_EQ(GetPrivateProfileString("UserType", "Name0", "", 64, file_.c_str()), "普通用户");
        EXPECT_EQ(GetPrivateProfileInt("usertype", "count", 0, file_.c_str()), 3);
        ASSERT_TRUE(WritePrivateProfileString("UserType", "Name1", "会员", file_.c_str()));
        EXPECT_EQ(Take("price.cfg"),
                  Utf16File(u"[UserType]\r\nName0=普通用户\r\nCount=3\r\nName1=会员\r\n", little));
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ProfileFileSafety, Utf16FileThatIsNotGbkTextIsRefusedPlainlyAndKept) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The extra x makes the byte count odd, 0xD800 is half of a surrogate pair, and the emoji has
    // no GBK code.
    const Case cases[] = {
        {"cut in a code unit", Utf16File(u"[A]\r\nB=1\r\n", true) + "x"},
        {"lone surrogate", Utf16File(u"[A]\r\nB=\xD800\r\n", true)},
        {"no GBK form", Utf16File(u"[A]\r\nB=1\r\nC=😀\r\n", false)},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the messages of the case before must go for the count of
        // two to hold.
        messages_.clear();
        Put("price.cfg", c.bytes);
        // In the first and last case B=1 itself is readable, yet the default 7 comes back: the
        // file is refused whole, not line by line.
        EXPECT_EQ(GetPrivateProfileInt("A", "B", 7, file_.c_str()), 7) << c.name;
        EXPECT_FALSE(WritePrivateProfileString("A", "B", "2", file_.c_str())) << c.name;
        EXPECT_EQ(Take("price.cfg"), c.bytes) << c.name;
        ASSERT_EQ(messages_.size(), 2u) << c.name;
        EXPECT_NE(messages_[0].find("UTF-16"), std::string::npos) << messages_[0];
    }
}

// A write reads the file, changes one key and replaces the whole, so two overlapping writers
// without a common lock would each put back a copy lacking the other's key. Six writers with 25
// keys each must leave 150.
TEST_F(ProfileFileSafety, ConcurrentWritersLoseNoKey) {
    constexpr int kWriters = 6;
    constexpr int kKeys = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([this, w] {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "Key" + std::to_string(w) + "_" + std::to_string(k);
                // The result is not checked here; a write that failed shows up below as -1 in
                // place of k.
                WritePrivateProfileString("Shared", key.c_str(), std::to_string(k).c_str(),
                                          file_.c_str());
            }
        });
    }
    // Reading starts only after the last writer has ended, so a missing key is a lost one and not
    // a late one.
    for (std::thread& writer : writers) writer.join();
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "Key" + std::to_string(w) + "_" + std::to_string(k);
            EXPECT_EQ(GetPrivateProfileInt("Shared", key.c_str(), -1, file_.c_str()), k) << key;
        }
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
