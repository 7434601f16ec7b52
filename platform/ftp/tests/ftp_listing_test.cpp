/*
 * Feeds fixed listing texts to the MLSD and Unix parsers and checks which entries are kept and
 * with what name and size.
 */
#include "ftp_listing.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpListingTest, MlsdKeepsPlainFilesWithTheirSizesAndWholeNames) {
    auto files = ftp::ParseMlsd(
        "type=cdir;sizd=4096;modify=20261221120000; .\r\n"
        "type=file;size=10;modify=20261221120000;UNIX.mode=0644; a b.dat\r\n"
        "type=dir;sizd=4096; folder\r\n"
        "Type=File;Size=0; empty.tmp\r\n"
        "type=file; nosize.dat\r\n");
    // Two of five lines stay: the cdir and dir entries are not plain files, and nosize.dat states
    // no size. "Type=File" counts, so letter case does not matter there.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].gbkName, "a b.dat");
    EXPECT_EQ(files[0].size, 10u);
    EXPECT_EQ(files[1].gbkName, "empty.tmp");
    EXPECT_EQ(files[1].size, 0u);
}

TEST(FtpListingTest, UnixListKeepsPlainFilesWithTheirSizesAndWholeNames) {
    auto files = ftp::ParseUnixList(
        "drwxr-xr-x    2 65534    65534        4096 Dec 21 12:00 folder\r\n"
        "-rw-r--r--    1 65534    65534       12345 Dec 21 12:00 Stat.mdb\r\n"
        "-rw-r--r--    1 65534    65534           3 Jan  1  2025 two words.tmp\r\n"
        "lrwxrwxrwx    1 0        0              4 Dec 21 12:00 link -> Stat.mdb\r\n"
        "total 12\r\n");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].gbkName, "Stat.mdb");
    EXPECT_EQ(files[0].size, 12345u);
    // The date columns may hold a year in place of a time; the name starts after them and keeps
    // its inner space.
    EXPECT_EQ(files[1].gbkName, "two words.tmp");
}

}  // namespace
