#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "registry/winreg.h"
#include "registry_fixture.h"

namespace {

using BatchTest = RegistryFixture;

TEST_F(BatchTest, ManyChangesLandInOneRewriteAndAreReadBackBeforeIt) {
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Old", "kept", 1), ERROR_SUCCESS);
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Gone", "x", 1), ERROR_SUCCESS);
    const std::string before = FileText();
    const std::uint64_t start = registry::Generation();
    {
        registry::Batch batch;
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(registry::WriteString(HKEY_CLASSES_ROOT, "CLSID\\{" + std::to_string(i) + "}",
                                            "", "class " + std::to_string(i)),
                      ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "Gone"), ERROR_SUCCESS);
        // The batch's own reads see its changes; the file does not have them yet.
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\{7}", ""), "class 7");
        HKEY gone;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Gone", 0, KEY_READ, &gone),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(FileText(), before);
        EXPECT_EQ(registry::Generation(), start);
        EXPECT_EQ(batch.Commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(registry::Generation(), start + 1);
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\{49}", ""), "class 49");
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Old", "kept"), 1u);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Gone", "x", 9), 9u);
    // After Commit, calls go to the file again.
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Old", "kept", 2), ERROR_SUCCESS);
    EXPECT_EQ(registry::Generation(), start + 2);
}

TEST_F(BatchTest, ABatchGivenUpWholeOrInPartWritesNothing) {
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Old", "kept", 1), ERROR_SUCCESS);
    const std::string before = FileText();
    {
        registry::Batch batch;
        ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "New", "x", 1), ERROR_SUCCESS);
    }
    EXPECT_EQ(FileText(), before);
    {
        registry::Batch outer;
        ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "First", "x", 1), ERROR_SUCCESS);
        {
            registry::Batch done;
            ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Second", "x", 1), ERROR_SUCCESS);
            EXPECT_EQ(done.Commit(), ERROR_SUCCESS);
        }
        EXPECT_EQ(FileText(), before) << "a part's Commit writes nothing by itself";
        { registry::Batch givenUp; }
        EXPECT_EQ(outer.Commit(), ERROR_CANTWRITE);
        EXPECT_FALSE(registry::LastError().empty());
    }
    EXPECT_EQ(FileText(), before);
}

TEST_F(BatchTest, ABatchOnADamagedFileFailsAndLeavesIt) {
    WriteFileText("Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\nnonsense\n");
    const std::string before = FileText();
    registry::Batch batch;
    EXPECT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "A", "x", 1), ERROR_BADDB);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "A", "x", 4), 4u);
    EXPECT_EQ(batch.Commit(), ERROR_BADDB);
    EXPECT_EQ(FileText(), before);
}

TEST_F(BatchTest, AnotherProcessWritesOnlyBeforeOrAfterTheWholeBatch) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte;
        if (read(go[0], &byte, 1) != 1) _exit(2);
        // Waits for the batch's lock, then sees what the batch wrote.
        LONG status = registry::WriteDword(HKEY_LOCAL_MACHINE, "Other", "n", 2);
        bool seen = registry::ReadDword(HKEY_LOCAL_MACHINE, "Batch", "n") == 1;
        _exit(status == ERROR_SUCCESS && seen ? 0 : 1);
    }
    {
        registry::Batch batch;
        ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Batch", "n", 1), ERROR_SUCCESS);
        ASSERT_EQ(write(go[1], "x", 1), 1);
        usleep(100 * 1000);
        EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Other", "n", 7), 7u);
        EXPECT_EQ(batch.Commit(), ERROR_SUCCESS);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Batch", "n"), 1u);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Other", "n"), 2u);
    close(go[0]);
    close(go[1]);
}

}  // namespace
