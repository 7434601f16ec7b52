// A program folder of Corvala for one test, made as a cafe's is: scripts/install.sh installs the
// build into a template folder once (shared by the test processes, refreshed when the build is
// newer), and each test gets a copy of it with its own registry, databases, install.cfg and
// runtime folder.
#pragma once

#include <string>
#include <vector>

class CorvalaFolder {
public:
    CorvalaFolder();
    ~CorvalaFolder();
    CorvalaFolder(const CorvalaFolder&) = delete;
    CorvalaFolder& operator=(const CorvalaFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
    std::string CfgPath() const { return PathOf("corvala.cfg"); }
    std::string RegistryPath() const { return PathOf("registry.dat"); }
    std::string RuntimePath() const { return PathOf("Runtime"); }
    // The password install.sh chose for this installation's databases.
    std::string DatabasePassword() const;

    // Whole files, as bytes.
    void Put(const std::string& name, const std::string& bytes) const;
    std::string Take(const std::string& name) const;

    // The server's own address (the client parameters' ServerIPAddr) and the machine table of
    // corvala.cfg: machine "1" at the first address, "2" at the second...
    void SetCafeNetwork(const std::string& serverAddress,
                        const std::vector<std::string>& machineAddresses) const;

    // The installation's one-card settings (gcard.cfg [GCard]).
    void SetGCard(const std::string& key, const std::string& value) const;
    // A cafe with a one-card system: the test's one-card object registered in this folder's
    // registry; it answers from [GCard] of a file of the folder, which SetGCardDouble writes.
    void UseGCardDouble() const;
    void SetGCardDouble(const std::string& key, const std::string& value) const;

    // The number of rows of a table of a database of the folder ("Business.mdb").
    long long CountRows(const std::string& database, const std::string& table) const;
    // The rows of a query on a database of the folder, each column as text ("" for NULL).
    std::vector<std::vector<std::string>> Query(const std::string& database,
                                                const std::string& sql) const;
    // Runs statements on a database of the folder behind the program's back; false on failure.
    bool Execute(const std::string& database, const std::string& sql) const;

private:
    std::string path_;
};

// The installed template folder; made by scripts/install.sh when missing or older than the build.
const std::string& CorvalaTemplateFolder();
