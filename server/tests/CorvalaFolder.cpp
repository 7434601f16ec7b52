/*
 * Gives a test its own program folder: the install script fills a template, the constructor copies
 * it, and helpers edit or inspect the copy's settings and SQLite databases. A stamp file marks a
 * template as complete, and a file lock keeps test processes from rebuilding it while another one
 * copies. The constructor also points the registry path and several environment variables at the
 * copy. These belong to the whole process, so the folder constructed last is the one in effect.
 */
#include "CorvalaFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "com/activation.h"
#include "common_settings/ClientSetting.h"
#include "profile/private_profile.h"
#include "registry/registry.h"

namespace fs = std::filesystem;

namespace {

// Together with the process id this keeps paths distinct, even when one test makes two folders.
std::atomic<int> folders{0};

// Takes the latest modification time among the paths in deliverables.txt, one per line, and the
// install script. Paths whose time cannot be read are skipped. With none readable the result is
// the minimum time, and an existing stamp then counts as current.
fs::file_time_type NewestDeliverable() {
    fs::file_time_type newest = fs::file_time_type::min();
    std::ifstream list(std::string(NESTIVA_BUILD_DIR) + "/deliverables.txt");
    for (std::string line; std::getline(list, line);) {
        std::error_code error;
        const auto time = fs::last_write_time(line, error);
        if (!error && time > newest) newest = time;
    }
    for (const char* script : {"/scripts/install.sh"}) {
        std::error_code error;
        const auto time = fs::last_write_time(std::string(NESTIVA_SOURCE_DIR) + script, error);
        if (!error && time > newest) newest = time;
    }
    return newest;
}

// Checks and, if needed, reinstalls the template while holding the exclusive lock throughout. The
// path is returned even when the script fails, so callers must look for the stamp.
std::string MakeTemplate() {
    const std::string folder = std::string(NESTIVA_BUILD_DIR) + "/server/tests/template";
    fs::create_directories(fs::path(folder).parent_path());
    // The lock lies beside the folder, not in it, because the rebuild deletes the whole folder.
    const std::string lockPath = folder + ".lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    const std::string stamp = folder + "/.installed";
    std::error_code error;
    // Read only once the lock is held: a process that waited for another's install sees the new
    // stamp and skips its own.
    const auto made = fs::last_write_time(stamp, error);
    if (error || made < NewestDeliverable()) {
        fs::remove_all(folder, error);
        const std::string command = std::string(NESTIVA_SOURCE_DIR) + "/scripts/install.sh '" +
                                    folder + "' '" + NESTIVA_BUILD_DIR + "' > '" + folder +
                                    ".log' 2>&1";
        // Written last and only on exit status 0, so a failed or interrupted install leaves no
        // stamp and the next process tries again.
        if (std::system(command.c_str()) == 0) std::ofstream(stamp) << "installed\n";
    }
    if (lock >= 0) ::close(lock);
    return folder;
}

// Copies recursively into a folder that must not hold the same files yet: linking or copying onto
// an existing file throws. The stamp, Runtime and lock files are left out at every level.
void CopyTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const auto name = entry.path().filename().string();
        if (name == ".installed" || name == "Runtime" || name.ends_with(".lock")) continue;
        const auto target = to / entry.path().filename();
        if (entry.is_directory()) {
            CopyTree(entry.path(), target);
        } else if (name.ends_with(".so") ||
                   (fs::status(entry).permissions() & fs::perms::owner_exec) != fs::perms::none) {
            // Programs and modules are the same for every test: linked, not copied.
            fs::create_hard_link(entry.path(), target);
        } else {
            // Settings and databases are changed by tests, so each folder needs its own bytes.
            fs::copy_file(entry.path(), target);
            fs::permissions(target, fs::status(entry).permissions());
        }
    }
}

}  // namespace

// The static runs the check once per process; later calls return the same path without looking at
// the build again.
const std::string& CorvalaTemplateFolder() {
    static const std::string folder = MakeTemplate();
    return folder;
}

