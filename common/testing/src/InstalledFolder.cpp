/*
 * Builds one installed template per build folder and hands out copies of it as program folders,
 * then reads and changes the files and databases in a copy. A stamp file marks a complete template
 * and a file lock keeps its making and its copying apart, across processes too. Constructing a
 * folder makes the template if needed, copies it and, for use in this process, points the registry
 * and environment at the copy. The later methods work on files below path_, so settings must be
 * written before the program that reads them starts.
 */
#include "common_testing/InstalledFolder.h"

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

#include "base_testing/scratch_folder.h"
#include "com/activation.h"
#include "common_settings/ClientSetting.h"
#include "profile/private_profile.h"
#include "registry/registry.h"

namespace fs = std::filesystem;

namespace process_testing {

namespace {

// Counted up for each folder, so two folders of one test differ in name; the process id in the
// name separates test processes.
std::atomic<int> folders{0};

// The list holds one path a line, and a path that cannot be read is passed over. The install
// script counts as well, so a change to it alone also makes the template anew. If nothing can be
// read the result is the smallest time, and an existing stamp then counts as current.
fs::file_time_type NewestDeliverable() {
    fs::file_time_type newest = fs::file_time_type::min();
    std::ifstream list(std::string(NESTIVA_BUILD_DIR) + "/deliverables.txt");
    for (std::string line; std::getline(list, line);) {
        std::error_code error;
        const auto time = fs::last_write_time(line, error);
        if (!error && time > newest) newest = time;
    }
    std::error_code error;
    const auto time =
        fs::last_write_time(std::string(NESTIVA_SOURCE_DIR) + "/scripts/install.sh", error);
    if (!error && time > newest) newest = time;
    return newest;
}

// The template is made under an exclusive lock on a file beside it; copies hold it shared, so
// no copy sees half a template.
class TemplateLock {
public:
    // Waits until the lock is granted. The lock file lies beside the folder because MakeTemplate
    // removes the folder itself while holding the lock. O_CLOEXEC keeps the descriptor out of the
    // install script's processes, which could otherwise hold the lock on after this object closes
    // it.
    explicit TemplateLock(const std::string& folder, int mode)
        : fd_(::open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0) ::flock(fd_, mode);
    }
    ~TemplateLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    TemplateLock(const TemplateLock&) = delete;
    TemplateLock& operator=(const TemplateLock&) = delete;

private:
    int fd_;
};

std::string MakeTemplate() {
    const std::string folder = std::string(NESTIVA_BUILD_DIR) + "/testing/installed";
    fs::create_directories(fs::path(folder).parent_path());
    TemplateLock lock(folder, LOCK_EX);
    const std::string stamp = folder + "/.installed";
    std::error_code error;
    const auto made = fs::last_write_time(stamp, error);
    // Looked at under the lock: a process that waited here while another installed finds the new
    // stamp and does not install again.
    if (error || made < NewestDeliverable()) {
        fs::remove_all(folder, error);
        const std::string command = std::string(NESTIVA_SOURCE_DIR) + "/scripts/install.sh '" +
                                    folder + "' '" + NESTIVA_BUILD_DIR + "' > '" + folder +
                                    ".log' 2>&1";
        // The stamp is written last and only after exit code 0. A failed installation therefore
        // leaves a folder without one, by which callers notice the failure and a later test
        // process tries again.
        if (std::system(command.c_str()) == 0) std::ofstream(stamp) << "installed\n";
    }
    return folder;
}

// Directories usually carry the execute bit too, so callers sort them out before asking.
bool IsProgram(const fs::directory_entry& entry) {
    return entry.path().filename().string().ends_with(".so") ||
           (fs::status(entry).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// Programs and modules are the same for every test: linked, or copied where the test's folder
// lies on another file system.
void LinkProgram(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // A linked file is the same file as the template's: a test that wrote into it would change it
    // for the others.
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void CopyTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const auto name = entry.path().filename().string();
        // The stamp belongs to the template alone.
        if (name == ".installed" || name.ends_with(".lock")) continue;
        const auto target = to / entry.path().filename();
        if (entry.is_directory()) {
            CopyTree(entry.path(), target);
        } else if (IsProgram(entry)) {
            LinkProgram(entry.path(), target);
        } else {
            // Data files are truly copied, as tests and programs write into them.
            fs::copy_file(entry.path(), target);
            fs::permissions(target, fs::status(entry).permissions());
        }
    }
}

}  // namespace

std::string CurrentTestName(const std::string& outside) {
    // Null between tests, for example in a suite's set-up. "Sizes/Cafe.Opens/2" becomes
    // "Sizes_Cafe.Opens_2", which can stand as one folder name.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : outside;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

const std::string& InstalledTemplateFolder() {
    // Made at the first call and kept for the life of the process; a build that becomes newer
    // meanwhile is not noticed here.
    static const std::string folder = MakeTemplate();
    return folder;
}

bool InstallClientPrograms(const std::string& folder) {
    const std::string& from = InstalledTemplateFolder();
    if (!fs::exists(from + "/.installed")) return false;
    // Shared, so several copies run side by side while a new installation waits. It can be taken
    // only because MakeTemplate has released its exclusive lock: flock sets two descriptors
    // against each other even within one process.
    TemplateLock lock(from, LOCK_SH);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(from)) {
        const auto name = entry.path().filename().string();
        if (entry.is_directory() || !IsProgram(entry)) continue;
        if (name != "Nestiva" && name != "nestiva-helper" && !name.starts_with("lib")) continue;
        std::error_code present;  // a folder used again keeps its programs
        if (!fs::exists(fs::path(folder) / name, present))
            LinkProgram(entry.path(), fs::path(folder) / name);
    }
    return true;
}

InstalledFolder::InstalledFolder(Use use) : use_(use) {
    path_ =
        (fs::temp_directory_path() / ("corvala-" + std::to_string(getpid()) + "-" +
                                      std::to_string(++folders) + "-" + CurrentTestName("folder")))
            .string();
    runtime_ = std::make_unique<base_testing::ScratchFolder>("nvr");
    // The destructor keeps the folder of a failed test, and a later process may get the same id
    // and so the same name.
    fs::remove_all(path_);
    const std::string& from = InstalledTemplateFolder();
    if (!fs::exists(from + "/.installed")) {
        ADD_FAILURE() << "scripts/install.sh failed; see " << from << ".log";
        // The test goes on with an empty folder, and neither registry nor environment is switched
        // to it.
        fs::create_directories(path_);
        return;
    }
    {
        TemplateLock lock(from, LOCK_SH);
        CopyTree(from, path_);
    }
    if (use_ == Use::ByProcesses) return;
    registry::SetPath(RegistryPath());
    com::ResetActivationCache();
    ::setenv("NESTIVA_REGISTRY", RegistryPath().c_str(), 1);
    ::setenv("NESTIVA_RUNTIME", RuntimePath().c_str(), 1);
    ::setenv("NESTIVA_GCARD_SETTINGS", PathOf("gcard.cfg").c_str(), 1);
}

InstalledFolder::~InstalledFolder() {
    if (use_ == Use::InThisProcess) registry::SetPath("");
    std::error_code ignored;
    // The folder of a failed test stays for a look at its logs and databases.
    if (!::testing::Test::HasFailure()) fs::remove_all(path_, ignored);
}

const std::string& InstalledFolder::RuntimePath() const { return runtime_->Path(); }

std::string InstalledFolder::DatabasePassword() const {
    return GetPrivateProfileString("Install", "DatabasePassword", "", 256,
                                   PathOf("install.cfg").c_str());
}

void InstalledFolder::Put(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // Put returns.
    std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
}

std::string InstalledFolder::Take(const std::string& name) const {
    // A file that is not there reads as "", as a message log does before the first message.
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void InstalledFolder::SetGCard(const std::string& key, const std::string& value) const {
    WritePrivateProfileString("GCard", key.c_str(), value.c_str(), PathOf("gcard.cfg").c_str());
}

void InstalledFolder::SetCafeNetwork(const std::string& serverAddress,
                                     const std::vector<Machine>& machines) const {
    auto client = settings::ClientSetting::Defaults(0, "Nestiva");
    client.ServerIPAddr = serverAddress;
    const auto bytes = client.Encode();
    // One rewrite of the file, however large the cafe.
    profile::ProfileBatch batch;
    batch.WriteStruct("ClientSetting", "ClientSetting", bytes.data(), bytes.size());
    batch.WriteString("IPAddr", "Num", std::to_string(machines.size()));
    for (std::size_t i = 0; i < machines.size(); ++i) {
        // The machine item: its number in 17 bytes, its address in the next 16, NUL-ended.
        std::array<unsigned char, 42> row{};
        // At most 16 bytes of the number are copied, so byte 16 stays zero and ends it. A dotted
        // IPv4 address has at most 15 characters, so from byte 17 it reaches byte 31 and byte 32
        // stays zero.
        std::memcpy(row.data(), machines[i].machineID.data(),
                    std::min<std::size_t>(machines[i].machineID.size(), 16));
        std::memcpy(row.data() + 17, machines[i].address.data(),
                    std::min<std::size_t>(machines[i].address.size(), 16));
        // Items count from 0 while Num holds their total: two machines give IP0, IP1 and Num 2.
        batch.WriteStruct("IPAddr", "IP" + std::to_string(i), row.data(), row.size());
    }
    batch.Commit(CfgPath().c_str(), true);
}

void InstalledFolder::SetCafeNetwork(const std::string& serverAddress,
                                     const std::vector<std::string>& machineAddresses) const {
    std::vector<Machine> machines;
    for (std::size_t i = 0; i < machineAddresses.size(); ++i)
        machines.push_back({std::to_string(i + 1), machineAddresses[i]});
    SetCafeNetwork(serverAddress, machines);
}

void InstalledFolder::UseGCardDouble() const {
    const std::string command = PathOf("regsvr") + " --registry '" + RegistryPath() + "' '" +
                                NESTIVA_BIN_DIR + "/GCardDouble.so' > /dev/null";
    // A failed registration marks the test as failed but does not end it.
    EXPECT_EQ(std::system(command.c_str()), 0);
    if (use_ == Use::ByProcesses) return;
    com::ResetActivationCache();
    ::setenv("NESTIVA_GCARD_DOUBLE", PathOf("gcard-double.cfg").c_str(), 1);
}

void InstalledFolder::SetGCardDouble(const std::string& key, const std::string& value) const {
    WritePrivateProfileString("GCard", key.c_str(), value.c_str(),
                              PathOf("gcard-double.cfg").c_str());
}

// Money is stored in ten-thousandths of a yuan: 1000000 / 10000 = 100. The id and password go into
// the SQL as they are, so they must not contain a single quote.
bool InstalledFolder::AddStoredValueMember(const std::string& id,
                                           const std::string& password) const {
    return Execute("Member.mdb",
                   "INSERT INTO MemTab_Member(MemberID, MemberType, Name, Pswd, OpenDate, "
                   "RemainMoney, PubTitle) VALUES('" +
                       id + "', '会员', '韩梅', '" + password +
                       "', 46000, 1000000, '网吧');"
                       "INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, Flag) VALUES('" +
                       id + "', 46000, 0, 0)");
}

long long InstalledFolder::CountRows(const std::string& database, const std::string& table) const {
    return Number(database, "SELECT count(*) FROM " + table);
}

// A missing file, a faulty statement and an empty result all leave -1, so CountRows tells a
// missing table (-1) from an empty one (0). A NULL in the column reads as 0.
long long InstalledFolder::Number(const std::string& database, const std::string& sql) const {
    sqlite3* db = nullptr;
    long long value = -1;
    const std::string path = PathOf("Database/" + database);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // SQLite gives a handle even when opening fails, so it is closed on every path, and after the
    // statement, which would otherwise keep the connection open.
    sqlite3_close(db);
    return value;
}

std::vector<std::vector<std::string>> InstalledFolder::Query(const std::string& database,
                                                             const std::string& sql) const {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    const std::string path = PathOf("Database/" + database);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            // An error in the middle ends the loop as the last row does; the rows read so far are
            // returned.
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    // The pointer holds only until the next step, hence the copy into a string.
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

bool InstalledFolder::Execute(const std::string& database, const std::string& sql) const {
    sqlite3* db = nullptr;
    const std::string path = PathOf("Database/" + database);
    // Without the create flag a misspelt database name fails instead of leaving a new empty file.
    // No busy timeout is set, so a lock held by the running program gives false at once.
    bool done = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

}  // namespace process_testing
