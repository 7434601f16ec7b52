/*
 * Drives FtpConnection against a real FTP server and checks both ends: what the calls report and
 * which bytes lie on disk. The fixture starts the server before each test and stops it afterwards,
 * so no test sees files left by another. Tests look straight into the server's home folder to
 * verify uploads or to plant files for listing and download. The cases cover whole files, chunked
 * access, name encoding, pattern listing and the ways a call or a login fails.
 */
#include "ftp/ftp_connection.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "ftp/ftp_file.h"
#include "ftp_server_fixture.h"
#include "text/gbk.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with non-empty expected
// bytes also proves that the file exists.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const std::vector<ftp::FtpEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.name);
    }
    // Sorted, so the expectations do not depend on the order in which the server lists its files.
    std::sort(names.begin(), names.end());
    return names;
}

// One server object serves the whole suite, but SetUp and TearDown start and stop it around each
// test, which gives every test a fresh folder and password.
class FtpConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new FtpServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        server->Start();
        // An ASSERT inside Start only leaves Start itself. Without this check SetUp would go on
        // and build paths from a server that never came up.
        ASSERT_FALSE(HasFatalFailure());
        // Home is <folder>/home/<user>, so two steps up is the server's temporary folder. "local"
        // sits beside "home", out of the login folder's view, and is deleted with the rest when
        // the server stops.
        local = fs::path(server->Home()).parent_path().parent_path() / "local";
        fs::create_directories(local);
    }
    void TearDown() override { server->Stop(); }

    ftp::FtpSettings Settings() const {
        ftp::FtpSettings settings;
        settings.host = server->Address();
        settings.port = server->Port();
        settings.user = server->User();
        settings.password = server->Password();
        return settings;
    }

    static FtpServer* server;
    fs::path local;
};

FtpServer* FtpConnectionTest::server = nullptr;

TEST_F(FtpConnectionTest, PutListGetAndDeleteAWholeFileInActiveMode) {
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Multiplying by 7 and cutting to a byte runs through all 256 values, zero, CR and LF
        // among them, so a transfer that translated line ends or stopped at a zero would be
        // noticed.
        bytes[i] = static_cast<char>(i * 7);
    }
    WriteAll(local / "Stat.mdb", bytes);
    ftp::FtpConnection connection(Settings());

    ASSERT_TRUE(connection.PutFile((local / "Stat.mdb").string(), "Stat.mdb"))
        << connection.LastError();
    EXPECT_EQ(ReadAll(fs::path(server->Home()) / "Stat.mdb"), bytes);

    std::vector<ftp::FtpEntry> listed = connection.List("*.mdb");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Stat.mdb");
    EXPECT_EQ(listed[0].size, bytes.size());

    ASSERT_TRUE(connection.GetFile("Stat.mdb", (local / "copy.mdb").string()))
        << connection.LastError();
    EXPECT_EQ(ReadAll(local / "copy.mdb"), bytes);

    EXPECT_TRUE(connection.Remove("Stat.mdb")) << connection.LastError();
    EXPECT_FALSE(fs::exists(fs::path(server->Home()) / "Stat.mdb"));
    // The file is gone by now, so a second removal has to report failure.
    EXPECT_FALSE(connection.Remove("Stat.mdb"));
}

TEST_F(FtpConnectionTest, ListMatchesTheWindowsPatternHereWithoutCase) {
    for (const char* name : {"1_CurrentData.dat", "2_currentdata.DAT", "CurrentData.dat", "a_b.tmp",
                             "ab.tmp", "notes.txt"}) {
        WriteAll(fs::path(server->Home()) / name, name);
    }
    // The folder's name fits "*_*.tmp" as well; its absence from the expected names shows that
    // List returns plain files only.
    fs::create_directory(fs::path(server->Home()) / "x_folder.tmp");
    ftp::FtpConnection connection(Settings());
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*_CurrentData.dat", {"1_CurrentData.dat", "2_currentdata.DAT"}},
        {"*_*.tmp", {"a_b.tmp"}},
        {"*.txt", {"notes.txt"}},
        {"*.mdb", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(connection.List(c.pattern)), c.names) << c.pattern;
    }
}

TEST_F(FtpConnectionTest, NameInChineseTravelsAsItsGbkBytes) {
    const std::string name = "一号店_CurrentData.dat";
    WriteAll(local / "upload", "shift data");
    ftp::FtpConnection connection(Settings());
    ASSERT_TRUE(connection.PutFile((local / "upload").string(), name)) << connection.LastError();

    // On the server the name is stored as the GBK bytes, not as UTF-8.
    fs::path stored = fs::path(server->Home()) / text::GbkFromUtf8(name);
    EXPECT_TRUE(fs::exists(stored));
    EXPECT_FALSE(fs::exists(fs::path(server->Home()) / name));

    // The listing must turn the GBK bytes back into UTF-8, both to hand out the original name and
    // to let it be used again for the download and the removal.
    std::vector<ftp::FtpEntry> listed = connection.List("*_CurrentData.dat");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, name);
    ASSERT_TRUE(connection.GetFile(name, (local / "back").string())) << connection.LastError();
    EXPECT_EQ(ReadAll(local / "back"), "shift data");
    EXPECT_TRUE(connection.Remove(name)) << connection.LastError();
}