CorvalaFolder::CorvalaFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "folder";
    // Parameterized tests have slashes in their names: "Sizes/Ports.Opens/0" becomes
    // "Sizes_Ports.Opens_0", a single path component.
    for (char& c : name)
        if (c == '/') c = '_';
    path_ = (fs::temp_directory_path() /
             ("corvala-" + std::to_string(getpid()) + "-" + std::to_string(++folders) + "-" + name))
                .string();
    // A failed test keeps its folder, and a later process may get the same id.
    fs::remove_all(path_);
    const std::string& from = CorvalaTemplateFolder();
    // Without a stamp the test is marked failed and gets an empty folder; the registry path and
    // environment stay as they were.
    if (!fs::exists(from + "/.installed")) {
        ADD_FAILURE() << "scripts/install.sh failed; see " << from << ".log";
        fs::create_directories(path_);
        return;
    }
    {
        // A test process that finds the build newer rebuilds the template under the exclusive
        // lock; copying holds it shared, so no copy sees half a template.
        const int lock = ::open((from + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0) ::flock(lock, LOCK_SH);
        CopyTree(from, path_);
        if (lock >= 0) ::close(lock);
    }
    // CopyTree leaves Runtime out, so each test starts with an empty one.
    fs::create_directories(RuntimePath());
    registry::SetPath(RegistryPath());
    com::ResetActivationCache();
    ::setenv("NESTIVA_REGISTRY", RegistryPath().c_str(), 1);
    ::setenv("NESTIVA_RUNTIME", RuntimePath().c_str(), 1);
    ::setenv("NESTIVA_GCARD_SETTINGS", PathOf("gcard.cfg").c_str(), 1);
}

// A failed test's folder stays on disk for inspection. The error code keeps a failed removal from
// throwing out of the destructor.
CorvalaFolder::~CorvalaFolder() {
    registry::SetPath("");
    std::error_code ignored;
    if (!::testing::Test::HasFailure()) fs::remove_all(path_, ignored);
}

std::string CorvalaFolder::DatabasePassword() const {
    return GetPrivateProfileString("Install", "DatabasePassword", "", 256,
                                   PathOf("install.cfg").c_str());
}

void CorvalaFolder::Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
}

// A missing file reads as an empty string, so an empty result does not prove that the file exists.
std::string CorvalaFolder::Take(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void CorvalaFolder::SetGCard(const std::string& key, const std::string& value) const {
    WritePrivateProfileString("GCard", key.c_str(), value.c_str(), PathOf("gcard.cfg").c_str());
}

void CorvalaFolder::SetCafeNetwork(const std::string& serverAddress,
                                   const std::vector<std::string>& machineAddresses) const {
    auto client = settings::ClientSetting::Defaults(0, "Nestiva");
    client.ServerIPAddr = serverAddress;
    const auto bytes = client.Encode();
    // One rewrite of the file, however large the cafe.
    profile::ProfileBatch batch;
    batch.WriteStruct("ClientSetting", "ClientSetting", bytes.data(), bytes.size());
    batch.WriteString("IPAddr", "Num", std::to_string(machineAddresses.size()));
    for (std::size_t i = 0; i < machineAddresses.size(); ++i) {
        // Zero-filled record: the number as text at offset 0, the address at offset 17, at most 16
        // bytes. Index 0 gives key IP0 with number "1", index 1 gives IP1 with "2".
        std::array<unsigned char, 42> machine{};
        const std::string id = std::to_string(i + 1);
        std::memcpy(machine.data(), id.data(), id.size());
        std::memcpy(machine.data() + 17, machineAddresses[i].data(),
                    std::min<std::size_t>(machineAddresses[i].size(), 16));
        batch.WriteStruct("IPAddr", "IP" + std::to_string(i), machine.data(), machine.size());
    }
    batch.Commit(CfgPath().c_str(), true);
}

void CorvalaFolder::UseGCardDouble() const {
    const std::string command = PathOf("regsvr") + " --registry '" + RegistryPath() + "' '" +
                                GCARD_DOUBLE_MODULE + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // Must follow the registration, so that activations cached before it are not used again.
    com::ResetActivationCache();
    ::setenv("NESTIVA_GCARD_DOUBLE", PathOf("gcard-double.cfg").c_str(), 1);
}

void CorvalaFolder::SetGCardDouble(const std::string& key, const std::string& value) const {
    WritePrivateProfileString("GCard", key.c_str(), value.c_str(),
                              PathOf("gcard-double.cfg").c_str());
}

// Returns -1 when opening, preparing or stepping fails, and 0 for an empty table. A table name
// cannot be a bound parameter, so it is joined into the SQL.
long long CorvalaFolder::CountRows(const std::string& database, const std::string& table) const {
    sqlite3* db = nullptr;
    long long count = -1;
    const std::string path = PathOf("Database/" + database);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT count(*) FROM " + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// A failure and a query without rows both give an empty result.
std::vector<std::vector<std::string>> CorvalaFolder::Query(const std::string& database,
                                                           const std::string& sql) const {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    const std::string path = PathOf("Database/" + database);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    // SQLite turns numbers into text here, so 300000 comes back as "300000". The
                    // pointer lasts only until the next step, hence the copy.
                    const auto* text = sqlite3_column_text(statement, c);
                    row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// Opening without the create flag makes a missing database fail instead of appearing empty.
// Statements run in order up to the first failure; earlier ones stay in effect unless the SQL
// wraps them in a transaction.
bool CorvalaFolder::Execute(const std::string& database, const std::string& sql) const {
    sqlite3* db = nullptr;
    const std::string path = PathOf("Database/" + database);
    bool done = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}
