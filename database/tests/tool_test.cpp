// nestiva-dbcreate as the installation and the tests run it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "ado/database_password.h"
#include "database/database.h"
#include "test_support.h"

namespace database {
namespace {

using test::FileBytes;
using test::RunTool;
using test::Sqlite;
using test::TempFolder;

namespace fs = std::filesystem;

// Lists regular files only, so an empty folder does not show. Sorted because directory iteration
// has no fixed order, while the tests compare whole lists.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry, folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// In the byte order that FilesUnder produces: "DBTemplet" comes before "Database" because the
// capital B sorts before the small a.
const std::vector<std::string> kSixFiles = {
    "DBTemplet/TL_Trans.mdb", "Database/Business.mdb", "Database/Commodity.mdb",
    "Database/Control.mdb",   "Database/Member.mdb",   "Database/Stat.mdb",
};

TEST(Tool, MakesTheSixDatabasesOfAProgramFolderAndNothingElse) {
    TempFolder folder;
    ASSERT_EQ(RunTool({folder.Path().string()}), 0);
    // Listed before any connection is opened, since opening a WAL database can add -wal and -shm
    // files beside it.
    EXPECT_EQ(FilesUnder(folder.Path()), kSixFiles);
    for (const KindInfo& info : AllKinds()) {
        SCOPED_TRACE(std::string(info.name));
        Sqlite db(folder / std::string(info.relativePath));
        EXPECT_EQ(db.Text("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
        EXPECT_GT(db.Number("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), 0);
    }
}

// The files hold members' identities, passwords and money: owner-only whatever the umask, and
// the WAL and shared-memory files that an open adds follow the file.
TEST(Tool, MakesEveryFileOwnerOnlyAndItsWalAndSharedMemoryFollow) {
    TempFolder folder;
    // The common mask 022 would leave a file made with mode 0666 readable by all. The tool
    // inherits the mask from this process, which gets its own back before the first assertion can
    // end the test.
    const mode_t before = ::umask(022);
    const int status = RunTool({folder.Path().string()});
    ::umask(before);
    ASSERT_EQ(status, 0);
    auto modeOf = [](const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    for (const KindInfo& info : AllKinds()) {
        const fs::path path = folder / std::string(info.relativePath);
        EXPECT_EQ(modeOf(path), fs::perms::owner_read | fs::perms::owner_write) << path;
    }
    const fs::path control = folder / "Database/Control.mdb";
    Sqlite db(control);
    // The write brings the companion files into being. The connection stays open through the
    // checks, because SQLite normally removes them when the last connection closes.
    ASSERT_TRUE(db.Run("INSERT INTO CurTab_UserProp(UserID) VALUES('001')"));
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = control.string() + suffix;
        ASSERT_TRUE(fs::exists(companion)) << companion;
        EXPECT_EQ(modeOf(companion), fs::perms::owner_read | fs::perms::owner_write) << companion;
    }
}

TEST(Tool, MissingMakesOnlyTheAbsentFilesAndKeepsTheOthersByteForByte) {
    TempFolder folder;
    ASSERT_EQ(RunTool({folder.Path().string()}), 0);
    std::string control = folder / "Database/Control.mdb";
    {
        // The inner scope closes the connection before the bytes are read. The last close moves
        // the WAL into the main file, so the copy taken afterwards contains the new row.
        Sqlite db(control);
        ASSERT_TRUE(db.Run("INSERT INTO CurTab_UserProp(UserID) VALUES('001')"));
    }
    std::string before = FileBytes(control);
    fs::remove(folder / "Database/Member.mdb");

    ASSERT_EQ(RunTool({"--missing", folder.Path().string()}), 0);
    EXPECT_EQ(FileBytes(control), before);
    EXPECT_EQ(FilesUnder(folder.Path()), kSixFiles);
    EXPECT_EQ(Sqlite(control).Number("SELECT count(*) FROM CurTab_UserProp"), 1);
}

// The existing file is not even a database: its presence alone stops the tool. The listing then
// shows that none of the other five was made.
TEST(Tool, WithoutMissingAnExistingFileStopsTheToolBeforeItMakesAny) {
    TempFolder folder;
    fs::create_directories(folder.Path() / "Database");
    std::string business = folder / "Database/Business.mdb";
    { std::ofstream(business) << "a cafe's records"; }
    EXPECT_EQ(RunTool({folder.Path().string()}), 1);
    EXPECT_EQ(FileBytes(business), "a cafe's records");
    EXPECT_EQ(FilesUnder(folder.Path()), std::vector<std::string>{"Database/Business.mdb"});
}

TEST(Tool, CreateDatabaseNeverReplacesAFileAndLeavesNoScratchBehind) {
    TempFolder folder;
    std::string path = folder / "Member.mdb";
    { std::ofstream(path) << "not a database"; }
    // Calls the library directly, without the tool's own look for existing files, so the refusal
    // has to come from CreateDatabase itself.
    EXPECT_THROW(CreateDatabase(DatabaseKind::Member, path, ""), CreateError);
    EXPECT_EQ(FileBytes(path), "not a database");
    EXPECT_EQ(FilesUnder(folder.Path()), std::vector<std::string>{"Member.mdb"});
}

TEST(Tool, MakesOneFileOfAKindNamedInAnyCase) {
    TempFolder folder;
    std::string path = folder / "Lakeside_2003年05月07日_早班@1052265600.mdb";
    ASSERT_EQ(RunTool({"--file", "tl_trans", path}), 0);
    // In LIKE the underscore matches any one character. The pattern fits the schema's table names
    // but not sqlite_sequence, which would otherwise add to the 11.
    EXPECT_EQ(Sqlite(path).Number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND"
                                  " name LIKE '%Tab_%'"),
              11);
}

TEST(Tool, RefusesWrongUseWithoutMakingAnything) {
    TempFolder folder;
    std::string path = folder / "x.mdb";
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 means the command line was wrong, 1 that a correct one could not be carried out. An
    // unknown kind such as Ledger counts as wrong use, while a folder or password file that is not
    // there gives 1.
    const Case cases[] = {
        {{"--file", "Ledger", path}, 2},
        {{"--file", "Control"}, 2},
        {{"--password", "secret", path}, 2},
        {{"--missing", "--file", "Control", path}, 2},
        {{}, 2},
        {{(folder / "no-such-folder")}, 1},
        {{"--password-file", folder / "no-such-file", "--file", "Control", path}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTool(c.args), c.status);
        // The path in the arguments lies in this folder, so a file made in spite of the refusal
        // would be found here.
        EXPECT_TRUE(FilesUnder(folder.Path()).empty());
    }
}

TEST(Tool, TakesThePasswordFromAFileStandardInputOrTheEnvironment) {
    const std::string password = "网吧 pw1";
    struct Case {
        const char* how;
        std::vector<std::string> args;
        std::map<std::string, std::string> environment;
        std::string input;
    };
    TempFolder folder;
    std::string passwordFile = folder / "password";
    { std::ofstream(passwordFile, std::ios::binary) << password << "\r\nsecond line\n"; }
    // The password file ends its first line with CR LF and has a second line, so these cases also
    // show that the CR is dropped and the rest ignored. In the last case the environment holds a
    // different password, which must lose to the file.
    const Case cases[] = {
        {"file", {"--password-file", passwordFile}, {}, ""},
        {"standard input", {"--password-file", "-"}, {}, password + "\n"},
        {"environment", {}, {{"NESTIVA_DB_PASSWORD", password}}, ""},
        {"file before environment",
         {"--password-file", passwordFile},
         {{"NESTIVA_DB_PASSWORD", "other"}},
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new name for each case, because the tool does not replace an existing file.
        std::string path = folder / ("db" + std::to_string(n++) + ".mdb");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--file", "Control", path});
        ASSERT_EQ(RunTool(args, c.environment, c.input), 0);
        Sqlite db(path);
        EXPECT_EQ(db.Number("SELECT count(*) FROM nestiva_password"), 1);
        EXPECT_TRUE(ado::CheckDatabasePassword(db.Handle(), password));
        // The same password without its last character must fail, so a matching beginning is not
        // enough.
        EXPECT_FALSE(ado::CheckDatabasePassword(db.Handle(), "网吧 pw"));
        // The password must not stand in the file as plain text.
        EXPECT_EQ(FileBytes(path).find(password), std::string::npos);
    }
}

TEST(Tool, AFileMadeWithoutAPasswordHasNone) {
    TempFolder folder;
    std::string path = folder / "Control.mdb";
    ASSERT_EQ(RunTool({"--file", "Control", path}), 0);
    Sqlite db(path);
    // The password table itself is absent, not merely empty.
    EXPECT_EQ(db.Number("SELECT count(*) FROM sqlite_master WHERE name = 'nestiva_password'"), 0);
    EXPECT_TRUE(ado::CheckDatabasePassword(db.Handle(), ""));
}

}  // namespace
}  // namespace database
