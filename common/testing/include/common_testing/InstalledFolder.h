// A program folder for one test, made as a cafe's is: scripts/install.sh installs the build into
// a template folder once (shared by the test processes, made again when the build is newer), and
// each test gets a copy of it with its own registry, databases, install.cfg and runtime folder.
// The programs of the folder run in this process (InThisProcess: the folder's registry, runtime
// folder and one-card settings become this process's) or only as processes of their own
// (ByProcesses: this process keeps its own).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace base_testing {
class ScratchFolder;
}

namespace process_testing {

// A PC of the server's machine table.
struct Machine {
    std::string machineID;
    std::string address;
};

class InstalledFolder {
public:
    enum class Use { InThisProcess, ByProcesses };

    explicit InstalledFolder(Use use = Use::InThisProcess);
    ~InstalledFolder();
    InstalledFolder(const InstalledFolder&) = delete;
    InstalledFolder& operator=(const InstalledFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
    std::string CfgPath() const { return PathOf("corvala.cfg"); }
    std::string RegistryPath() const { return PathOf("registry.dat"); }
    // Outside the folder and short, so the window endpoints' socket paths fit.
    const std::string& RuntimePath() const;
    // The password install.sh chose for this installation's databases.
    std::string DatabasePassword() const;

    // Whole files, as bytes.
    void Put(const std::string& name, const std::string& bytes) const;
    std::string Take(const std::string& name) const;

    // The server's own address (the client parameters' ServerIPAddr, where its sockets are
    // bound) and the machine table of corvala.cfg.
    void SetCafeNetwork(const std::string& serverAddress,
                        const std::vector<Machine>& machines) const;
    // The same with machine "1" at the first address, "2" at the second...
    void SetCafeNetwork(const std::string& serverAddress,
                        const std::vector<std::string>& machineAddresses) const;

    // The installation's one-card settings (gcard.cfg [GCard]).
    void SetGCard(const std::string& key, const std::string& value) const;
    // A cafe with a one-card system: the build's test one-card object registered in this
    // folder's registry; it answers from [GCard] of a file of the folder, which SetGCardDouble
    // writes.
    void UseGCardDouble() const;
    void SetGCardDouble(const std::string& key, const std::string& value) const;

    // A stored-value member on file (type "会员") with 100 yuan and no time limit.
    bool AddStoredValueMember(const std::string& id, const std::string& password) const;

    // The number of rows of a table of a database of the folder ("Business.mdb").
    long long CountRows(const std::string& database, const std::string& table) const;
    // The first column of a query's first row as a number; -1 when there is none.
    long long Number(const std::string& database, const std::string& sql) const;
    // The rows of a query on a database of the folder, each column as text ("" for NULL).
    std::vector<std::vector<std::string>> Query(const std::string& database,
                                                const std::string& sql) const;
    // Runs statements on a database of the folder behind the program's back; false on failure.
    bool Execute(const std::string& database, const std::string& sql) const;

private:
    Use use_;
    std::string path_;
    std::unique_ptr<base_testing::ScratchFolder> runtime_;
};

// "Suite.Test" of the test running now (a slash of a parameterised name made "_"), or
// `outside` between tests; a name for its files and folders.
std::string CurrentTestName(const std::string& outside);

// The installed template folder; made by scripts/install.sh when missing or older than the build.
const std::string& InstalledTemplateFolder();

// A client PC's program folder as install-client.sh makes it: the agent, its helper and the
// libraries they load, taken from the installed template (linked, not copied), into `folder`.
// False when the template could not be installed.
bool InstallClientPrograms(const std::string& folder);

}  // namespace process_testing
