#include "profile/profile_batch.h"

#include "profile_folder.h"

using ProfileBatch = ProfileFolder;

TEST_F(ProfileBatch, WritesEveryKeyInOneReplacementAndKeepsTheRest) {
    Put("a.cfg", "; kept\r\n[S]\r\nOld=1\r\nB=x\r\n");
    const unsigned char record[2] = {0x01, 0xFF};
    profile::ProfileWriteBatch batch;
    batch.WriteString("S", "B", "网吧");
    batch.WriteString("T", "C", "3");
    batch.WriteStruct("S", "R", record, sizeof record);
    const auto before = profile::ProfileFileReplacements();
    EXPECT_TRUE(batch.Commit(Path("a.cfg").c_str()));
    EXPECT_EQ(profile::ProfileFileReplacements() - before, 1u);
    EXPECT_EQ(Take("a.cfg"),
              "; kept\r\n[S]\r\nOld=1\r\nB=\xCD\xF8\xB0\xC9\r\nR=01FF00\r\n\r\n"
              "[T]\r\nC=3\r\n");
}

TEST_F(ProfileBatch, LeavesOutAnEntryThatCannotBeStoredAndReportsIt) {
    profile::ProfileWriteBatch batch;
    batch.WriteString("S", "A", "1");
    batch.WriteString("S", "K=", "2");
    batch.WriteString("S", "C", "line\nbreak");
    EXPECT_TRUE(batch.Commit(Path("b.cfg").c_str()));
    EXPECT_EQ(Take("b.cfg"), "[S]\r\nA=1\r\n");
    EXPECT_EQ(messages_.size(), 2u);
}
