// Several keys in one rewrite, and files that hold secrets kept to their owner.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "profile/private_profile.h"
#include "profile/profile_file.h"
#include "profile_folder.h"

namespace {

class ProfileBatchTest : public ProfileFolder {
protected:
    // The mask drops the file type and keeps the permission, set-id and sticky bits. The check is
    // EXPECT because a fatal one cannot be used in a function that returns a value; if stat fails,
    // the zeroed status gives mode 0.
    mode_t ModeOf(const std::string& name) const {
        struct stat status {};
        EXPECT_EQ(::stat(Path(name).c_str(), &status), 0);
        return status.st_mode & 07777;
    }
};

TEST_F(ProfileBatchTest, WritesEveryKeyInOneReplacementKeepingTheOtherLines) {
    Put("nestiva.cfg", "; kept\r\n[Config]\r\nAutoCloseTm=5\r\nOther=x\r\n[Gone]\r\nKey=1\r\n");
    const unsigned char record[3] = {1, 2, 0xFF};
    // The counter runs on across tests, so only the difference is compared.
    const auto before = profile::FileReplacements();
    ASSERT_TRUE(profile::ProfileBatch()
                    .WriteString("config", "autoclosetm", "0")
                    .WriteString("Config", "VirtualDesk", "1")
                    .WriteStruct("Config", "Rec", record, sizeof record)
                    .WriteString("backup", "NetPath", "\\\\机器\\共享")
                    .DeleteKey("Gone", "Key")
                    .Commit(Path("nestiva.cfg").c_str()));
    // Five changes in three existing or new sections led to a single replacement of the file.
    EXPECT_EQ(profile::FileReplacements() - before, 1u);
    // The record's checksum is 1 + 2 + 255 = 258 = 0x102, kept as 02. Deleting the last key of
    // [Gone] leaves its header, and the new section follows after a blank line.
    EXPECT_EQ(Take("nestiva.cfg"),
              "; kept\r\n[Config]\r\nAutoCloseTm=0\r\nOther=x\r\nVirtualDesk=1\r\nRec=0102FF02\r\n"
              "[Gone]\r\n\r\n[backup]\r\nNetPath=\\\\\xBB\xFA\xC6\xF7\\\xB9\xB2\xCF\xED\r\n");
}

TEST_F(ProfileBatchTest, OneUnwritableEntryWritesNothing) {
    Put("nestiva.cfg", "[Config]\r\nA=1\r\n");
    // The first entry is valid and comes before the bad one, yet it must not reach the file
    // either.
    EXPECT_FALSE(profile::ProfileBatch()
                     .WriteString("Config", "A", "2")
                     .WriteString("Config", "B", "two\r\nlines")
                     .Commit(Path("nestiva.cfg").c_str()));
    EXPECT_EQ(Take("nestiva.cfg"), "[Config]\r\nA=1\r\n");
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(ProfileBatchTest, OwnerOnlyCreatesTheFile0600AndTightensALooserOne) {
    // The second argument of Commit asks for a file that only its owner can read and write.
    ASSERT_TRUE(profile::ProfileBatch()
                    .WriteString("winlog", "elite", "AB")
                    .Commit(Path("win.ini").c_str(), true));
    EXPECT_EQ(ModeOf("win.ini"), 0600u);

    Put("loose.ini", "[winlog]\r\nelite=AB\r\n");
    ASSERT_EQ(::chmod(Path("loose.ini").c_str(), 0644), 0);
    // Unchanged content is still tightened; a changed one is replaced owner-only.
    ASSERT_TRUE(profile::ProfileBatch()
                    .WriteString("winlog", "elite", "AB")
                    .Commit(Path("loose.ini").c_str(), true));
    // The content was the same, so the mode has to be set even where no rewrite is due.
    EXPECT_EQ(ModeOf("loose.ini"), 0600u);
    ASSERT_EQ(::chmod(Path("loose.ini").c_str(), 0664), 0);
    ASSERT_TRUE(profile::ProfileBatch()
                    .WriteString("winlog", "elite", "CD")
                    .Commit(Path("loose.ini").c_str(), true));
    EXPECT_EQ(ModeOf("loose.ini"), 0600u);

    // Without the request an operator's mode stays.
    ASSERT_EQ(::chmod(Path("loose.ini").c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("winlog", "elite", "EF", Path("loose.ini").c_str()));
    // The content did change here, so the mode was carried over to the replacement.
    EXPECT_EQ(ModeOf("loose.ini"), 0640u);
}

}  // namespace