TEST_F(FtpConnectionTest, RemoteFileIsReadAndWrittenInChunks) {
    std::string bytes(1000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    ftp::FtpConnection connection(Settings());
    {
        // The inner scope destroys the writing file object before the same connection opens the
        // file for reading.
        auto file = connection.OpenFile("chunks.dat", ftp::FtpConnection::Mode::Write);
        for (std::size_t at = 0; at < bytes.size(); at += 255) {
            // The last piece is shorter: 1000 bytes make three writes of 255 and one of 235.
            file->Write(bytes.data() + at, std::min<std::size_t>(255, bytes.size() - at));
        }
        ASSERT_TRUE(file->Close()) << connection.LastError();
    }
    auto file = connection.OpenFile("chunks.dat", ftp::FtpConnection::Mode::Read);
    EXPECT_EQ(file->GetLength(), 1000u);
    std::vector<std::size_t> pieces;
    std::string read;
    char chunk[255];
    // Read returns 0 at the end of the file, which ends the loop.
    while (std::size_t count = file->Read(chunk, sizeof chunk)) {
        pieces.push_back(count);
        read.append(chunk, count);
    }
    // Each read fills the whole buffer until the data runs out, however the network splits the
    // transfer; a short piece may come only at the end.
    EXPECT_EQ(pieces, (std::vector<std::size_t>{255, 255, 255, 235}));
    EXPECT_EQ(read, bytes);
    // A missing file is reported when it is opened, not at the first Read.
    EXPECT_THROW(connection.OpenFile("missing.dat", ftp::FtpConnection::Mode::Read), ftp::FtpError);
}

TEST_F(FtpConnectionTest, AWriteTheServerRefusesIsDroppedAndCloseSaysSo) {
    // A folder under the name: the server refuses the store. Far more than the writes may run
    // ahead of the transfer, so a write that waited for a transfer already over would hang.
    fs::create_directory(fs::path(server->Home()) / "taken.dat");
    ftp::FtpConnection connection(Settings());
    auto file = connection.OpenFile("taken.dat", ftp::FtpConnection::Mode::Write);
    const std::string block(255, 'x');
    // About two million bytes in all. The writes themselves report nothing here; the refusal shows
    // up in Close.
    for (int i = 0; i < 8000; ++i) file->Write(block.data(), block.size());
    EXPECT_FALSE(file->Close());
    EXPECT_FALSE(connection.LastError().empty());
    EXPECT_TRUE(fs::is_directory(fs::path(server->Home()) / "taken.dat"));
}

TEST_F(FtpConnectionTest, FailedGetLeavesTheLocalFileAsItWas) {
    WriteAll(local / "keep.dat", "precious");
    ftp::FtpConnection connection(Settings());
    EXPECT_FALSE(connection.GetFile("missing.dat", (local / "keep.dat").string()));
    EXPECT_FALSE(connection.LastError().empty());
    EXPECT_EQ(ReadAll(local / "keep.dat"), "precious");
    // No partial download may stay behind next to the kept file.
    EXPECT_FALSE(fs::exists(local / "keep.dat.part"));

    WriteAll(fs::path(server->Home()) / "there.dat", "new");
    // The remote file exists this time, so the refusal comes from the third argument being true
    // while the local file is already there.
    EXPECT_FALSE(connection.GetFile("there.dat", (local / "keep.dat").string(), true));
    EXPECT_EQ(ReadAll(local / "keep.dat"), "precious");
}

TEST_F(FtpConnectionTest, WrongPasswordIsRefusedAsADeniedLogin) {
    ftp::FtpSettings settings = Settings();
    settings.password += "x";
    try {
        ftp::FtpConnection connection(settings);
        FAIL() << "logged in with a wrong password";
    } catch (const ftp::FtpError& error) {
        EXPECT_EQ(error.CurlCode(), CURLE_LOGIN_DENIED);
        // The message may end up in front of people or in a log, so it must not contain the
        // password that was tried.
        EXPECT_EQ(std::string(error.what()).find(settings.password), std::string::npos);
    }
}

TEST_F(FtpConnectionTest, ServerThatIsNotThereIsAFailedConnection) {
    ftp::FtpSettings settings = Settings();
    // TearDown calls Stop a second time, which does nothing once the server's folder name has been
    // cleared.
    server->Stop();
    try {
        ftp::FtpConnection connection(settings);
        FAIL() << "connected to a stopped server";
    } catch (const ftp::FtpError& error) {
        EXPECT_EQ(error.CurlCode(), CURLE_COULDNT_CONNECT);
    }
}

}  // namespace
